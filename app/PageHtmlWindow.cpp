/*
 * Adapts the toolkit's HTML window for the page view. SetPage takes the old cell tree out at once
 * into retired_, and a one-shot timer frees it a few hundred cells per turn. Link clicks are
 * handed on from the event loop, and every URL load is blocked. The remaining methods walk the
 * current tree (m_Cell) and the selection (m_selection): they select and scroll to cells, gather
 * the text with each cell's offset, list the verse links a selection touches, and find the word
 * under a point with its verse context.
 */
#include "app/PageHtmlWindow.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>

namespace quillmere {

namespace {

// The text of a terminal cell, as the toolkit's selection text has it.
wxString TextOf(const wxHtmlCell* cell) { return const_cast<wxHtmlCell*>(cell)->ConvertToText(nullptr); }

// A "related:" link yields what follows its 8 characters, so "related:John 3:16" gives "John
// 3:16". Other links and plain cells give an empty string.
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
    // retireTimer_ is owned by this window, so its ticks arrive here and free retired pages.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FreeSomeRetired(); });
}

PageHtmlWindow::~PageHtmlWindow() {
    // The timer is stopped first so that no tick runs during destruction. Pages still retired are
    // deleted whole.
    retireTimer_.Stop();
    for (wxHtmlContainerCell* page : retired_) delete page;
}

bool PageHtmlWindow::SetPage(const wxString& source) {
    // The marks' cells go with the page.
    marks_.clear();
    if (m_Cell) {
        // m_Cell is cleared before the base SetPage, and the old tree stays in retired_ to be
        // freed from the timer.
        retired_.push_back(m_Cell);
        m_Cell = nullptr;
    }
    const bool shown = wxHtmlWindow::SetPage(source);
    // Spacing applies only for a positive gap, and the page is laid out again afterwards.
    if (m_Cell && lineGap_ > 0) {
        SpaceLines(m_Cell);
        CreateLayout();
    }
    // A timer already running is left alone rather than restarted.
    if (!retired_.empty() && !retireTimer_.IsRunning()) retireTimer_.StartOnce(50);
    return shown;
}

// A few hundred paragraphs (or tables) of a page shown before at a time.
void PageHtmlWindow::FreeSomeRetired() {
    // Each turn detaches and deletes up to 300 top-level children of the oldest retired page. A
    // container found empty is deleted without counting. A page with 700 children takes three
    // turns: 300, 300, then 100 and the container. Further turns follow 1 ms apart until nothing
    // is left.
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
    // Only a left-button release passes. A link with no mouse event also passes.
    if (event && !event->LeftUp()) return;
    // After the toolkit is done with the click: the page it clicked in may
    // be replaced by the link's page.
    CallAfter([this, target = link.GetHref()] {
        // linkClicked may be empty, and then the click does nothing.
        if (linkClicked) linkClicked(target);
    });
}

wxHtmlOpeningStatus PageHtmlWindow::OnOpeningURL(wxHtmlURLType, const wxString&, wxString*) const {
    // Every URL is blocked, so the page loads no images and no other pages.
    return wxHTML_BLOCK;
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
    // A unit of 0 from the toolkit becomes 1, which keeps the division below safe.
    if (unitY < 1) unitY = 1;
    const wxPoint at = from->GetAbsPos();
    int viewX = 0;
    int viewY = 0;
    GetViewStart(&viewX, &viewY);
    const int top = viewY * unitY;
    const int height = GetClientSize().y;
    // Scrolls only when the first cell is not fully in view, and then puts it a third of the way
    // down. With the cell at y 3000, a client height of 600 and a 10-pixel unit, it scrolls to
    // unit (3000 - 200) / 10 = 280.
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
        // A line break is put between cells with different parents, and the recorded offsets
        // include these breaks.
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
    // Walks from the page's first cell to the selection's last. Before the selection's first cell
    // only the latest verse link is kept, as `before`. Inside the selection each verse is added
    // unless it repeats the one added just before.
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
    // With "John 3:15" before and "John 3:16" and "John 3:17" inside, the result is "John
    // 3:15;John 3:16;John 3:17".
    if (!before.empty()) out = before + (out.empty() ? wxString() : ";" + out);
    return out.utf8_string();
}

PageHtmlWindow::WordContext PageHtmlWindow::WordContextAt(const wxPoint& point) const {
    WordContext context;
    if (!m_Cell) return context;
    const wxPoint at = CalcUnscrolledPosition(point);
    const wxHtmlCell* cell = m_Cell->FindCellByPos(at.x, at.y, wxHTML_FIND_EXACT);
    // No word is given for links, superscript numbers or container cells.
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
    // Walks the cells before the word in its paragraph. A non-terminal cell empties both the text
    // and the link. A link empties the text and records the link's target. Superscript cells are
    // skipped.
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
    // Looks at most 200 terminal cells ahead, starting with the word's own cell, which is never a
    // link.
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
