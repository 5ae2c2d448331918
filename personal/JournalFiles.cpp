/*
 * Turns a study note into a Markdown file with a short front matter block of title, uid and times,
 * reads such a file back, and derives a note's title and file name. StudyNoteFileText and
 * StudyNoteOfFileText form a pair: times go out as UTC text through UtcTime and come back through
 * TimeOfUtc, and the title is quoted by Value and unquoted by Unquoted. A file whose front matter
 * is not closed is read entirely as text. Its title is then taken from its first heading or first
 * line by MarkdownTitle.
 */
#include "personal/JournalFiles.h"

#include <chrono>
#include <cstdio>

#include "data/AsciiText.h"
#include "personal/LocalDates.h"

namespace quillmere {

namespace {

// Seconds since 1970 as "2026-12-17T10:00:00Z" (UTC), and back.
std::string UtcTime(std::int64_t seconds) {
    // Flooring to days rounds toward earlier times, so a negative count still gets a time of day
    // from 0 to 86399.
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    // For example, 90061 seconds is day 1 with 3661 left, written as 01:01:01.
    const std::int64_t inDay = seconds - std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
    char text[40];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", IsoDate(day).c_str(), static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return text;
}

std::int64_t TimeOfUtc(std::string_view text) {
    if (text.size() < 10) return 0;
    const auto day = ParseIsoDate(text.substr(0, 10));
    if (!day) return 0;
    std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(day->time_since_epoch()).count();
    int h = 0, m = 0, s = 0;
    // The time part is optional. A missing, malformed or out-of-range time leaves the date at
    // midnight; 60 is allowed for seconds as a leap second.
    if (text.size() >= 19 && std::sscanf(std::string(text.substr(11, 8)).c_str(), "%2d:%2d:%2d", &h, &m, &s) == 3 &&
        h < 24 && m < 60 && s < 61)
        seconds += h * 3600 + m * 60 + s;
    return seconds;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A front matter value on one line, in double quotes when it needs them.
std::string Value(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Line breaks become spaces so the value stays on one front matter line.
        if (c == '\n' || c == '\r') c = ' ';
        out += c;
    }
    return out + "\"";
}

std::string Unquoted(std::string_view v) {
    v = Trim(v);
    // A value without surrounding quotes is kept as it is, only trimmed.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::string(v);
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // A backslash is dropped and the character after it kept, so \" gives ". A backslash just
        // before the closing quote is kept.
        if (v[i] == '\\' && i + 2 < v.size()) ++i;
        out += v[i];
    }
    return out;
}

}  // namespace

std::string MarkdownTitle(std::string_view markdown) {
    std::string_view firstLine;
    std::size_t start = 0;
    while (start < markdown.size()) {
        std::size_t end = markdown.find('\n', start);
        if (end == std::string_view::npos) end = markdown.size();
        std::string_view line = markdown.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        std::size_t lead = 0;
        while (lead < line.size() && lead < 3 && line[lead] == ' ') ++lead;
        line.remove_prefix(lead);
        if (line.empty()) continue;
        if (firstLine.empty()) firstLine = line;
        std::size_t hashes = 0;
        while (hashes < line.size() && line[hashes] == '#') ++hashes;
        // One to six hashes, then a space or the end of the line, so "#tag" is no heading.
        if (hashes >= 1 && hashes <= 6 && (hashes == line.size() || line[hashes] == ' ')) {
            std::string_view title = line.substr(hashes);
            while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
            while (!title.empty() && (title.back() == '#' || title.back() == ' ')) title.remove_suffix(1);
            if (!title.empty()) return std::string(title.substr(0, 200));
        }
    }
    // With no heading that has text, the title is the first non-blank line, cut to 200 bytes. It
    // is empty when every line is blank.
    return std::string(firstLine.substr(0, 200));
}

std::string StudyNoteFileText(const StudyNote& note) {
    std::string out = "---\ntitle: " + Value(note.title) + "\n";
    if (!note.uid.empty()) out += "uid: " + note.uid + "\n";
    out += "created: " + UtcTime(note.created) + "\nmodified: " + UtcTime(note.modified) + "\n---\n\n";
    out += note.text;
    if (!note.text.empty() && note.text.back() != '\n') out += '\n';
    return out;
}

StudyNote StudyNoteOfFileText(std::string_view text) {
    StudyNote note;
    // A UTF-8 byte order mark is skipped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool titled = false;
    if (text.starts_with("---\n") || text.starts_with("---\r\n")) {
        std::size_t at = text.find('\n') + 1;
        bool closed = false;
        StudyNote front;
        while (at < text.size() && !closed) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = Trim(text.substr(at, end - at));
            at = end + 1;
            if (line == "---") {
                closed = true;
                break;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string key = AsciiLower(Trim(line.substr(0, colon)));
            const std::string_view value = line.substr(colon + 1);
            if (key == "title") {
                front.title = Unquoted(value);
                titled = true;
            } else if (key == "uid") {
                front.uid = Unquoted(value);
            } else if (key == "created") {
                front.created = TimeOfUtc(Trim(value));
            } else if (key == "modified") {
                front.modified = TimeOfUtc(Trim(value));
            }
        }
        // Without its closing line it is no front matter: all of it is text.
        if (closed) {
            note = std::move(front);
            // min guards against at being past the end, which happens when the closing line is the
            // last one and has no newline.
            text.remove_prefix(std::min(at, text.size()));
            while (text.starts_with("\n") || text.starts_with("\r\n")) text.remove_prefix(text.front() == '\r' ? 2 : 1);
        } else {
            // A title read from unclosed front matter is dropped along with the rest of it.
            titled = false;
        }
    }
    note.text = std::string(text);
    if (!titled) note.title = MarkdownTitle(note.text);
    // The uid is cut to 64 bytes.
    if (note.uid.size() > 64) note.uid.resize(64);
    return note;
}

std::string StudyNoteFileName(const StudyNote& note) {
    // For example, the title "Grace & Peace!" with id 7 gives the date, then "-grace-peace-7.md".
    // Runs of other characters collapse into one hyphen.
    std::string name = IsoDate(LocalDateOf(note.created)) + "-";
    for (char c : note.title) {
        const char lower = AsciiLowerChar(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) name += lower;
        else if (name.back() != '-') name += '-';
        // Stops once the name is longer than 60 characters, so long titles are cut.
        if (name.size() > 60) break;
    }
    while (name.back() == '-') name.pop_back();
    return name + "-" + std::to_string(note.id) + ".md";
}

}  // namespace quillmere
