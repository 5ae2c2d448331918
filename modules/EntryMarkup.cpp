// The markup of module entries reduced to pieces: the few marks a page
// shows (bold, italics, line and paragraph breaks, scripture references),
// everything else dropped. Read tolerantly: broken markup gives text.
#include <array>
#include <cstdint>

#include "modules/Modules.h"
#include "modules/VerseNumbering.h"

namespace quillmere {

namespace {

// The books by their OSIS names, in the built-in book order.
constexpr std::array<std::string_view, BookCount> OsisBooks{
    "Gen",  "Exod", "Lev",   "Num",   "Deut",   "Josh",  "Judg",  "Ruth",   "1Sam", "2Sam", "1Kgs",
    "2Kgs", "1Chr", "2Chr",  "Ezra",  "Neh",    "Esth",  "Job",   "Ps",     "Prov", "Eccl", "Song",
    "Isa",  "Jer",  "Lam",   "Ezek",  "Dan",    "Hos",   "Joel",  "Amos",   "Obad", "Jonah", "Mic",
    "Nah",  "Hab",  "Zeph",  "Hag",   "Zech",   "Mal",   "Matt",  "Mark",   "Luke", "John", "Acts",
    "Rom",  "1Cor", "2Cor",  "Gal",   "Eph",    "Phil",  "Col",   "1Thess", "2Thess", "1Tim", "2Tim",
    "Titus", "Phlm", "Heb",  "Jas",   "1Pet",   "2Pet",  "1John", "2John",  "3John", "Jude", "Rev"};

// A book of -1 means no known book. The chapter and verse stay empty when they are absent or are
// not all digits.
struct OsisPoint {
    int book = -1;  // index into OsisBooks
    std::string chapter;
    std::string verse;
};

// An empty string is not all digits, so an absent verse is cleared like a bad one.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "Gen.1.1" (also "Gen.1", "Gen"); a work prefix "Bible:" and a grain
// "!a" are dropped.
OsisPoint ParseOsisPoint(std::string_view s) {
    // Only the text after the first colon is kept, so "Bible:Gen.1.1" becomes "Gen.1.1".
    if (const auto colon = s.find(':'); colon != std::string_view::npos) s = s.substr(colon + 1);
    // "Gen.1.1!a" becomes "Gen.1.1".
    if (const auto bang = s.find('!'); bang != std::string_view::npos) s = s.substr(0, bang);
    OsisPoint p;
    const auto dot = s.find('.');
    const std::string_view book = s.substr(0, dot);
    // The match is exact and case-sensitive: "gen" names no book.
    for (std::size_t i = 0; i < OsisBooks.size(); ++i)
        if (OsisBooks[i] == book) p.book = static_cast<int>(i);
    // An unknown book comes back with no chapter. "Gen" alone comes back with the book only.
    if (p.book < 0 || dot == std::string_view::npos) return p;
    s = s.substr(dot + 1);
    const auto dot2 = s.find('.');
    p.chapter = std::string(s.substr(0, dot2));
    if (dot2 != std::string_view::npos) p.verse = std::string(s.substr(dot2 + 1));
    // "Gen.x.3" clears the chapter but keeps verse "3". PointText then shows the book alone,
    // because it stops at an empty chapter.
    if (!AllDigits(p.chapter)) p.chapter.clear();
    if (!AllDigits(p.verse)) p.verse.clear();
    return p;
}

// Builds "Book", "Book chapter" or "Book chapter:verse" from the built-in name of p.book.
std::string PointText(const OsisPoint& p) {
    std::string t(BuiltInBookName(p.book));
    if (p.chapter.empty()) return t;
    t += ' ' + p.chapter;
    if (!p.verse.empty()) t += ':' + p.verse;
    return t;
}

// One osisRef ("Gen.1.1", "Gen.1.1-Gen.1.3", several separated by blanks)
// as a query: "Genesis 1:1-3"; "" when it names no book.
std::string OsisRefQuery(std::string_view ref) {
    std::string query;
    while (!ref.empty()) {
        const auto blank = ref.find(' ');
        const std::string_view one = ref.substr(0, blank);
        // The last piece, with no blank after it, empties ref and ends the loop.
        ref = blank == std::string_view::npos ? std::string_view() : ref.substr(blank + 1);
        const auto dash = one.find('-');
        // Without a '-', dash is npos and the whole piece is the start point.
        const OsisPoint from = ParseOsisPoint(one.substr(0, dash));
        // Empty pieces from doubled blanks and unknown books are skipped, so a ref naming no known
        // book gives "".
        if (from.book < 0) continue;
        std::string text = PointText(from);
        if (dash != std::string_view::npos) {
            const OsisPoint to = ParseOsisPoint(one.substr(dash + 1));
            // "Gen.1.1-Gen.1.3" gives "Genesis 1:1-3", "Gen.1.1-Gen.2.4" gives "Genesis 1:1-2:4",
            // and "Gen.1-Gen.3" gives "Genesis 1-3". An end in another book, or an end of another
            // shape, shows only the start point.
            if (to.book == from.book && to.chapter == from.chapter && !to.verse.empty() && !from.verse.empty())
                text += '-' + to.verse;
            else if (to.book == from.book && !to.chapter.empty() && !from.verse.empty() && !to.verse.empty())
                text += '-' + to.chapter + ':' + to.verse;
            else if (to.book == from.book && !to.chapter.empty() && from.verse.empty() && to.verse.empty())
                text += '-' + to.chapter;
        }
        // Several refs are joined with ';', as in "Genesis 1:1;Exodus 2".
        if (!query.empty()) query += ';';
        query += text;
    }
    return query;
}

// The value of attribute name in a tag's text; "" when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // A match counts only where a blank comes right before it. So "type" is not found inside
    // "subtype", and the tag's own name at position 0 is never taken.
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n');
        std::size_t p = at + name.size();
        // at is moved past the match before any continue, so each failed match moves the search
        // forward.
        at = p;
        if (!starts) continue;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        // Unquoted values are passed over, and the search goes on.
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p];
        const auto end = tag.find(quote, p + 1);
        // A value whose quote never closes gives "" rather than the rest of the tag.
        if (end == std::string_view::npos) return {};
        return tag.substr(p + 1, end - p - 1);
    }
    return {};
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    // NUL, values above the Unicode range and surrogate halves write nothing.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example, 0xE9 becomes 0xC3 then 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Text with its entities decoded (the five of XML, numeric ones, &nbsp;);
// an unknown entity stays as written.
void AppendDecoded(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto semi = text.find(';', i);
        // Without a ';' within 10 bytes, the '&' is copied literally and scanning resumes at the
        // next byte.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name == "nbsp") out += ' ';
        else if (name.size() > 1 && name[0] == '#') {
            std::uint32_t c = 0;
            // "&#233;" is read in decimal as 233, and "&#x41;" in hex as 0x41.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            for (char d : name.substr(hex ? 2 : 1)) {
                int v = -1;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                // A non-digit, or a value already past 0x10FFFF, sets c to 0, which AppendUtf8
                // drops, so the entity disappears. The check comes before the multiply, so c stays
                // within 32 bits.
                if (v < 0 || c > 0x10FFFF) { c = 0; break; }
                c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
            }
            AppendUtf8(out, c);
        } else {
            // An unknown entity is copied with its ';' included.
            out.append(text.substr(i, semi - i + 1));
        }
        // The loop's ++i then steps past the ';'.
        i = semi;
    }
}

// Appends pieces to the caller's vector. Consecutive text merges into one Text piece, and breaks
// are collapsed as they arrive.
class PieceWriter {
public:
    explicit PieceWriter(std::vector<EntryPiece>& out) : out_(out) {}
    void Text(std::string_view raw) {
        if (raw.empty()) return;
        // Text after a mark or a reference starts a new Text piece.
        if (out_.empty() || out_.back().kind != EntryPiece::Kind::Text) out_.push_back({});
        AppendDecoded(out_.back().text, raw);
    }
    void Mark(EntryPiece::Kind kind) {
        // Breaks do not pile up, nor open an entry; the blanks between the
        // tags of nested or empty blocks are no text to keep them apart.
        if (kind == EntryPiece::Kind::Break || kind == EntryPiece::Kind::Paragraph) {
            while (!out_.empty() && IsBlank(out_.back())) out_.pop_back();
            // All pieces so far were blank or there were none: a break at the very start is
            // dropped.
            if (out_.empty()) return;
            EntryPiece& last = out_.back();
            // A Paragraph already absorbs any following break or paragraph. For example,
            // "</p>\n<p>" yields one Paragraph.
            if (last.kind == EntryPiece::Kind::Paragraph) return;
            if (last.kind == EntryPiece::Kind::Break) {
                // A Break followed by a Paragraph becomes that Paragraph, and two Breaks stay one.
                last.kind = kind;
                return;
            }
        }
        out_.push_back({kind, {}, {}});
    }
    void Reference(std::string target) { out_.push_back({EntryPiece::Kind::Reference, {}, std::move(target)}); }
    // Requires that the last piece is the reference. The caller checks InReference first.
    void ReferenceText(std::string_view raw) { AppendDecoded(out_.back().text, raw); }
    bool InReference() const { return !out_.empty() && out_.back().kind == EntryPiece::Kind::Reference; }
    static bool IsBlank(const EntryPiece& p) {
        return p.kind == EntryPiece::Kind::Text && p.text.find_first_not_of(" \t\r\n") == std::string::npos;
    }

private:
    std::vector<EntryPiece>& out_;
};

// "/hi" gives "hi", "lb/" gives "lb", and "hi type=…" gives "hi".
std::string_view TagName(std::string_view tag) {
    std::size_t i = tag.starts_with('/') ? 1 : 0;
    std::size_t end = i;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' && tag[end] != '\t' && tag[end] != '\n') ++end;
    return tag.substr(i, end - i);
}

// Only ASCII letters are folded.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::vector<EntryPiece> EntryPieces(std::string_view markup, bool keepTitles) {
    std::vector<EntryPiece> pieces;
    PieceWriter w(pieces);
    // One depth counter serves notes, readings and left-out titles alike.
    int skipping = 0;  // inside notes (and titles left out)
    // What each open <hi> closes with: Text for a <hi> that marks nothing.
    std::vector<EntryPiece::Kind> hiCloses;
    bool inReference = false;
    // A note left out since the last text, and the last byte of that text:
    // a note between two words that the markup does not part otherwise
    // ("only born</q><note>...</note><q>Son") leaves a blank between them.
    bool noteBetween = false;
    // Starting at ' ' means no blank is ever inserted before the first text.
    char lastText = ' ';
    const auto inWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const auto open = markup.find('<', i);
        // The text runs from i to the next '<', or to the end of the markup.
        const std::string_view text = markup.substr(i, open == std::string_view::npos ? open : open - i);
        if (skipping == 0 && !text.empty()) {
            // For "born</q><note>x</note><q>Son", the note's closing sets noteBetween, lastText is
            // 'n' and "Son" starts with 'S', so one blank is written.
            if (noteBetween && inWord(lastText) && inWord(text.front())) w.Text(" ");
            noteBetween = false;
            lastText = text.back();
            // Once a mark has been pushed after the reference piece, the text goes into ordinary
            // Text instead.
            if (inReference && w.InReference()) w.ReferenceText(text);
            else w.Text(text);
        }
        if (open == std::string_view::npos) break;
        const auto close = markup.find('>', open);
        // The text after an unclosed '<' is dropped with the tag.
        if (close == std::string_view::npos) break;  // a broken tag ends the entry
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        i = close + 1;
        const bool closing = tag.starts_with('/');
        const bool empty = tag.ends_with('/');
        const std::string_view name = TagName(tag);

        if (EqualsNoCase(name, "note") || EqualsNoCase(name, "rdg") || (!keepTitles && EqualsNoCase(name, "title"))) {
            // A closing tag at depth 0 leaves the depth at 0. Since the counter is shared, any
            // closing note, rdg or title lowers it.
            if (closing) skipping = skipping > 0 ? skipping - 1 : 0;
            else if (!empty) ++skipping;
            // The blank is considered only when the outermost skipped element ends.
            if (closing && skipping == 0) noteBetween = true;
            continue;
        }
        // Every tag inside a skipped element is ignored, breaks included.
        if (skipping > 0) continue;
        if (EqualsNoCase(name, "title")) {
            if (empty) continue;
            // A kept title becomes a paragraph break, then bold text, then a line break, so it
            // stands on its own line.
            if (!closing) w.Mark(EntryPiece::Kind::Paragraph);
            w.Mark(closing ? EntryPiece::Kind::BoldClose : EntryPiece::Kind::BoldOpen);
            if (closing) w.Mark(EntryPiece::Kind::Break);
        } else if (EqualsNoCase(name, "hi") || EqualsNoCase(name, "b") || EqualsNoCase(name, "i")) {
            if (closing) {
                // A stray closing tag with nothing open is ignored. Closings pop in stack order,
                // whichever of hi, b or i they name.
                if (!hiCloses.empty()) {
                    if (hiCloses.back() != EntryPiece::Kind::Text) w.Mark(hiCloses.back());
                    hiCloses.pop_back();
                }
            } else if (!empty) {
                const std::string_view type = Attribute(tag, "type");
                EntryPiece::Kind openKind = EntryPiece::Kind::Text;  // Text: no mark
                if (EqualsNoCase(name, "b") || type == "bold") openKind = EntryPiece::Kind::BoldOpen;
                else if (EqualsNoCase(name, "i") || type == "italic" || type == "emphasis") openKind = EntryPiece::Kind::ItalicOpen;
                if (openKind != EntryPiece::Kind::Text) {
                    w.Mark(openKind);
                }
                // A <hi> of any other type pushes Text, so its closing still pops one entry but
                // writes no mark.
                hiCloses.push_back(openKind == EntryPiece::Kind::BoldOpen     ? EntryPiece::Kind::BoldClose
                                   : openKind == EntryPiece::Kind::ItalicOpen ? EntryPiece::Kind::ItalicClose
                                                                              : EntryPiece::Kind::Text);
            }
        } else if (EqualsNoCase(name, "reference") || EqualsNoCase(name, "scripRef")) {
            if (closing) {
                // Closing resets only the flag; the reference piece itself stays as written.
                inReference = false;
                continue;
            }
            std::string target;
            // osisRef is preferred. A passage attribute is used as written, with entities decoded.
            const std::string_view osis = Attribute(tag, "osisRef");
            if (!osis.empty()) target = OsisRefQuery(osis);
            else if (const std::string_view passage = Attribute(tag, "passage"); !passage.empty()) {
                AppendDecoded(target, passage);
            }
            // A reference with no usable target, or an empty tag, makes no piece. Text inside it
            // then stays plain text.
            if (target.empty() || empty) continue;
            w.Reference(std::move(target));
            inReference = true;
        } else if (EqualsNoCase(name, "lb") || EqualsNoCase(name, "br") || EqualsNoCase(name, "item") ||
                   EqualsNoCase(name, "l")) {
            // Only opening or empty tags give a break, so "</l>" adds none.
            if (!closing) w.Mark(EntryPiece::Kind::Break);
        } else if (EqualsNoCase(name, "p") || EqualsNoCase(name, "lg") || EqualsNoCase(name, "list")) {
            // Opening and closing tags both give a Paragraph. The writer merges the repeats.
            w.Mark(EntryPiece::Kind::Paragraph);
        } else if (EqualsNoCase(name, "div")) {
            const std::string_view type = Attribute(tag, "type");
            if (type == "x-p" || type == "paragraph" || type == "introduction" || type == "section")
                w.Mark(EntryPiece::Kind::Paragraph);
        }
    }
    // Marks left open by broken markup are closed.
    while (!hiCloses.empty()) {
        // Open marks close innermost first, so bold and italic stay paired.
        if (hiCloses.back() != EntryPiece::Kind::Text) w.Mark(hiCloses.back());
        hiCloses.pop_back();
    }
    // A reference that showed no words shows its passage.
    for (EntryPiece& p : pieces)
        if (p.kind == EntryPiece::Kind::Reference && PlainText({EntryPiece{EntryPiece::Kind::Text, p.text, {}}}).empty())
            p.text = p.target;
    // Nor do blanks and breaks open or close it.
    auto isSpace = [](const EntryPiece& p) {
        // Bold and italic marks do not count as space, so a leading or trailing mark stops the
        // trimming.
        return p.kind == EntryPiece::Kind::Break || p.kind == EntryPiece::Kind::Paragraph ||
               (p.kind == EntryPiece::Kind::Text && p.text.find_first_not_of(" \t\r\n") == std::string::npos);
    };
    while (!pieces.empty() && isSpace(pieces.back())) pieces.pop_back();
    // Trailing space is trimmed first. Leading space is then counted and erased in one step.
    std::size_t leading = 0;
    while (leading < pieces.size() && isSpace(pieces[leading])) ++leading;
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(leading));
    return pieces;
}

// Joins the text of Text and Reference pieces, turning every run of whitespace, breaks and
// paragraphs into one blank. Marks are skipped. For example, Text "a\n", Paragraph, Text " b"
// gives "a b".
std::string PlainText(const std::vector<EntryPiece>& pieces) {
    std::string out;
    bool blank = false;
    for (const EntryPiece& p : pieces) {
        if (p.kind != EntryPiece::Kind::Text && p.kind != EntryPiece::Kind::Reference) {
            if (p.kind == EntryPiece::Kind::Break || p.kind == EntryPiece::Kind::Paragraph) blank = true;
            continue;
        }
        for (char c : p.text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                blank = true;
                continue;
            }
            // A blank is written only between two characters, never at the start or the end.
            if (blank && !out.empty()) out += ' ';
            blank = false;
            out += c;
        }
    }
    return out;
}

}  // namespace quillmere
