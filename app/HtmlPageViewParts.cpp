// The HTML view's long pages: the first piece shown at once, the rest as
// stand-in blocks of their expected height filled from idle time (those in
// sight first, then the page's first megabyte in order), and a place asked
// for (Back, Ctrl+End) taken once the page holds it.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/html/htmlcell.h>

#include "app/HtmlPageView.h"
#include "app/HtmlWordPopup.h"
#include "app/PageHtmlWindow.h"

namespace quillmere {

namespace {

// The page's margin when its single layout comes without its table: the
// window's own border and the table cell's padding the web view shows.
constexpr int SingleLayoutBorder = 25;
constexpr int OtherLayoutBorder = 10;
// What of a long page comes without the reader scrolling to it.
constexpr std::size_t BackgroundBytes = 1024 * 1024;
// Within this of the page's end the window counts as at it.
constexpr int NearTheEnd = 40;

}  // namespace

// The first piece at once; the others each from the event loop.
void HtmlPageView::Show() {
    ++generation_;
    if (popup_) popup_->Hide();
    piecesWanted_ = false;
    matches_.clear();
    findAt_ = -1;
    sections_.clear();
    placeholdersMade_ = false;
    if (!html_) return;
    html_->SetBorders(doc_.single ? SingleLayoutBorder : OtherLayoutBorder);
    html_->SetPage(PieceSource(0));
    nextPiece_ = 1;
    piecesIn_ = 1;
    ApplyBackground();
    // The stand-ins at once, unless the first piece's paragraph goes on.
    if (doc_.pieces.size() > 1 && !PieceContinuesParagraph(doc_, 1)) MakePlaceholders();
    ScrollWhenLaidOut();
    firstShownSerial_ = serial_;
    completed_ = false;
    WantPieces();
}

// The rest of the page after its first section, as stand-ins as high as
// the first section's pixels per byte make them.
void HtmlPageView::MakePlaceholders() {
    placeholdersMade_ = true;
    if (nextPiece_ >= doc_.pieces.size()) return;
    const std::size_t firstBytes = doc_.pieces[nextPiece_].from;
    PageHtmlWindow::DropEmptyLastParagraph(html_->GetInternalRepresentation());
    html_->LayOutAgain();
    const double perByte = firstBytes > 0 ? static_cast<double>(html_->PageHeight()) / static_cast<double>(firstBytes) : 0;
    for (std::size_t i = nextPiece_; i < doc_.pieces.size();) {
        std::size_t end = i + 1;
        while (end < doc_.pieces.size() && PieceContinuesParagraph(doc_, end)) ++end;
        const std::size_t bytes = doc_.pieces[end - 1].from + doc_.pieces[end - 1].length - doc_.pieces[i].from;
        const int height = static_cast<int>(perByte * static_cast<double>(bytes) + 0.5);
        sections_.push_back({i, end, html_->AddPlaceholder(height), false});
        i = end;
    }
    html_->LayOutAgain();
}

void HtmlPageView::FillSection(std::size_t index) {
    Section& section = sections_[index];
    const int screen = html_->GetClientSize().y;
    const int viewTop = ScrollPosition().y;
    const bool atEnd = viewTop > 0 && viewTop + screen >= html_->PageHeight() - NearTheEnd;
    const int top = section.cell->GetAbsPos().y;
    const int oldHeight = section.cell->GetHeight();
    for (std::size_t i = section.firstPiece; i < section.endPiece; ++i) {
        html_->ParseInto(section.cell, PieceSource(i), i > section.firstPiece && PieceContinuesParagraph(doc_, i));
    }
    if (index + 1 < sections_.size()) PageHtmlWindow::DropEmptyLastParagraph(section.cell);
    section.filled = true;
    piecesIn_ += section.endPiece - section.firstPiece;
    FindInNewPart();
    html_->LayOutAgain();
    // What the reader sees stays where it is: moved by the difference of a
    // part above it, at the same share of a part that fills the window, or
    // at the page's end.
    const int newHeight = section.cell->GetHeight();
    int newTop = viewTop;
    if (atEnd) {
        newTop = std::max(0, html_->PageHeight() - screen);
    } else if (top + oldHeight <= viewTop || (top < viewTop && top + oldHeight < viewTop + screen)) {
        // Above the window, or reaching into it over what is in already.
        newTop = viewTop + newHeight - oldHeight;
    } else if (top < viewTop && oldHeight > 0) {
        newTop = top + static_cast<int>(static_cast<long long>(viewTop - top) * newHeight / oldHeight);
    }
    if (newTop != viewTop) ScrollTo({ScrollPosition().x, newTop});
}

std::size_t HtmlPageView::SectionInSight() const {
    if (!html_) return std::string::npos;
    const int screen = html_->GetClientSize().y;
    const int from = ScrollPosition().y - screen / 2;
    const int to = ScrollPosition().y + 2 * screen;
    std::size_t best = std::string::npos;
    int bestDistance = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].filled) continue;
        const int top = sections_[i].cell->GetAbsPos().y;
        const int bottom = top + sections_[i].cell->GetHeight();
        if (bottom < from || top > to) continue;
        // The nearest to the top of the window first.
        const int distance = std::abs(std::max(top, ScrollPosition().y) - ScrollPosition().y);
        if (best == std::string::npos || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool HtmlPageView::SightFilled() const {
    if (!html_) return true;
    const int top = ScrollPosition().y;
    const int bottom = top + html_->GetClientSize().y;
    for (const Section& section : sections_) {
        if (section.filled) continue;
        const int at = section.cell->GetAbsPos().y;
        if (at < bottom && at + section.cell->GetHeight() > top) return false;
    }
    return placeholdersMade_ || nextPiece_ >= doc_.pieces.size();
}

// Sections come unasked up to a size that keeps the window's work for a
// page to a few seconds; beyond that, as the reader comes near them.
std::size_t HtmlPageView::NextBackgroundSection() const {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].filled) continue;
        return doc_.pieces[sections_[i].firstPiece].from < BackgroundBytes ? i : std::string::npos;
    }
    return std::string::npos;
}

void HtmlPageView::AddNextPiece() {
    if (!html_) return;
    if (!placeholdersMade_) {
        // The first section: the pieces that go on in the first piece's
        // last paragraph, added at the page's end; then the stand-ins.
        if (nextPiece_ < doc_.pieces.size() && PieceContinuesParagraph(doc_, nextPiece_)) {
            html_->AppendPiece(PieceSource(nextPiece_), true);
            ++nextPiece_;
            ++piecesIn_;
            FindInNewPart();
        } else {
            MakePlaceholders();
        }
        ScrollWhenLaidOut();
        WantPieces();
        return;
    }
    std::size_t next = SectionInSight();
    if (next == std::string::npos) next = NextBackgroundSection();
    if (next != std::string::npos) {
        FillSection(next);
        ScrollWhenLaidOut();
        WantPieces();
        return;
    }
    ScrollWhenLaidOut();
    if (!completed_) {
        completed_ = true;
        Complete();
    }
}

void HtmlPageView::WantPieces() {
    piecesWanted_ = true;
    wxWakeUpIdle();
}

void HtmlPageView::WantMoreIfNeeded() {
    if (completed_ && !piecesWanted_ && SectionInSight() != std::string::npos) WantPieces();
}

// A position asked for is taken once the page is in above it, or at once
// when the part it lies in comes only as the reader gets there.
void HtmlPageView::ScrollWhenLaidOut() {
    if (!scrollPending_ || !html_) return;
    if (!placeholdersMade_) {
        if (nextPiece_ < doc_.pieces.size() && html_->PageHeight() < pendingScroll_.y + html_->GetClientSize().y) return;
    } else {
        // The section the place is in, and whether any above it is still
        // to come unasked.
        const int below = pendingScroll_.y + html_->GetClientSize().y;
        std::size_t at = std::string::npos;
        bool waiting = false;
        for (std::size_t i = 0; i < sections_.size() && sections_[i].cell->GetAbsPos().y < below; ++i) {
            at = i;
            if (!sections_[i].filled) waiting = true;
        }
        if (waiting && doc_.pieces[sections_[at].firstPiece].from < BackgroundBytes) return;
    }
    scrollPending_ = false;
    ScrollTo(pendingScroll_);
    WantMoreIfNeeded();
}

void HtmlPageView::Complete() {
    ScrollWhenLaidOut();
    shownSerial_ = serial_;
    listener_.PageShown();
}

}  // namespace quillmere
