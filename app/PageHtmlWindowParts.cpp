// How the HTML page view's window takes a long page's pieces: parsed into
// the page's end or into a stand-in block (a part whose drawing is passed
// over while it is off the screen), each line made as high as the view's
// line spacing asks, the page laid out again where it was; and the marks of
// find in page, colour cells around each match's cells.
#include <algorithm>
#include <vector>

#include <wx/dcclient.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>

#include "app/PageHtmlWindow.h"

namespace quillmere {

void PageHtmlWindow::AppendPiece(const wxString& source, bool continuesParagraph) {
    if (!m_Cell) return;
    ParseInto(m_Cell, source, continuesParagraph);
    LayOutAgain();
}

namespace {

// A part of the page after its first piece. Its markup is whole (its
// fonts and colours back to the page's own at its end), so one off the
// screen changes nothing for what follows and is passed over when the
// window paints: walking its cells set a font for every bold word, which
// on Windows takes a second for a megabyte of the 'the' page.
class PagePartCell : public wxHtmlContainerCell {
public:
    using wxHtmlContainerCell::wxHtmlContainerCell;

    void DrawInvisible(wxDC& dc, int x, int y, wxHtmlRenderingInfo& info) override {
        // Where the selection begins or ends in it, it is walked.
        const wxHtmlSelection* selection = info.GetSelection();
        if (selection && (Holds(selection->GetFromCell()) || Holds(selection->GetToCell()))) {
            wxHtmlContainerCell::DrawInvisible(dc, x, y, info);
        }
    }

private:
    bool Holds(const wxHtmlCell* cell) const {
        for (; cell; cell = cell->GetParent()) {
            if (cell == this) return true;
        }
        return false;
    }
};

}  // namespace

wxHtmlContainerCell* PageHtmlWindow::AddPlaceholder(int height) {
    if (!m_Cell) return nullptr;
    auto* part = new PagePartCell(m_Cell);
    part->SetMinHeight(std::max(1, height));
    return part;
}

void PageHtmlWindow::ParseInto(wxHtmlContainerCell* part, const wxString& source, bool continuesParagraph) {
    if (!m_Cell || !part) return;
    wxClientDC dc(this);
    dc.SetMapMode(wxMM_TEXT);
    m_Parser->SetDC(&dc);
    auto* piece = static_cast<wxHtmlContainerCell*>(m_Parser->Parse(source));
    m_Parser->SetDC(nullptr);
    if (!piece) return;
    SpaceLines(piece);
    MoveCells(piece, part, continuesParagraph);
    delete piece;
    // Its own height from now on; laid out again, with the page.
    part->SetMinHeight(0);
    part->SetAlignHor(part->GetAlignHor());
    m_Cell->SetAlignHor(m_Cell->GetAlignHor());
}

void PageHtmlWindow::MoveCells(wxHtmlContainerCell* piece, wxHtmlContainerCell* into, bool continuesParagraph) {
    // The piece's first paragraph goes on in the last one before it: a
    // piece may begin in the middle of a chapter's running text.
    wxHtmlCell* last = into->GetFirstChild();
    while (last && last->GetNext()) last = last->GetNext();
    auto* lastParagraph = last && !last->IsTerminalCell() ? static_cast<wxHtmlContainerCell*>(last) : nullptr;
    wxHtmlCell* first = piece->GetFirstChild();
    if (!continuesParagraph) {
        // A line break closes its line's paragraph and opens an empty one,
        // one line high, for what follows: the piece brings its own.
        if (lastParagraph && !lastParagraph->GetFirstChild()) {
            into->Detach(lastParagraph);
            delete lastParagraph;
        }
        lastParagraph = nullptr;
    }
    if (lastParagraph && first && !first->IsTerminalCell()) {
        auto* firstParagraph = static_cast<wxHtmlContainerCell*>(first);
        // Only a paragraph of text, not one holding paragraphs of its own.
        bool plain = true;
        for (wxHtmlCell* c = firstParagraph->GetFirstChild(); c; c = c->GetNext()) plain = plain && c->IsTerminalCell();
        for (wxHtmlCell* c = lastParagraph->GetFirstChild(); c; c = c->GetNext()) plain = plain && c->IsTerminalCell();
        if (plain) {
            while (wxHtmlCell* c = firstParagraph->GetFirstChild()) {
                firstParagraph->Detach(c);
                c->SetNext(nullptr);
                lastParagraph->InsertCell(c);
            }
            piece->Detach(firstParagraph);
            delete firstParagraph;
        }
    }
    while (wxHtmlCell* c = piece->GetFirstChild()) {
        piece->Detach(c);
        c->SetNext(nullptr);
        into->InsertCell(c);
    }
    // A paragraph given more cells is laid out again.
    if (lastParagraph) lastParagraph->SetAlignHor(lastParagraph->GetAlignHor());
}

namespace {

// A cell's height and the part of it below the text's base line, which
// the toolkit keeps to its cells.
struct CellSize : wxHtmlCell {
    static constexpr int wxHtmlCell::*Height = &CellSize::m_Height;
    static constexpr int wxHtmlCell::*Descent = &CellSize::m_Descent;
};

}  // namespace

void PageHtmlWindow::SpaceLines(wxHtmlContainerCell* part) const {
    for (wxHtmlCell* c = part->GetFirstChild(); c; c = c->GetNext()) {
        if (!c->IsTerminalCell()) {
            SpaceLines(static_cast<wxHtmlContainerCell*>(c));
        } else if (dynamic_cast<wxHtmlWordCell*>(c)) {
            const int extra = static_cast<int>(c->GetHeight() * lineGap_ + 0.5);
            c->*CellSize::Height += extra;
            c->*CellSize::Descent += extra;
        }
    }
    part->SetAlignHor(part->GetAlignHor());
}

void PageHtmlWindow::DropEmptyLastParagraph(wxHtmlContainerCell* part) {
    if (!part) return;
    wxHtmlCell* last = part->GetFirstChild();
    while (last && last->GetNext()) last = last->GetNext();
    if (!last || last->IsTerminalCell() || static_cast<wxHtmlContainerCell*>(last)->GetFirstChild()) return;
    part->Detach(last);
    delete last;
    part->SetAlignHor(part->GetAlignHor());
}

void PageHtmlWindow::LayOutAgain(int top) {
    if (!m_Cell) return;
    m_Cell->SetAlignHor(m_Cell->GetAlignHor());
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    CreateLayout();
    if (top >= 0) {
        int unitX = 1;
        int unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        y = unitY > 0 ? top / unitY : 0;
    }
    Scroll(x, y);
    Refresh(false);
}

namespace {

// Puts the cell into the paragraph before `before` (at its end for none).
void InsertBefore(wxHtmlContainerCell* paragraph, wxHtmlCell* cell, wxHtmlCell* before) {
    if (!before) {
        paragraph->InsertCell(cell);
        return;
    }
    wxHtmlCell* previous = nullptr;
    for (wxHtmlCell* c = paragraph->GetFirstChild(); c && c != before; c = c->GetNext()) previous = c;
    if (previous) {
        cell->SetParent(paragraph);
        cell->SetNext(before);
        previous->SetNext(cell);
        return;
    }
    // The paragraph's first cell: its cells again, after the new one.
    std::vector<wxHtmlCell*> cells;
    while (wxHtmlCell* c = paragraph->GetFirstChild()) {
        paragraph->Detach(c);
        c->SetNext(nullptr);
        cells.push_back(c);
    }
    paragraph->InsertCell(cell);
    for (wxHtmlCell* c : cells) paragraph->InsertCell(c);
}

}  // namespace

void PageHtmlWindow::MarkCells(const std::vector<CellRange>& ranges, const wxColour& background) {
    ClearMarks();
    for (const CellRange& range : ranges) {
        auto* from = const_cast<wxHtmlCell*>(range.from);
        auto* to = const_cast<wxHtmlCell*>(range.to);
        auto* open = new wxHtmlColourCell(background, wxHTML_CLR_BACKGROUND);
        InsertBefore(from->GetParent(), open, from);
        marks_.emplace_back(from->GetParent(), open);
        auto* close = new wxHtmlColourCell(background, wxHTML_CLR_TRANSPARENT_BACKGROUND);
        InsertBefore(to->GetParent(), close, to->GetNext());
        marks_.emplace_back(to->GetParent(), close);
    }
    Refresh(false);
}

void PageHtmlWindow::ClearMarks() {
    if (marks_.empty()) return;
    for (auto& [paragraph, cell] : marks_) {
        paragraph->Detach(cell);
        delete cell;
    }
    marks_.clear();
    Refresh(false);
}


}  // namespace quillmere
