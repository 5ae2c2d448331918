// The page under construction and the helpers every page builder writes
// through: AppendCell, RowBreak, AppendBlock, ShowPage.
#pragma once

#include <string>
#include <string_view>

#include "settings/GuiSettings.h"

namespace quillmere {

// Whatever shows pages: the GUI's HTML view, or a buffer in the
// command-line tool and the tests.
class PageView {
public:
    virtual ~PageView() = default;
    // The full text: body tag, table opening, page body.
    virtual void SetPage(const std::string& html) = 0;
    virtual void SetBackgroundColour(Colour colour) = 0;
    // Called after SetPage while a background image is in use.
    virtual void ApplyBackgroundImage() {}
};

class Page {
public:
    Page(GuiSettings& settings, PageView& view) : settings_(settings), view_(view) {}

    std::string PageHtml;
    std::string LastPageHtml;

    GuiSettings& settings() { return settings_; }
    const GuiSettings& settings() const { return settings_; }
    PageView& view() { return view_; }

    void AppendCell(std::string_view fragment);
    void RowBreak();
    void AppendBlock(std::string_view fragment);
    // BodyTag + table opening + PageHtml to the view; PageHtml moves to
    // LastPageHtml and is emptied.
    void ShowPage();

private:
    GuiSettings& settings_;
    PageView& view_;
};

}  // namespace quillmere
