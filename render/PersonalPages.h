// The pages of a reader's own data: the bookmarks by folder, the notes with
// their verses (all of them, those found by words, or those on a verse),
// and the plain text of a note as HTML, its references made links. Written
// in the single layout, also beside a parallel Bible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "personal/Records.h"
#include "personal/Sync.h"
#include "render/Page.h"

namespace quillmere {

// "about:bookmarks": every bookmark a link to its passage, with its label
// and the links that rename it, move it to another folder and delete it
// ("bookmark:rename:ID", "bookmark:move:ID", "bookmark:delete:ID").
// What the pages of a synchronised database show besides: a quiet line
// under the title (SyncStatusLine) and, on the notes, their conflict
// versions with the links that take ("note:conflict:take:ID:N", the note's
// Nth in NoteConflicts' order) or drop them ("note:conflict:drop:ID:N").
// Nothing without sync.
struct PersonalPageSync {
    std::string line;
    std::vector<NoteConflict> conflicts;
};

void BookmarksPage(Page& page, const std::vector<Bookmark>& bookmarks, const PersonalPageSync* sync = nullptr);

// A page of notes under the title ("about:notes", a search of the notes, the
// notes on a verse): each note under its passage, a link, with the verses'
// text and the links that edit it ("note:REF") and delete it
// ("note:delete:ID"). empty: the line shown when there are none.
// citing: the study notes citing the passage, listed under the notes.
void NotesPage(Page& page, std::string_view title, const std::vector<Note>& notes, std::string_view empty,
               const std::vector<StudyNote>& citing = {}, std::string_view reference = {},
               const PersonalPageSync* sync = nullptr);

// "about:sync": the devices seen, when each last wrote and what came from
// it, what waits, and the notes with conflict versions.
void SyncPage(Page& page, const SyncStatus& status, std::int64_t nowMs);

// A note's plain text as HTML: escaped, each line break a <br>, every
// reference in it ("John 3:16", "1 Cor 13") a link that runs it.
std::string NoteTextHtml(std::string_view text);

}  // namespace quillmere
