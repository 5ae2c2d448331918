// Copy with reference: the verses the reader selected in the page (or all
// the page's verses) onto the clipboard as a citation, in plain text and in
// HTML at once; the citation itself is made in the core
// (session/CopyWithReference.h).
#pragma once

#include "render/Page.h"
#include "render/Citation.h"

namespace quillmere {

class AutoPasteWatcher;
class PageViewWindow;

// Both forms onto the clipboard; AutoPaste knows the copy for its own.
void PutCitationOnClipboard(const Citation& citation, AutoPasteWatcher& autoPaste);

// The page's selection as it is now, its verses cited with the reader's
// choices, onto the clipboard. False when the page holds no verse to cite.
bool CopyWithReference(PageViewWindow& view, const Page& page, AutoPasteWatcher& autoPaste);

}  // namespace quillmere
