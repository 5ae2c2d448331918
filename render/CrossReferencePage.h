// The cross-references of a verse or passage ("related:John 3:16").
#pragma once

#include <string_view>

#include "refs/References.h"
#include "render/Page.h"
#include "search/SearchQuery.h"

namespace quillmere {

// For every cross-reference entry of the verses named after "related:":
// the entry's phrase as a sub-heading, a list with the phrase and its
// references and the verse with the phrase marked, then all the referenced
// verses. "No cross references found for ..." when no entry belongs to the
// reference; nothing at all for "related:" alone or a rest that is no
// reference. range, search and parts are the caller's work objects.
void RenderCrossReferencePage(Page& page, std::string_view query, ReferenceRange& range, SearchQuery& search,
                              VerseParts& parts);

}  // namespace quillmere
