#include "settings/ParallelBible.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <utility>
#include <vector>

#include "data/VerseStore.h"
#include "platform/FileNames.h"

namespace quillmere {

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(NativePath(path), ec);
}

// As std::getline, but a line longer than MaxParallelLineLength keeps only
// its beginning: the rest is skipped.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf& buffer = *in.rdbuf();
    bool any = false;
    for (int c; (c = buffer.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < MaxParallelLineLength) line += static_cast<char>(c);
    }
    return any;
}

// Line i of the file becomes verse i; the lines past the last verse are
// not read.
void ReadVerseLines(std::istream& in, std::vector<std::string>& verses) {
    for (std::string& verse : verses) {
        if (!ReadLine(in, verse)) break;
    }
}

// The line that names a book: Genesis by its first verse, every other
// book by its second.
const std::string& NamingLine(const std::vector<std::string>& verses, int book) {
    const VerseIndex first = BookFirstVerseTable[book];
    return verses[book == 0 ? first : first + 1];
}

// The names end at the last blank before the first ':'; the first line
// without a ':' leaves its book and all later ones without a name.
void ReadBookNames(const std::vector<std::string>& verses, std::vector<std::string>& names) {
    names.assign(BookCount, std::string());
    for (int book = 0; book < BookCount; ++book) {
        const std::string& line = NamingLine(verses, book);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return;
        const std::size_t blank = line.rfind(' ', colon);
        names[book] = blank == std::string::npos ? line : line.substr(0, blank);
    }
}

}  // namespace

ParallelBible::ParallelBible(std::string path, std::vector<std::string> verses, std::vector<std::string> bookNames)
    : path_(std::move(path)), verses_(std::move(verses)), bookNames_(std::move(bookNames)), loaded_(true) {}

bool ParallelBible::Load(const std::string& path) {
    Unload();
    if (path.starts_with(ParallelModulePrefix)) return LoadModule(path);
    path_ = path;
    if (IsFolder(path)) return false;
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return false;

    verses_.assign(VerseCount, std::string());
    ReadVerseLines(in, verses_);
    ReadBookNames(verses_, bookNames_);
    loaded_ = true;
    return true;
}

void ParallelBible::TakeLines(std::string path, std::vector<std::string> lines) {
    Unload();
    path_ = std::move(path);
    lines.resize(VerseCount);
    for (std::string& line : lines) {
        if (line.size() > MaxParallelLineLength) line.resize(MaxParallelLineLength);
    }
    verses_ = std::move(lines);
    ReadBookNames(verses_, bookNames_);
    loaded_ = true;
}

void ParallelBible::Unload() {
    path_.clear();
    loadError_.clear();
    loaded_ = false;
    std::vector<std::string>().swap(verses_);
    std::vector<std::string>().swap(bookNames_);
}

}  // namespace quillmere
