#include "personal/SyncKinds.h"

#include <array>

namespace quillmere {

namespace {

constexpr std::array<std::string_view, 5> BookmarkColumns{"first_verse", "last_verse", "label", "folder", "created"};
constexpr std::array<std::string_view, 5> NoteColumns{"first_verse", "last_verse", "body", "created", "modified"};
constexpr std::array<std::string_view, 1> HighlightColumns{"colour"};

constexpr std::array<SyncKind, 3> Kinds{{
    {"bookmark", "bookmarks", "bookmarks", "id", true, BookmarkColumns, -1},
    {"note", "notes", "notes", "id", true, NoteColumns, 2},
    {"highlight", "highlights", "highlights", "verse", false, HighlightColumns, -1},
}};

}  // namespace

std::span<const SyncKind> SyncKinds() { return Kinds; }

const SyncKind* FindSyncKind(std::string_view name) {
    for (const SyncKind& kind : Kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace quillmere
