// The table of contents (all books in their groups) and the line of
// chapter links shown above whole chapters.
#pragma once

#include <array>
#include <string_view>

#include "render/Page.h"

namespace quillmere {

// A group of the table of contents: it runs from the book after the
// previous group's last book up to and including its own last book.
struct BookGroup {
    bool newTestament;
    std::string_view label;
    std::string_view lastBook;
};

inline constexpr std::array<BookGroup, 10> BookGroupTable{{
    {false, "Law", "Deuteronomy"},
    {false, "History", "Esther"},
    {false, "Wisdom", "Song of Solomon"},
    {false, "Major prophets", "Daniel"},
    {false, "Minor prophets", "Malachi"},
    {true, "Gospels", "John"},
    {true, "Acts", "Acts"},
    {true, "Pauline epistles", "Philemon"},
    {true, "General epistles", "Jude"},
    {true, "Revelation", "Revelation"},
}};

// All 66 books, each a link to its first chapter; beside a parallel Bible a
// second column shows the books under their names there.
void BooksPage(Page& page);

// "Chapters of {book}: " and a link to every chapter of the book, the
// chapters firstChapter to lastChapter (lastChapter empty: firstChapter
// alone) in bold, then a link back to the table of contents. book is a
// canonical name; the chapters are decimal text.
void ChapterNavigationLine(Page& page, std::string_view book, std::string_view firstChapter,
                           std::string_view lastChapter);

}  // namespace quillmere
