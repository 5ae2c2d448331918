// The page under construction and the helpers every page builder writes
// through: AppendCell, RowBreak, AppendBlock, ShowPage.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/PageStyle.h"
#include "render/VerseMarks.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere {

// The longest page body a builder makes. The largest real pages stay far
// below it (the word "the" with its forms: 6 MB; the cross-references of
// every psalm with a parallel Bible of English size: 28 MB); a page that
// would grow past it (a pasted list of thousands of whole chapters) stops
// taking verses there and ends with LeftOutLine.
inline constexpr std::size_t MaxPageLength = 48u << 20;
inline constexpr std::string_view LeftOutLine =
    "The rest of this page was left out: it would be too long to show.";

// Reserves room for at least bytes in text. A large reservation is backed by
// huge pages where the system offers them, so that writing a page of
// megabytes into it costs a few page faults instead of one per 4 kB.
void ReserveText(std::string& text, std::size_t bytes);

// A page runs in one column, or beside a parallel Bible in two.
enum class PageLayout { Single, Parallel };

// The table frame of the pages. The parallel layout is a table whose rows
// hold a verse and its parallel verse; a full-width block closes the table
// and opens a new one after it.
inline constexpr std::string_view PageTableOpen = "<table cellpadding=15><tr>";
inline constexpr std::string_view PageTableClose = "</td></tr></table>";

// Whatever shows pages: the GUI's HTML view, or a buffer in the
// command-line tool and the tests.
class PageView {
public:
    virtual ~PageView() = default;
    // The full text: body tag, table opening, page body.
    // The page's colours and background image are part of the text.
    virtual void SetPage(const std::string& html) = 0;
};

// The opening of a cell that holds text of the parallel Bible: its
// direction is taken from the text (right to left for Hebrew or Arabic), and
// its fonts run from the page font to fonts that have most scripts.
std::string ParallelCellOpen(const Preferences& preferences);

// A page heading: "<span " + HeadingStyle + "><h1>" + title + "</h1></span>"
// (level "h1" or "h2"); builders append it with AppendBlock or AppendCell.
std::string HeadingFragment(const Preferences& preferences, std::string_view level, std::string_view title);

// A page is built from the preferences and the parallel Bible as they are
// while it is built; it changes neither.
class Page {
public:
    Page(const Preferences& preferences, const ParallelBible& parallelBible, PageView& view)
        : preferences_(preferences), parallelBible_(parallelBible), view_(view) {}

    std::string PageHtml;
    std::string LastPageHtml;

    const Preferences& preferences() const { return preferences_; }
    const ParallelBible& parallelBible() const { return parallelBible_; }
    PageView& view() { return view_; }

    // The layout cells, rows and blocks are written in now: parallel while
    // a parallel Bible is shown, except inside a SingleColumnPart.
    PageLayout Layout() const {
        return parallelBible_.IsLoaded() && singleColumnParts_ == 0 ? PageLayout::Parallel : PageLayout::Single;
    }
    // The book names of the parallel Bible shown, which references in the
    // page may use; none without one.
    std::span<const std::string> ParallelBookNames() const { return parallelBible_.BookNames(); }

    // The marks around search terms in the verses of this page: bold while
    // highlighting is on (KeywordMarksFor), none while it is off. Other
    // marks can be set (tests make pages large with long ones).
    std::optional<KeywordMarks> TermMarks() const { return KeywordMarksFor(preferences_, keywordMarks_); }
    void SetKeywordMarks(KeywordMarks marks) { keywordMarks_ = marks; }

    void AppendCell(std::string_view fragment);
    // AppendCell for a verse of the parallel Bible, in a cell of its own
    // (ParallelCellOpen).
    void AppendParallelCell(std::string_view fragment);
    void RowBreak();
    void AppendBlock(std::string_view fragment);
    // BodyTag + table opening + PageHtml to the view; PageHtml moves to
    // LastPageHtml and is emptied.
    void ShowPage();

    // Builders ask before each verse or item they add. True once the page
    // body has reached MaxPageLength: the builder stops adding, and
    // ShowPage ends the page with LeftOutLine.
    bool Full();
    // True when the page shown last was cut at MaxPageLength.
    bool LastPageCut() const { return lastPageCut_; }

    // Builders note every built-in verse they render into the page, in page
    // order; ShowPage keeps the list of the page shown (for scripting).
    // A builder notes a verse before it renders it: the verse's marks
    // (VerseMarkOfNotedVerse) are those of the last verse noted.
    void NoteVerse(int verseIndex) {
        pageVerses_.push_back(verseIndex);
        notedVerse_ = verseIndex;
    }
    const std::vector<int>& LastPageVerses() const { return lastPageVerses_; }

    // The reader's marks on verses (highlights, notes) shown in the pages
    // built while they are set; nullptr (the start) shows none. The marks
    // stay the owner's.
    void SetVerseMarks(const VerseMarks* marks) { verseMarks_ = marks; }
    VerseMark VerseMarkOfNotedVerse() const {
        return verseMarks_ && notedVerse_ >= 0 ? verseMarks_->At(notedVerse_) : VerseMark{};
    }
    // The style attribute value of a verse highlighted in colour (a
    // HighlightNumber) on this page; "" for no colour.
    std::string_view HighlightStyleOf(int colour) const;

private:
    friend class SingleColumnPart;

    const Preferences& preferences_;
    const ParallelBible& parallelBible_;
    PageView& view_;
    KeywordMarks keywordMarks_ = BoldKeywordMarks;
    int singleColumnParts_ = 0;
    std::vector<int> pageVerses_;
    std::vector<int> lastPageVerses_;
    std::string parallelCellOpen_;  // ParallelCellOpen, for parallelCellFont_
    std::string parallelCellFont_;
    bool cut_ = false;
    bool lastPageCut_ = false;
    const VerseMarks* verseMarks_ = nullptr;
    int notedVerse_ = -1;
    mutable std::vector<std::string> highlightStyles_;  // by colour number, for highlightColours_
    mutable std::pair<Colour, Colour> highlightColours_;  // text and background they were made for
};

// A part of the page in one column across the window. In a page of the
// parallel layout the table is closed when the part begins and opened again
// when it ends, and its cells and rows are written as in the single layout;
// in a page of the single layout nothing changes.
class SingleColumnPart {
public:
    explicit SingleColumnPart(Page& page);
    ~SingleColumnPart();
    SingleColumnPart(const SingleColumnPart&) = delete;
    SingleColumnPart& operator=(const SingleColumnPart&) = delete;

    // True when the part stands in a page of the parallel layout.
    bool InParallelPage() const { return inParallelPage_; }

private:
    Page& page_;
    bool inParallelPage_;
};

}  // namespace quillmere
