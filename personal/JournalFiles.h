// Study notes as Markdown files, one a note: the note's text after a front
// matter of its title, its lasting uid and its times, and read back the
// same way; a Markdown file without front matter is titled by its first
// heading.
#pragma once

#include <string>
#include <string_view>

#include "personal/Records.h"

namespace quillmere {

// The title a Markdown text gives itself: its first heading's text ("# Grace
// in Romans" -> "Grace in Romans"), else its first line that is not blank;
// at most 200 bytes.
std::string MarkdownTitle(std::string_view markdown);

// "---\ntitle: ...\nuid: ...\ncreated: 2026-12-17T10:00:00Z\nmodified: ...\n---\n\n" + text
std::string StudyNoteFileText(const StudyNote& note);
// The note of a file's text: the front matter's fields when it has one
// (the title, else the first heading), the rest as its text.
StudyNote StudyNoteOfFileText(std::string_view text);
// A file name for the note: "2026-12-17-grace-in-romans.md" (the date of
// its creation, its title's letters and digits); id keeps names apart.
std::string StudyNoteFileName(const StudyNote& note);

}  // namespace quillmere
