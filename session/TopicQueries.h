// The queries of the topical index and the dictionaries: "topic:NAME" (a
// topic of Nave's Topical Bible with its verses), "topics:WORD" (the
// topics whose names hold the word) and "dictionary:WORD" (the word in the
// installed dictionary modules, in Nave's and in Strong's dictionaries).
#pragma once

#include <string>
#include <string_view>

#include "render/DictionaryPage.h"
#include "session/Dispatcher.h"

namespace quillmere {

inline constexpr std::string_view TopicPrefix = "topic:";
inline constexpr std::string_view TopicListPrefix = "topics:";
inline constexpr std::string_view DictionaryPrefix = "dictionary:";

// Runs the query when it is one of these (shows its page); false for any
// other query, which is left as it was.
bool RunTopicQuery(const std::string& query, QueryContext& context);

// What the dictionary page shows of the modules for the word: the
// installed dictionary modules (but those whose data is built in: Nave's
// and Strong's) that hold an entry of it. Loads the module library only
// when a dictionary module is installed.
DictionaryPageData GatherDictionaries(std::string_view word);

// The dictionary query for a selection of the page ("dictionary:grace"):
// its first word of letters; "" when it has none.
std::string DictionaryQueryFor(std::string_view selection);

}  // namespace quillmere
