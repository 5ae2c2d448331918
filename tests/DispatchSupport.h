// A view and a host for running queries through the dispatcher outside a
// window: the view keeps the page shown last, the host answers yes.
#pragma once

#include <string>
#include <string_view>

#include "session/Dispatcher.h"
#include "render/Page.h"

namespace quillmere::test {

class LastPageView : public PageView {
public:
    void SetPage(const std::string& html) override {
        page = html;
        ++shown;
    }
    std::string page;
    int shown = 0;
};

class YesHost : public QueryHost {
public:
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override { ++commands; }
    void ApplyWindowSize(std::string_view) override { ++commands; }
    void YieldToEvents() override {}
    int commands = 0;
};

}  // namespace quillmere::test
