/*
 * Accumulates the HTML of a page in PageHtml and hands it, with its body frame, to the view on
 * ShowPage. The HTML is either a single layout or the table rows and cells of a parallel layout.
 * The append methods read Layout() on each call to choose between raw text and framed cells.
 * SingleColumnPart closes and reopens the page table for content that must span the width, and
 * ShowPage resets the per-page state for the next page.
 */
#include "render/Page.h"

#include <cstdint>
#include <functional>

#include "render/HighlightColours.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quillmere {

namespace {

constexpr std::string_view CellOpen = "<td valign=\"top\">";
constexpr std::string_view CellClose = "</td>";

// True when the fragment is a view into the text it is about to be
// appended to; the first append could move that text.
bool PointsInto(const std::string& text, std::string_view fragment) {
    if (fragment.empty()) return false;
    // std::less_equal gives a total order over unrelated pointers, where a raw <= would not be
    // defined.
    const std::less_equal<const char*> le;
    return le(text.data(), fragment.data()) && le(fragment.data(), text.data() + text.size());
}

// Appends open + fragment + close, also when the fragment lies in text.
void AppendFramed(std::string& text, std::string_view open, std::string_view fragment,
                  std::string_view close) {
    // Appending could reallocate text and leave fragment dangling, so such a fragment is copied
    // first and the call retried with the copy.
    if (PointsInto(text, fragment)) {
        const std::string copy(fragment);
        AppendFramed(text, open, copy, close);
        return;
    }
    text.reserve(text.size() + open.size() + fragment.size() + close.size());
    text += open;
    text += fragment;
    text += close;
}

// The font name as it may stand in a style attribute between single
// quotes: characters that could end the quotes, the attribute or the
// declaration are left out.
std::string FontNameForStyle(std::string_view name) {
    std::string kept;
    // Bytes of 0x80 and above pass, so UTF-8 font names survive while quotes, semicolons and
    // similar characters are dropped.
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
            c == '_' || c == '.' || b >= 0x80)
            kept += c;
    }
    return kept;
}

}  // namespace

std::string ParallelCellOpen(const Preferences& preferences) {
    std::string open = "<td valign=\"top\" dir=\"auto\" style=\"font-family:";
    const std::string font = FontNameForStyle(preferences.fontName);
    if (!font.empty()) open += "'" + font + "',";
    open += "'Noto Serif','DejaVu Serif','Times New Roman',serif\">";
    return open;
}

void ReserveText(std::string& text, std::size_t bytes) {
    if (bytes <= text.capacity()) return;
#ifdef __linux__
    // huge is 2 MiB. From 4 MiB on, the text gets an extra 2 MiB so at least one whole 2
    // MiB-aligned range lies in the buffer. Only the range from the start rounded up to the end
    // rounded down is advised.
    constexpr std::uintptr_t huge = 2u << 20;
    if (bytes >= 2 * huge) {
        text.reserve(bytes + huge);
        const auto start = reinterpret_cast<std::uintptr_t>(text.data());
        const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
        const std::uintptr_t end = (start + text.capacity()) & ~(huge - 1);
        // Only advice: where it is not followed the pages are ordinary ones.
        if (end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
        return;
    }
#endif
    text.reserve(bytes);
}

std::string HeadingFragment(const Preferences& preferences, std::string_view level, std::string_view title) {
    std::string h = "<span ";
    h += HeadingStyle(preferences);
    h += "><";
    h += level;
    h += '>';
    h += title;
    h += "</";
    h += level;
    h += "></span>";
    return h;
}

void Page::AppendCell(std::string_view fragment) {
    if (Layout() == PageLayout::Single) {
        PageHtml += fragment;
        return;
    }
    AppendFramed(PageHtml, CellOpen, fragment, CellClose);
}

void Page::AppendParallelCell(std::string_view fragment) {
    if (Layout() == PageLayout::Single) {
        PageHtml += fragment;
        return;
    }
    // The opening tag is rebuilt only when the font preference has changed since the last parallel
    // cell.
    if (parallelCellOpen_.empty() || parallelCellFont_ != preferences_.fontName) {
        parallelCellFont_ = preferences_.fontName;
        parallelCellOpen_ = ParallelCellOpen(preferences_);
    }
    AppendFramed(PageHtml, parallelCellOpen_, fragment, CellClose);
}

void Page::RowBreak() {
    PageHtml += Layout() == PageLayout::Parallel ? "</tr><tr>" : "<br>";
}

void Page::AppendBlock(std::string_view fragment) {
    if (Layout() == PageLayout::Single) {
        PageHtml += fragment;
        return;
    }
    // A block closes the page table so it spans all columns, then reopens it.
    AppendFramed(PageHtml, PageTableClose, fragment, PageTableOpen);
}

bool Page::Full() {
    // Only reports and records the cut; appending further is up to the caller, and ShowPage adds
    // LeftOutLine for it.
    if (PageHtml.size() < MaxPageLength) return false;
    cut_ = true;
    return true;
}

void Page::ShowPage() {
    if (cut_) {
        AppendCell(LeftOutLine);
        RowBreak();
    }
    // The frame goes in front of the body in place, and comes off again for
    // LastPageHtml: a large page is not copied for the view.
    std::string frame = BodyTag(preferences_);
    frame += PageTableOpen;
    if (Layout() == PageLayout::Single) frame += "<td>";
    std::string full = std::move(PageHtml);
    PageHtml.clear();
    // Reserving first lets the insert at 0 shift the text in place instead of reallocating, and
    // large pages take the huge-page path.
    ReserveText(full, full.size() + frame.size());
    full.insert(0, frame);
    view_.SetPage(full);
    // Removing the frame again leaves LastPageHtml equal to what was appended.
    full.erase(0, frame.size());
    LastPageHtml = std::move(full);
    lastPageVerses_ = std::move(pageVerses_);
    pageVerses_.clear();
    lastPageCut_ = cut_;
    cut_ = false;
    notedVerse_ = -1;
}

std::string_view Page::HighlightStyleOf(int colour) const {
    const HighlightColour* c = HighlightByNumber(colour);
    if (!c) return {};
    const std::pair<Colour, Colour> now{preferences_.textColour, preferences_.backgroundColour};
    // The cache is indexed by colour number with slot 0 empty, so entry i+1 holds the style of
    // HighlightColours()[i]. It is rebuilt when the text or background colour changes.
    if (highlightStyles_.empty() || highlightColours_ != now) {
        highlightColours_ = now;
        highlightStyles_.assign(HighlightColours().size() + 1, std::string());
        for (std::size_t i = 0; i < HighlightColours().size(); ++i)
            highlightStyles_[i + 1] = HighlightStyle(HighlightColours()[i], now.first, now.second);
    }
    return highlightStyles_[static_cast<std::size_t>(colour)];
}

SingleColumnPart::SingleColumnPart(Page& page)
    : page_(page), inParallelPage_(page.Layout() == PageLayout::Parallel) {
    if (!inParallelPage_) return;
    // The count goes up before the table is closed and down after it is reopened, so both appends
    // happen while the part is counted.
    ++page_.singleColumnParts_;
    page_.AppendCell(PageTableClose);
}

SingleColumnPart::~SingleColumnPart() {
    if (!inParallelPage_) return;
    page_.AppendCell(PageTableOpen);
    --page_.singleColumnParts_;
}

}  // namespace quillmere
