// The verse renderer and the keyword marking write a verse straight into
// the page and mark single words in one pass. These tests hold them to the
// straightforward way they replace, kept here as the reference: marking by
// inserting the markers term after term into the text and its comparison
// form, and rendering from whole temporary strings. Every verse of a few
// books, many queries, all styles and positions, and markers and texts
// that do not allow the one-pass marking.
#include <initializer_list>

#include "RenderFixture.h"
#include "VerseHeadingLinks.h"
#include "data/VerseStore.h"
#include "render/HeadingLinks.h"
#include "render/Highlighting.h"
#include "render/HtmlText.h"

namespace quillmere::test {
namespace {

namespace reference {

constexpr auto npos = std::string::npos;

// Maps each a–z letter to itself, each A–Z letter to lower case and every other byte to a space,
// with one extra space at each end, so text index i sits at comparison index i + 1: "The end!"
// gives " the end  ". The padding lets FindSpaced look one place before and after any word.
std::string ComparisonForm(std::string_view text) {
    std::string cmp(text.size() + 2, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z')
            cmp[i + 1] = c;
        else if (c >= 'A' && c <= 'Z')
            cmp[i + 1] = static_cast<char>(c - 'A' + 'a');
    }
    return cmp;
}

// Returns the text index of the first whole-word match at or after text index from. The match
// needs a space, meaning any non-letter, just before and after it in the comparison form. For "
// the end  " and "the", q starts at 1 and finds the word there, cmp[0] and cmp[4] are spaces, so 0
// is returned.
std::size_t FindSpaced(std::string_view cmp, std::string_view word, std::size_t from) {
    std::size_t q = from + 1;
    while ((q = cmp.find(word, q)) != npos) {
        if (cmp[q - 1] == ' ' && q + word.size() < cmp.size() && cmp[q + word.size()] == ' ') return q - 1;
        ++q;
    }
    return npos;
}

std::string Spaced(std::string_view word) {
    return " " + std::string(word) + " ";
}

// A position is inside a tag when the nearest '<' at or before it comes after the nearest '>'. In
// "a<b>c", position 4 is outside (lt 1, gt 3), while position 2 is inside (lt 1, no '>', which
// counts as 0).
bool OutsideTag(const std::string& page, std::size_t p) {
    const std::size_t lt = page.rfind('<', p);
    if (lt == npos) return true;
    const std::size_t gt = page.rfind('>', p);
    return lt < (gt == npos ? 0 : gt);
}

// The markers as written, and their comparison forms with the padding spaces cut off, so the
// same-length insert into text and cmp keeps the two aligned.
struct Markers {
    std::string_view open;
    std::string_view close;
    std::string openCmp;
    std::string closeCmp;
};

// The closing marker goes in first so that start still points at the word. Each insert into cmp is
// one place later, to match the one-space padding.
void InsertMarkers(std::string& text, std::string& cmp, const Markers& m, std::size_t start, std::size_t end) {
    text.insert(end, m.close);
    cmp.insert(end + 1, m.closeCmp);
    text.insert(start, m.open);
    cmp.insert(start + 1, m.openCmp);
}

// Marks the span from each whole-word match of the phrase's first word to the last match of its
// last word. The span must start outside a tag, and its comparison form, after
// NormaliseSearchText, must equal the phrase between spaces. For "the lord" in "the lord": cmp is
// " the lord ", s is 0, e is 4, spanEnd is 9, the compared substring is "the lord", and the
// markers go in at 0 and 8.
void MarkPhrase(std::string& text, std::string& cmp, std::string_view phrase, const Markers& m) {
    const std::string_view first = phrase.substr(0, phrase.find(' '));
    const std::string_view last = phrase.substr(phrase.rfind(' ') + 1);
    const std::string lastKey = Spaced(last);
    const std::string wanted = Spaced(phrase);
    std::size_t s = FindSpaced(cmp, first, 0);
    while (s != npos) {
        // e is the comparison index of the space before the last occurrence of the last word in
        // the whole text, not the one nearest s.
        const std::size_t e = cmp.rfind(lastKey);
        if (e == npos) return;
        const std::size_t spanEnd = e + 1 + last.size();
        if (spanEnd > s + 1 && OutsideTag(text, s) &&
            NormaliseSearchText(std::string_view(cmp).substr(s + 1, spanEnd - (s + 1)), true, true) == wanted) {
            InsertMarkers(text, cmp, m, s, e + last.size());
        }
        // The next search starts one place past the open marker's length, whether or not markers
        // went in, so the same first word is not found again.
        s = FindSpaced(cmp, first, s + m.open.size() + 1);
    }
}

// Marks each whole-word match that lies outside a tag. A match inside a tag is stepped over by one
// place. After a marked match, the search resumes just past the closing marker, so the markers
// just inserted are not searched.
void MarkWord(std::string& text, std::string& cmp, std::string_view word, const Markers& m) {
    std::size_t p = FindSpaced(cmp, word, 0);
    while (p != npos) {
        if (!OutsideTag(text, p)) {
            p = FindSpaced(cmp, word, p + 1);
            continue;
        }
        InsertMarkers(text, cmp, m, p, p + word.size());
        p = FindSpaced(cmp, word, p + m.open.size() + word.size() + m.close.size());
    }
}

// Only lower-case a–z counts, so terms such as "", "!!" or "  " are never marked.
bool HasLetterAtoZ(std::string_view text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') return true;
    }
    return false;
}

// All phrases are marked before any single word. Every term works on the one comparison form that
// the inserts keep in step with the text. With no terms or no marks, the text comes back
// unchanged, and at most MaxQueryTokens terms are read.
std::string MarkSearchTerms(const SearchQuery& query, std::string_view text, std::optional<KeywordMarks> marks) {
    std::string out(text);
    if (query.termCount <= 0 || !marks) return out;
    const Markers markers{marks->open, marks->close,
                          ComparisonForm(marks->open).substr(1, marks->open.size()),
                          ComparisonForm(marks->close).substr(1, marks->close.size())};
    const int count = std::min(query.termCount, MaxQueryTokens);
    std::string cmp = ComparisonForm(out);
    for (int i = 0; i < count; ++i) {
        if (query.termIsPhrase[i] && HasLetterAtoZ(query.terms[i])) MarkPhrase(out, cmp, query.terms[i], markers);
    }
    for (int i = 0; i < count; ++i) {
        if (!query.termIsPhrase[i] && HasLetterAtoZ(query.terms[i])) MarkWord(out, cmp, query.terms[i], markers);
    }
    return out;
}

// Escapes only when a '<' is present; '>' is then escaped too. A text with only a '>' comes back
// unchanged.
std::string EscapeVerseText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&#60;";
        else if (c == '>')
            out += "&#62;";
        else
            out += c;
    }
    return out;
}

// Each '[' opens italics and each ']' closes them. The brackets themselves are kept only when
// showBrackets is set.
std::string ItalicSuppliedWords(std::string_view text, bool showBrackets) {
    std::string out;
    for (char c : text) {
        if (c == '[') {
            if (showBrackets) out += '[';
            out += "<i>";
        } else if (c == ']') {
            out += "</i>";
            if (showBrackets) out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::string Escaped(std::string_view text) {
    return NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

// Reuses the heading built from the unescaped parts unless the book, link book, chapter or verse
// needs escaping. In that case it writes the same two links from escaped parts. A verse string
// without ':' gives an empty heading.
std::string Heading(const VerseParts& parts) {
    const std::string heading = VerseHeadingLinks(parts);
    if (heading.empty()) return heading;
    if (!NeedsHtmlEscaping(parts.book) && !NeedsHtmlEscaping(parts.linkBook) &&
        !NeedsHtmlEscaping(parts.chapter) && !NeedsHtmlEscaping(parts.verse))
        return heading;
    const std::string book = EscapeHtmlText(parts.book);
    const std::string link = EscapeHtmlText(parts.linkBook);
    const std::string chapter = EscapeHtmlText(parts.chapter);
    const std::string verse = EscapeHtmlText(parts.verse);
    return "<a href=\"" + link + " " + chapter + "\">" + book + "</a> <a href=\"related:" + link + " " + chapter +
           ":" + verse + "\">" + chapter + ":" + verse + "</a>";
}

std::string RelatedLink(const VerseParts& parts, std::string_view label) {
    return "<a href=\"related:" + Escaped(parts.linkBook) + " " + Escaped(parts.chapter) + ":" +
           Escaped(parts.verse) + "\">" + std::string(label) + "</a>";
}

std::string ChapterAndVerse(const VerseParts& parts) {
    return Escaped(parts.chapter) + ":" + Escaped(parts.verse);
}

// Verse 1 shows its chapter too, as in "2:1"; any other verse shows only its number.
std::string VerseLabel(const VerseParts& parts) {
    return parts.verse == "1" ? ChapterAndVerse(parts) : Escaped(parts.verse);
}

// The order is escape, then mark, then italicise. Markers therefore go into already-escaped text,
// and markers made of '[' and ']' turn into italic tags like supplied words.
std::string RenderVerse(const VerseParts& parts, int style, int position, std::string_view rangeHeading,
                        const SearchQuery& query, const VerseLook& look) {
    // A parallel layout always renders as style 0 at the single-verse position.
    if (look.layout == PageLayout::Parallel) {
        style = 0;
        position = SingleVerse;
    }
    // Only styles 0 to 2 and positions SingleVerse to LastVerse render; anything else gives an
    // empty string.
    if (style < 0 || style > 2 || position < SingleVerse || position > LastVerse) return {};
    std::string text = EscapeVerseText(parts.text);
    if (look.marks) text = reference::MarkSearchTerms(query, text, look.marks);
    text = ItalicSuppliedWords(text, look.brackets);
    const std::string range(rangeHeading);
    // Used by cases 4 and 8, a verse alone in styles 1 and 2.
    const std::string quoted = "\"" + text + "\" (" + Heading(parts) + ")";
    // style * 4 + position numbers the twelve cases. For example, style 1 at position 3 is 7, the
    // last verse of a quotation, which closes the quote and adds the range heading.
    switch (style * 4 + position) {
        case 0: return Heading(parts) + " " + text;
        case 1: return range + " - " + RelatedLink(parts, ChapterAndVerse(parts)) + " " + text + " ";
        case 2:
        case 3: return RelatedLink(parts, VerseLabel(parts)) + " " + text + " ";
        case 4: return quoted;
        case 5: return "\"" + text + " ";
        case 6: return text + " ";
        case 7: return text + "\" (" + range + ")";
        case 8: return quoted;
        case 9: return "\"" + RelatedLink(parts, ChapterAndVerse(parts)) + " " + text + " ";
        case 10: return RelatedLink(parts, VerseLabel(parts)) + " " + text + " ";
        // Case 11, the last verse of style 2, labels itself with the verse number alone, even for
        // verse 1.
        default: return RelatedLink(parts, Escaped(parts.verse)) + " " + text + "\" (" + range + ")";
    }
}

}  // namespace reference

// Single words (also repeated, also words the markers spell, also ones
// with something else than a-z), phrases, and terms without a letter.
const std::vector<std::vector<Term>> Queries = {
    {{"the"}},
    {{"lord"}, {"god"}},
    {{"lord"}, {"god"}, {"lord"}},
    {{"b"}, {"i"}, {"u"}, {"span"}},
    {{"i"}, {"i"}},
    {{"a"}, {"an"}, {"and"}},
    {{"s"}, {"o"}},
    {{"unto"}, {"thee"}, {"the"}, {"thereof"}},
    {{"the lord", true}, {"god"}},
    {{"in the beginning", true}},
    {{"jesus wept ", true}},
    {{"don t"}},
    {{"God"}},
    {{""}, {"  ", true}, {"!!"}},
    {{"selah"}, {"psalm"}, {"david"}},
    {{"zorblat"}},
    {},
};

struct MarkerPair {
    std::string open;
    std::string close;
};

// One tag each (marked in one pass), and markers that are not.
const std::vector<MarkerPair> MarkerPairs = {
    {"<b>", "</b>"},
    {"<span class='found'>", "</span>"},
    {"[", "]"},
    {"*", "*"},
    {"b>", "<b"},
    {"<b>x", "y</b>"},
    {"<i>", "</i>i"},
    {"", ""},
};

// Every verse of Ruth, the Psalms (titles in "<<" and ">>"), John and Jude.
std::vector<std::string_view> Verses() {
    std::vector<std::string_view> verses;
    for (const char* book : {"Ruth", "Psalms", "John", "Jude"}) {
        for (int b = 0; b < BookCount; ++b) {
            if (BookNameTable[b] != book) continue;
            // A book's verses run from its first index up to the next book's first, so the table
            // holds one entry past the last book.
            for (VerseIndex v = BookFirstVerseTable[b]; v < BookFirstVerseTable[b + 1]; ++v)
                verses.push_back(VerseTable[v]);
        }
    }
    return verses;
}

// Texts with tags and odd bytes of their own, as a parallel Bible may hold.
const std::vector<std::string> OddTexts = {
    "the <b>The</b> [the] THE> x>the thee",
    "<<the>> the",
    "The end: the",
    "the",
    "thE-THE_the1the",
    "\xe4the the\xff",
    "a > b the < c",
    "",
    "lord's LORD'S lords",
};

// Runs every marker pair with every query on every odd text and verse. ASSERT_EQ stops at the
// first difference and reports the markers, the first term and the text.
TEST(RenderEquivalenceTest, MarkingEqualsTermByTermMarking) {
    std::vector<std::string> texts(OddTexts);
    for (std::string_view verse : Verses()) texts.emplace_back(VerseTextOf(verse));
    for (const MarkerPair& markers : MarkerPairs) {
        const KeywordMarks marks{markers.open, markers.close};
        for (const auto& terms : Queries) {
            const SearchQuery query = QueryOf(terms);
            for (const std::string& text : texts) {
                const std::string expected = reference::MarkSearchTerms(query, text, marks);
                ASSERT_EQ(MarkSearchTerms(query, text, marks), expected)
                    << "markers " << markers.open << markers.close << ", first term '"
                    << (terms.empty() ? "" : terms[0].text) << "', text: " << text;
            }
        }
    }
}

class RenderEquivalenceFixture : public RenderFixture {
protected:
    // Every verse in one of the 48 combinations of style, position,
    // brackets and highlighting, taking turns, so that each combination
    // meets many verses.
    void ExpectSameVerses(const std::vector<std::string_view>& verses, const SearchQuery& searchQuery) {
        int turn = 0;
        for (std::string_view verse : verses) {
            SplitVerse(verse, parts, parallelBible.BookNames());
            // The turn picks the combination c = style + 3·position + 12·(brackets off) +
            // 24·(highlighting off). Turn 29, for example, gives style 2, position 1, brackets on
            // and highlighting off.
            const int combination = turn++ % 48;
            const int style = combination % 3;
            const int position = combination / 3 % 4;
            preferences.brackets = combination / 12 % 2 == 0;
            preferences.highlighting = combination / 24 == 0;
            // Both renderings read the look after the preferences are set, so they see the same
            // brackets and highlighting.
            const std::string expected =
                reference::RenderVerse(parts, style, position, "R<&>", searchQuery, VerseLookOf(page));
            ASSERT_EQ(RenderVerse(parts, static_cast<VerseStyle>(style), position, "R<&>", searchQuery, VerseLookOf(page)),
                      expected)
                << "style " << style << ", position " << position << ": " << verse;

            // Into a page, after what it holds already.
            page.PageHtml = "before";
            AppendVerseCell(page, parts, static_cast<VerseStyle>(style), position, "R<&>", searchQuery);
            // A parallel layout wraps the fragment in a top-aligned table cell; otherwise it is
            // appended bare.
            ASSERT_EQ(page.PageHtml, page.Layout() == PageLayout::Parallel ? "before<td valign=\"top\">" + expected + "</td>"
                                                           : "before" + expected);
        }
    }
};

TEST_F(RenderEquivalenceFixture, VersesEqualTheirRenderingFromWholeStrings) {
    for (const auto& terms : Queries) {
        SCOPED_TRACE(terms.empty() ? "no terms" : terms[0].text);
        ExpectSameVerses(Verses(), QueryOf(terms));
    }
}

TEST_F(RenderEquivalenceFixture, ParallelVersesWithOddNamesAndTexts) {
    // Even-numbered books get names that need HTML escaping, while all odd-numbered ones share the
    // name "Book".
    LoadParallelBible([](int book) { return book % 2 == 0 ? "B&<" + std::to_string(book) + "\">" : "Book"; });
    std::vector<std::string_view> verses;
    // Takes every 97th verse, then adds lines with tags, with no address, with a non-numeric
    // address, an empty one, and one whose address uses an escaped name.
    for (VerseIndex v = 0; v < VerseCount; v += 97) verses.push_back(parallelVerses[v]);
    const std::vector<std::string> odd = {"Book 1:1 the <b>The</b> [the] THE> x>the thee", "no address at all",
                                          "Book x:y [the] end", "", "B&<0\"> 1:1 the"};
    for (const std::string& line : odd) verses.push_back(line);
    for (const auto& terms : Queries) ExpectSameVerses(verses, QueryOf(terms));
    // Renders the same lines again with a default-constructed parallel Bible. The views in verses
    // point into parallelVerses and odd, which this leaves in place.
    parallelBible = ParallelBible();
    ExpectSameVerses(verses, QueryOf({{"the"}}));
}

TEST_F(RenderEquivalenceFixture, OddMarkersInVerses) {
    std::vector<std::string_view> verses = Verses();
    // Only the first 600 verses are rendered for each of the eight marker pairs.
    verses.resize(600);
    for (const MarkerPair& markers : MarkerPairs) {
        page.SetKeywordMarks({markers.open, markers.close});
        ExpectSameVerses(verses, QueryOf({{"the"}, {"lord"}, {"i"}}));
    }
}

// A range heading taken from the page itself is appended whole.
TEST_F(RenderEquivalenceFixture, ARangeHeadingFromThePageItself) {
    SplitVerse("John 11:35 Jesus wept.", parts);
    page.PageHtml = "John 11:35-36";
    // After shrink_to_fit there may be no spare capacity, so the append can move the bytes the
    // range heading views. The expected page still shows the heading as it stood.
    page.PageHtml.shrink_to_fit();
    // Quotation at LastVerse appends the text, the closing quote and the range heading in
    // parentheses.
    AppendVerseCell(page, parts, VerseStyle::Quotation, LastVerse, page.PageHtml, query);
    EXPECT_EQ(page.PageHtml, "John 11:35-36Jesus wept.\" (John 11:35-36)");
}

}  // namespace
}  // namespace quillmere::test
