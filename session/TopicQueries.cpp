/*
 * Answers the "topic:", "topics:" and "dictionary:" queries. RunTopicQuery trims the query, finds
 * its prefix and cleans the text after it. It then hands that text to one of three page builders.
 * Each builder writes an escaped heading, then either a hint, a message or the rendered content,
 * and finally shows the page. GatherDictionaries reads the word from the configured dictionary
 * modules, leaving out those the program has built in. DictionaryQueryFor turns a page selection
 * into a dictionary query.
 */
#include "session/TopicQueries.h"

#include <algorithm>
#include <array>

#include "data/AsciiText.h"
#include "data/Naves.h"
#include "render/HtmlText.h"
#include "render/TopicPages.h"

namespace quillmere {

namespace {

// The dictionary modules whose data the program has built in, shown from
// its own tables (with their verses) instead.
constexpr std::array<std::string_view, 3> BuiltInDictionaries = {"Nave", "StrongsHebrew", "StrongsGreek"};
// Longer text is no word of any dictionary.
constexpr std::size_t MaxWordLength = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only space, tab, CR and LF are trimmed, from both ends; other characters, control characters
// among them, stay.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Text that needs no escaping is copied unchanged, so the common case skips the escaper.
std::string Escaped(std::string_view text) {
    return NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

// True when at least one ASCII letter or digit is present: "faith" passes, while "  ?!" and "" do
// not, so they get the hint instead of a lookup.
bool HasWordCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); });
}

void Heading(Page& page, std::string_view prefix, std::string_view rest) {
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", Escaped(std::string(prefix) + std::string(rest))));
}

// The html goes into the page as given, so callers must escape any query text first, as ShowTopic
// does with Escaped(rest); the two row breaks end the message's row and leave a blank one.
void Message(Page& page, const std::string& html) {
    page.AppendCell(html);
    page.RowBreak();
    page.RowBreak();
}

// An exact topic shows its page with verses; otherwise a "no topic" message is shown, followed by
// the topics whose names hold the text, when there are any.
void ShowTopic(const std::string& rest, QueryContext& c) {
    Page& page = c.page;
    Heading(page, TopicPrefix, rest);
    if (!HasWordCharacter(rest)) {
        Message(page, "Write a topic after topic:, for example <a href=\"topic:faith\">topic:faith</a>; "
                      "<a href=\"topics:faith\">topics:faith</a> lists the topics naming a word.");
    } else if (const auto topic = FindTopic(rest)) {
        RenderTopicPage(page, *topic, c.range, c.query, c.parts);
    } else {
        Message(page, "No topic named " + Escaped(rest) + ".");
        const std::vector<TopicIndex> named = TopicsNamed(rest);
        if (!named.empty()) RenderTopicList(page, rest, named);
    }
    page.ShowPage();
}

void ShowTopicList(const std::string& rest, QueryContext& c) {
    Page& page = c.page;
    Heading(page, TopicListPrefix, rest);
    if (!HasWordCharacter(rest))
        Message(page, "Write a word after topics:, for example <a href=\"topics:faith\">topics:faith</a>.");
    else
        RenderTopicList(page, rest, TopicsNamed(rest));
    page.ShowPage();
}

void ShowDictionary(const std::string& rest, QueryContext& c) {
    Page& page = c.page;
    Heading(page, DictionaryPrefix, rest);
    // Text longer than MaxWordLength gets the same hint as text with no word character, so no
    // module is read for it.
    if (!HasWordCharacter(rest) || rest.size() > MaxWordLength) {
        Message(page, "Write a word after dictionary:, for example <a href=\"dictionary:grace\">dictionary:grace</a>.");
    } else {
        RenderDictionaryPage(page, GatherDictionaries(rest));
    }
    page.ShowPage();
}

}  // namespace

// Returns false, with the page untouched, when the trimmed query has no known prefix or its kind
// is none of the three handled here.
bool RunTopicQuery(const std::string& query, QueryContext& c) {
    const std::string q = Trimmed(query);
    const QueryPrefix* known = FindQueryPrefix(q);
    if (!known) return false;
    // Control characters (a NUL among them) become blanks: they are in no
    // name and must not reach the page.
    std::string rest = Trimmed(std::string_view(q).substr(known->text.size()));
    // The replacement runs after the trim, so a control character at either end leaves a blank
    // there: "faith\x01" becomes "faith ".
    for (char& ch : rest)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    switch (known->kind) {
        case QueryKind::Topic: ShowTopic(rest, c); return true;
        case QueryKind::TopicList: ShowTopicList(rest, c); return true;
        case QueryKind::Dictionary: ShowDictionary(rest, c); return true;
        default: return false;
    }
}

// With no installed dictionary module other than the built-in ones, the data holds only the word,
// and ModulesAvailable is not called. modulesSearched counts every module read, including those
// with no entry for the word.
DictionaryPageData GatherDictionaries(std::string_view word) {
    DictionaryPageData data;
    data.word = std::string(word);
    std::vector<ModuleInfo> dictionaries;
    // ConfiguredModules returns its modules by value here, so each kept ModuleInfo can be moved
    // into the local list.
    for (ModuleInfo& m : ConfiguredModules()) {
        if (m.kind != ModuleKind::Dictionary) continue;
        if (std::find(BuiltInDictionaries.begin(), BuiltInDictionaries.end(), m.name) != BuiltInDictionaries.end())
            continue;
        dictionaries.push_back(std::move(m));
    }
    if (dictionaries.empty()) return data;
    if (!ModulesAvailable()) {
        data.unavailable = ModulesUnavailableReason();
        return data;
    }
    for (const ModuleInfo& m : dictionaries) {
        ++data.modulesSearched;
        DictionaryEntry entry = ReadDictionaryEntry(m.name, word);
        if (entry.pieces.empty()) continue;
        data.entries.push_back({m.name, m.description, std::move(entry)});
    }
    return data;
}

// Skips to the first run of ASCII letters and takes it with its case kept: "  'Grace,' he" gives
// "dictionary:Grace"; "123 !" gives "".
std::string DictionaryQueryFor(std::string_view selection) {
    std::size_t i = 0;
    while (i < selection.size() && !IsAsciiLetter(selection[i])) ++i;
    std::size_t end = i;
    while (end < selection.size() && IsAsciiLetter(selection[end])) ++end;
    if (end == i) return {};
    return std::string(DictionaryPrefix) + std::string(selection.substr(i, end - i));
}

}  // namespace quillmere
