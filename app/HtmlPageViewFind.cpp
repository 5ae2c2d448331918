// Find in page on the HTML window: the page's text searched (case ignored),
// every match's cells given the found-text colour, and one match at a time
// selected and scrolled into sight. Parts of a long page that come in later
// have their matches marked as they come.
#include <algorithm>

#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"
#include "app/ToolkitColour.h"
#include "render/ThemeColours.h"

namespace quillmere {

namespace {

const wxHtmlCell* CellAt(const std::vector<PageHtmlWindow::CellStart>& starts, std::size_t at) {
    auto after = std::upper_bound(starts.begin(), starts.end(), at,
                                  [](std::size_t value, const PageHtmlWindow::CellStart& s) { return value < s.at; });
    return after == starts.begin() ? nullptr : std::prev(after)->cell;
}

}  // namespace

// The matches of the search in what the page holds now, all marked; the
// one selected stays the same match where it still is one.
void HtmlPageView::MarkMatches() {
    const wxHtmlCell* selected =
        findAt_ >= 0 && findAt_ < static_cast<int>(matches_.size()) ? matches_[static_cast<std::size_t>(findAt_)].from : nullptr;
    html_->ClearMarks();
    std::vector<PageHtmlWindow::CellStart> starts;
    const wxString page = html_->CellText(starts).Lower();
    const wxString needle = findText_.Lower();
    matches_.clear();
    findAt_ = -1;
    for (std::size_t at = page.find(needle); at != wxString::npos; at = page.find(needle, at + needle.length())) {
        const wxHtmlCell* from = CellAt(starts, at);
        const wxHtmlCell* to = CellAt(starts, at + needle.length() - 1);
        if (!from || !to) continue;
        if (from == selected) findAt_ = static_cast<int>(matches_.size());
        matches_.push_back({from, to});
    }
    std::vector<PageHtmlWindow::CellRange> ranges;
    ranges.reserve(matches_.size());
    for (const Match& m : matches_) ranges.push_back({m.from, m.to});
    const ColourPair colours = ThemeColoursOf(ThemeRole::FoundText, ThemeOf(preferences_.backgroundColour));
    html_->MarkCells(ranges, ToWx(colours.background));
    findGeneration_ = generation_;
    findPieces_ = piecesIn_;
}

void HtmlPageView::Find(const wxString& text, bool backwards) {
    if (!html_ || text.empty()) return;
    const bool samePage = findGeneration_ == generation_ && findText_ == text;
    const bool step = samePage && findPieces_ == piecesIn_ && !matches_.empty();
    if (!step) {
        // A new search; or the same one on a page that has grown since,
        // which keeps the match it was at.
        if (!samePage) findAt_ = -1;
        findText_ = text;
        MarkMatches();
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

// A part of the page came in while a search is open: its matches marked
// too, and counted.
void HtmlPageView::FindInNewPart() {
    if (!html_ || findText_.empty() || findGeneration_ != generation_) return;
    const std::size_t before = matches_.size();
    MarkMatches();
    if (matches_.size() != before) listener_.PageFound(static_cast<long>(matches_.size()));
}

void HtmlPageView::ClearFind() {
    findText_.clear();
    matches_.clear();
    findAt_ = -1;
    if (html_) {
        html_->ClearMarks();
        html_->ClearSelection();
    }
}

}  // namespace quillmere
