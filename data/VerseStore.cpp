/*
 * Splits a verse string "Book c:v text" into views of its book, chapter, verse and text;
 * VerseTextOf keeps only the text.
 */
#include "data/VerseStore.h"

namespace quillmere {

VerseAddress SplitVerseString(std::string_view s) {
    VerseAddress a;
    const auto c = s.find(':');
    if (c == std::string_view::npos) return a;
    // For "1 John 2:3 text": c is 8, before is 6 and after is 10, giving "1 John", "2", "3" and
    // "text".
    const auto before = s.rfind(' ', c);
    const auto after = s.find(' ', c);
    const std::size_t chapterStart = before == std::string_view::npos ? 0 : before + 1;
    a.book = before == std::string_view::npos ? std::string_view{} : s.substr(0, before);
    a.chapter = s.substr(chapterStart, c - chapterStart);
    // With no space after the colon, the verse runs to the end and the text stays empty.
    if (after == std::string_view::npos) {
        a.verse = s.substr(c + 1);
        return a;
    }
    a.verse = s.substr(c + 1, after - c - 1);
    a.text = s.substr(after + 1);
    return a;
}

std::string_view VerseTextOf(std::string_view verse) {
    return SplitVerseString(verse).text;
}

}  // namespace quillmere
