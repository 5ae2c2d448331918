// Find in page on the HTML window: the page's text searched (case ignored),
// the match's cells selected and scrolled into sight, one at a time.
#include <algorithm>

#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"

namespace quillmere {

namespace {

const wxHtmlCell* CellAt(const std::vector<PageHtmlWindow::CellStart>& starts, std::size_t at) {
    auto after = std::upper_bound(starts.begin(), starts.end(), at,
                                  [](std::size_t value, const PageHtmlWindow::CellStart& s) { return value < s.at; });
    return after == starts.begin() ? nullptr : std::prev(after)->cell;
}

}  // namespace

void HtmlPageView::Find(const wxString& text, bool backwards) {
    if (!html_ || text.empty()) return;
    const bool samePage = findGeneration_ == generation_ && findText_ == text;
    const bool step = samePage && findPieces_ == nextPiece_ && !matches_.empty();
    if (!step) {
        // A new search; or the same one on a page that has grown since,
        // which keeps the match it was at.
        std::vector<PageHtmlWindow::CellStart> starts;
        const wxString page = html_->CellText(starts).Lower();
        const wxString needle = text.Lower();
        matches_.clear();
        for (std::size_t at = page.find(needle); at != wxString::npos; at = page.find(needle, at + needle.length())) {
            const wxHtmlCell* from = CellAt(starts, at);
            const wxHtmlCell* to = CellAt(starts, at + needle.length() - 1);
            if (from && to) matches_.push_back({from, to});
        }
        if (!samePage) findAt_ = -1;
        findText_ = text;
        findGeneration_ = generation_;
        findPieces_ = nextPiece_;
        listener_.PageFound(static_cast<long>(matches_.size()));
        if (matches_.empty()) {
            html_->ClearSelection();
            return;
        }
    }
    const int count = static_cast<int>(matches_.size());
    if (findAt_ < 0 || findAt_ >= count) {
        findAt_ = backwards ? count - 1 : 0;
    } else if (step) {
        findAt_ = (findAt_ + (backwards ? count - 1 : 1)) % count;
    }
    html_->SelectCells(matches_[static_cast<std::size_t>(findAt_)].from, matches_[static_cast<std::size_t>(findAt_)].to);
}

void HtmlPageView::ClearFind() {
    findText_.clear();
    matches_.clear();
    findAt_ = -1;
    if (html_) html_->ClearSelection();
}

}  // namespace quillmere
