#include "render/PageWordMarking.h"

#include <vector>

#include "data/AsciiText.h"
#include "render/HtmlText.h"
#include "render/Page.h"

namespace quillmere {

namespace {

constexpr auto npos = std::string::npos;

// Deletes every occurrence, in one pass over the text; tells whether there
// was one.
bool EraseAll(std::string& text, std::string_view what) {
    std::size_t p = text.find(what);
    if (p == npos) return false;
    std::string kept;
    kept.reserve(text.size());
    std::size_t from = 0;
    for (; p != npos; p = text.find(what, from)) {
        kept.append(text, from, p - from);
        from = p + what.size();
    }
    kept.append(text, from, npos);
    text = std::move(kept);
    return true;
}

bool CanMarkWord(std::string_view word) {
    return word.size() >= 2 && word.find_first_of("<>/") == std::string_view::npos;
}

}  // namespace

bool MarkWordInPage(std::string& lastPageHtml, std::string_view searchFieldText) {
    const std::string word = AsciiLower(searchFieldText);
    const bool hadMarks = EraseAll(lastPageHtml, PageWordMarkOpen);
    EraseAll(lastPageHtml, PageWordMarkClose);
    if (!CanMarkWord(word)) return hadMarks;

    // The occurrences outside tags, found from the end of the page towards
    // its start; each one is judged by the page before it, which the marks
    // of later occurrences do not touch. Occurrences that overlap one
    // already taken are passed over.
    const std::string lowerPage = AsciiLower(lastPageHtml);
    std::vector<std::size_t> marks;
    std::size_t p = lowerPage.rfind(word);
    while (p != npos) {
        if (OutsideTag(lastPageHtml, p)) marks.push_back(p);
        if (p < word.size()) break;
        p = lowerPage.rfind(word, p - word.size());
    }
    if (marks.empty()) return hadMarks;

    std::string marked;
    marked.reserve(lastPageHtml.size() + marks.size() * (PageWordMarkOpen.size() + PageWordMarkClose.size()));
    std::size_t from = 0;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        marked.append(lastPageHtml, from, *it - from);
        marked += PageWordMarkOpen;
        marked.append(lastPageHtml, *it, word.size());
        marked += PageWordMarkClose;
        from = *it + word.size();
    }
    marked.append(lastPageHtml, from, npos);
    lastPageHtml = std::move(marked);
    return true;
}

std::string PageBodyForRedisplay(const std::string& lastPageHtml) {
    const std::size_t start = lastPageHtml.find("<span ");
    if (start == npos) return lastPageHtml;
    return lastPageHtml.substr(start);
}

bool MarkWordAndShowAgain(Page& page, std::string_view searchFieldText) {
    if (!MarkWordInPage(page.LastPageHtml, searchFieldText)) return false;
    page.PageHtml = PageBodyForRedisplay(page.LastPageHtml);
    page.ShowPage();
    return true;
}

}  // namespace quillmere
