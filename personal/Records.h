// A reader's own data as plain records: bookmarks, notes and highlights on
// passages of the built-in text. What the database keeps and what pages,
// exports and the window show are these records; nothing here touches the
// database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/VerseStore.h"

namespace quillmere {

// A passage: the verses first .. last (both included), in canonical order.
struct Passage {
    VerseIndex first = 0;
    VerseIndex last = 0;
    friend bool operator==(const Passage&, const Passage&) = default;
    bool Contains(VerseIndex v) const { return v >= first && v <= last; }
};

struct Bookmark {
    std::int64_t id = 0;
    Passage passage;
    std::string label;   // may be empty
    std::string folder;  // "" is the top level
    std::int64_t created = 0;  // seconds since 1970
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

struct Note {
    std::int64_t id = 0;
    Passage passage;
    std::string text;  // plain text, line breaks kept
    std::int64_t created = 0;
    std::int64_t modified = 0;
    friend bool operator==(const Note&, const Note&) = default;
};

struct Highlight {
    VerseIndex verse = 0;
    std::string colour;  // a name of the highlight colours ("yellow", ...)
    friend bool operator==(const Highlight&, const Highlight&) = default;
};

// A study note of the journal: a title and Markdown text, tied to no verse.
struct StudyNote {
    std::int64_t id = 0;
    std::string uid;    // the note's lasting name, the same in every copy of the data
    std::string title;
    std::string text;   // Markdown
    std::int64_t created = 0;   // seconds since 1970
    std::int64_t modified = 0;
    friend bool operator==(const StudyNote&, const StudyNote&) = default;
};

// Everything a reader keeps, as exported and imported whole.
struct PersonalData {
    std::vector<Bookmark> bookmarks;
    std::vector<Note> notes;
    std::vector<Highlight> highlights;
    std::vector<StudyNote> studyNotes;
    bool Empty() const { return bookmarks.empty() && notes.empty() && highlights.empty() && studyNotes.empty(); }
};

}  // namespace quillmere
