// The pages of the journal of study notes: the list by date and title
// ("about:journal", and the notes found by "journal:WORDS"), one study note
// with its Markdown shown ("study:ID"), and the study notes citing a
// passage under the notes on it ("note:REF").
#pragma once

#include <string_view>
#include <vector>

#include "personal/Records.h"
#include "personal/Sync.h"
#include "render/Page.h"

namespace quillmere {

inline constexpr std::string_view StudyNotePrefix = "study:";           // ID: the note shown
inline constexpr std::string_view StudyNoteEditPrefix = "study:edit:";  // ID: the editor on it
inline constexpr std::string_view StudyNoteDeletePrefix = "study:delete:";
inline constexpr std::string_view NewStudyNoteQuery = "study:new";
inline constexpr std::string_view StudyNotePreviewQuery = "study:preview";
// ID:N: the Nth conflict version of the study note (in the store's order)
// taken as its text, or dropped.
inline constexpr std::string_view StudyConflictTakePrefix = "study:conflict:take:";
inline constexpr std::string_view StudyConflictDropPrefix = "study:conflict:drop:";

// The study notes by date (the last change, newest first) with their
// titles, each a link to the note. empty: the line shown when there are
// none.
void JournalPage(Page& page, std::string_view title, const std::vector<StudyNote>& notes, std::string_view empty);
// One study note: its title, dates, its Markdown as HTML, and the links
// that edit and delete it (kept: the note is in the journal; a preview has
// neither dates nor links); then the texts another machine wrote at the same
// time (the conflict versions of this note among conflicts), each with the
// links that take and drop it.
void StudyNotePage(Page& page, const StudyNote& note, bool kept = true, const std::vector<NoteConflict>& conflicts = {});
// "Study notes citing REF": a list of links, appended to a page of notes.
void CitingStudyNotesPart(Page& page, std::string_view reference, const std::vector<StudyNote>& notes);

}  // namespace quillmere
