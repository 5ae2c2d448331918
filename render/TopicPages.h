// The pages of Nave's Topical Bible: a topic with its lines and their
// verses written out ("topic:faith"), the topics named by a word
// ("topics:faith"), and the line of a verse's topics on the
// cross-reference page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Naves.h"
#include "refs/References.h"
#include "render/Page.h"
#include "search/SearchQuery.h"

namespace quillmere {

// A verse range of the built-in text as a reference: "John 3:16",
// "Exodus 6:16-20", "Exodus 6:16-7:2".
std::string RangeReference(VerseRange range);

// A link that runs the topic's page: <a href="topic:FAITH">FAITH</a>.
std::string TopicLink(TopicIndex topic);

// The body of a topic's page below its heading: for each line its heading
// (a sub-heading; a line of a list a smaller one), the topics it names as
// links, its references as one line and their verses in the page's verse
// style, with the parallel verses while a parallel Bible is shown.
void RenderTopicPage(Page& page, TopicIndex topic, ReferenceRange& range, SearchQuery& query, VerseParts& parts);

// The body of the list of topics: one link a line with the number of its
// references, or "No topics named ..." for none.
void RenderTopicList(Page& page, std::string_view words, const std::vector<TopicIndex>& topics);

// "Topics: FAITH, LOVE" with each a link, for the topics citing any of the
// verses; "" for none.
std::string TopicsLine(const std::vector<VerseIndex>& verses);

}  // namespace quillmere
