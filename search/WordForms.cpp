#include "search/WordForms.h"

namespace quillmere {

// The empty ending first: the stem itself is a form.
const std::array<std::string_view, 11> FormEndings = {"", "ness", "est", "eth", "ing", "ily", "ed", "ly", "es", "s", "e"};

namespace {

// The first of the endings that the term ends in, if the term is longer.
std::string_view EndingOf(std::string_view term, std::initializer_list<std::string_view> endings) {
    for (const std::string_view e : endings) {
        if (term.size() > e.size() && term.ends_with(e)) return e;
    }
    return {};
}

}  // namespace

std::string StemWord(std::string_view term) {
    // Longest endings first; one ending at most is removed.
    for (const auto& endings : {std::initializer_list<std::string_view>{"ness"},
                                std::initializer_list<std::string_view>{"est", "eth", "ing", "ily"},
                                std::initializer_list<std::string_view>{"ed", "ly", "es"},
                                std::initializer_list<std::string_view>{"s", "e"}}) {
        const std::string_view e = EndingOf(term, endings);
        if (!e.empty()) return std::string(term.substr(0, term.size() - e.size()));
    }
    return std::string(term);
}

}  // namespace quillmere
