#include "render/Page.h"

namespace quillmere {

namespace {
constexpr std::string_view CellOpen = "<td valign=\"top\">";
constexpr std::string_view CellClose = "</td>";
constexpr std::string_view TableOpen = "<table cellpadding=15><tr>";
}  // namespace

void Page::AppendCell(std::string_view fragment) {
    if (!settings_.ParallelMode) {
        PageHtml += fragment;
        return;
    }
    PageHtml += CellOpen;
    PageHtml += fragment;
    PageHtml += CellClose;
}

void Page::RowBreak() {
    PageHtml += settings_.ParallelMode ? "</tr><tr>" : "<br>";
}

void Page::AppendBlock(std::string_view fragment) {
    if (!settings_.ParallelMode) {
        PageHtml += fragment;
        return;
    }
    PageHtml += "</td></tr></table>";
    PageHtml += fragment;
    PageHtml += TableOpen;
}

void Page::ShowPage() {
    std::string full = settings_.BodyTag;
    full += TableOpen;
    if (!settings_.ParallelMode) full += "<td>";
    full += PageHtml;
    view_.SetPage(full);
    view_.SetBackgroundColour(settings_.bgcolor);
    LastPageHtml = std::move(PageHtml);
    PageHtml.clear();
    if (settings_.HasBackgroundImage) view_.ApplyBackgroundImage();
}

}  // namespace quillmere
