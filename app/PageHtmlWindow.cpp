#include "app/PageHtmlWindow.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>

namespace quillmere {

namespace {

// The text of a terminal cell, as the toolkit's selection text has it.
wxString TextOf(const wxHtmlCell* cell) { return const_cast<wxHtmlCell*>(cell)->ConvertToText(nullptr); }

wxString VerseOfLink(const wxHtmlCell* cell) {
    const wxHtmlLinkInfo* link = cell->GetLink();
    if (!link) return {};
    const wxString href = link->GetHref();
    return href.StartsWith("related:") ? href.Mid(8) : wxString();
}

}  // namespace

PageHtmlWindow::PageHtmlWindow(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO | wxBORDER_NONE,
                   "htmlWindow"),
      retireTimer_(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FreeSomeRetired(); });
}

PageHtmlWindow::~PageHtmlWindow() {
    retireTimer_.Stop();
    for (wxHtmlContainerCell* page : retired_) delete page;
}

bool PageHtmlWindow::SetPage(const wxString& source) {
    // The marks' cells go with the page.
    marks_.clear();
    if (m_Cell) {
        retired_.push_back(m_Cell);
        m_Cell = nullptr;
    }
    const bool shown = wxHtmlWindow::SetPage(source);
    if (m_Cell && lineGap_ > 0) {
        SpaceLines(m_Cell);
        CreateLayout();
    }
    if (!retired_.empty() && !retireTimer_.IsRunning()) retireTimer_.StartOnce(50);
    return shown;
}

// A few hundred paragraphs (or tables) of a page shown before at a time.
void PageHtmlWindow::FreeSomeRetired() {
    constexpr int PerTurn = 300;
    for (int freed = 0; freed < PerTurn && !retired_.empty();) {
        wxHtmlContainerCell* page = retired_.front();
        wxHtmlCell* child = page->GetFirstChild();
        if (!child) {
            delete page;
            retired_.erase(retired_.begin());
            continue;
        }
        page->Detach(child);
        delete child;
        ++freed;
    }
    if (!retired_.empty()) retireTimer_.StartOnce(1);
}

void PageHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link) {
    const wxMouseEvent* event = link.GetEvent();
    if (event && !event->LeftUp()) return;
    // After the toolkit is done with the click: the page it clicked in may
    // be replaced by the link's page.
    CallAfter([this, target = link.GetHref()] {
        if (linkClicked) linkClicked(target);
    });
}

wxHtmlOpeningStatus PageHtmlWindow::OnOpeningURL(wxHtmlURLType, const wxString&, wxString*) const {
    return wxHTML_BLOCK;
}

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

void PageHtmlWindow::ClearSelection() {
    if (!m_selection) return;
    wxDELETE(m_selection);
    Refresh(false);
}

void PageHtmlWindow::SelectCells(const wxHtmlCell* from, const wxHtmlCell* to) {
    delete m_selection;
    m_selection = new wxHtmlSelection();
    m_selection->Set(from, to);
    int unitX = 1;
    int unitY = 1;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY < 1) unitY = 1;
    const wxPoint at = from->GetAbsPos();
    int viewX = 0;
    int viewY = 0;
    GetViewStart(&viewX, &viewY);
    const int top = viewY * unitY;
    const int height = GetClientSize().y;
    if (at.y < top || at.y + from->GetHeight() > top + height) Scroll(-1, std::max(0, at.y - height / 3) / unitY);
    Refresh(false);
}

int PageHtmlWindow::SelectionTop() const {
    if (!m_selection || !m_selection->GetFromCell()) return -1;
    return m_selection->GetFromCell()->GetAbsPos().y;
}

int PageHtmlWindow::PageHeight() const { return m_Cell ? m_Cell->GetHeight() : 0; }

wxString PageHtmlWindow::CellText(std::vector<CellStart>& starts) const {
    starts.clear();
    wxString text;
    if (!m_Cell) return text;
    const wxHtmlCell* previous = nullptr;
    for (wxHtmlTerminalCellsInterator i(m_Cell->GetFirstTerminal(), m_Cell->GetLastTerminal()); i; ++i) {
        if (previous && previous->GetParent() != i->GetParent()) text << '\n';
        starts.push_back({*i, text.length()});
        text << TextOf(*i);
        previous = *i;
    }
    return text;
}

std::string PageHtmlWindow::SelectedVerseLinks() const {
    if (!m_selection || !m_Cell || !m_selection->GetFromCell() || !m_selection->GetToCell()) return {};
    wxString before;
    wxString out;
    wxString lastAdded;
    bool inside = false;
    for (wxHtmlTerminalCellsInterator i(m_Cell->GetFirstTerminal(), m_selection->GetToCell()); i; ++i) {
        if (*i == m_selection->GetFromCell()) inside = true;
        const wxString verse = VerseOfLink(*i);
        if (verse.empty()) continue;
        if (!inside) {
            before = verse;
        } else if (verse != lastAdded) {
            if (!out.empty()) out << ';';
            out << verse;
            lastAdded = verse;
        }
    }
    if (!before.empty()) out = before + (out.empty() ? wxString() : ";" + out);
    return out.utf8_string();
}

PageHtmlWindow::WordContext PageHtmlWindow::WordContextAt(const wxPoint& point) const {
    WordContext context;
    if (!m_Cell) return context;
    const wxPoint at = CalcUnscrolledPosition(point);
    const wxHtmlCell* cell = m_Cell->FindCellByPos(at.x, at.y, wxHTML_FIND_EXACT);
    if (!cell || !cell->IsTerminalCell() || cell->GetLink() || cell->GetScriptMode() == wxHTML_SCRIPT_SUP) {
        return context;
    }
    const wxString word = TextOf(cell);
    std::size_t end = word.length();
    while (end > 0 && !wxIsalpha(word[end - 1])) --end;
    if (end == 0) return context;
    // The verse's text from the last link (or the paragraph's start: a line
    // break, a heading) up to the word.
    wxString before;
    for (const wxHtmlCell* c = cell->GetParent()->GetFirstChild(); c && c != cell; c = c->GetNext()) {
        if (!c->IsTerminalCell()) {
            before.clear();
            context.previousLink.clear();
        } else if (const wxHtmlLinkInfo* link = c->GetLink()) {
            before.clear();
            context.previousLink = link->GetHref().utf8_string();
        } else if (c->GetScriptMode() != wxHTML_SCRIPT_SUP) {
            before << TextOf(c) << ' ';
        }
    }
    before << word.Left(end);
    context.before = before.utf8_string();
    // The verse link after it, if near.
    int seen = 0;
    for (wxHtmlTerminalCellsInterator i(cell, m_Cell->GetLastTerminal()); i && seen < 200; ++i, ++seen) {
        const wxHtmlLinkInfo* link = i->GetLink();
        if (link && link->GetHref().StartsWith("related:")) {
            context.nextLink = link->GetHref().utf8_string();
            break;
        }
    }
    context.cell = cell;
    return context;
}

}  // namespace quillmere
