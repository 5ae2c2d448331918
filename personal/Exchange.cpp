/*
 * Writes a reader's bookmarks, notes, highlights and study notes as Markdown, CSV or the program's
 * own JSON, and reads that JSON back into records. Each writer escapes text for its format through
 * one small helper per format and names verses through the passage helpers. The JSON stores both
 * the reference text and numeric verse keys, so an import rebuilds each passage from the keys and
 * falls back to the text. ImportJson checks the format name and version, then reads each list in
 * turn and stops at the first bad item with a numbered reason.
 */
#include "personal/Exchange.h"

#include <cstdio>

#include "data/AsciiText.h"
#include "personal/JsonReader.h"
#include "personal/Passages.h"

namespace quillmere {

namespace {

// The JSON file's "format" value. ImportJson refuses any file whose format is different.
constexpr std::string_view JsonFormatName = "quillmere-personal-data";

std::string VerseWords(VerseIndex v) { return std::string(VerseTextOf(VerseTable[v])); }

// ---- Markdown ------------------------------------------------------------

// Text as it stands in Markdown: characters that would start formatting
// written with a backslash.
std::string MarkdownText(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Each of these characters gets a backslash before it, so "a*b" becomes "a\*b".
        if (std::string_view("\\`*_[]<>#|").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

void AppendQuotedPassage(std::string& out, const Passage& p) {
    for (VerseIndex v = p.first; v <= p.last; ++v) {
        out += "> ";
        // Verse numbers are written only for a passage of more than one verse; a single verse is
        // quoted bare.
        if (p.first != p.last) out += SplitVerseString(VerseTable[v]).verse, out += ' ';
        out += MarkdownText(VerseWords(v));
        out += "\n";
    }
}

// ---- CSV -----------------------------------------------------------------

std::string CsvField(std::string_view text) {
    // Fields without a comma, quote or line break are written as they are. Other fields are quoted
    // with each quote doubled, so say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// ---- JSON ----------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (b < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", b);
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::string TextField(const JsonValue& o, const std::string& name) {
    const JsonValue* v = o.Field(name);
    // A missing field, or a field of another kind, reads as empty.
    return v && v->kind == JsonValue::String ? v->text : std::string();
}

std::int64_t NumberField(const JsonValue& o, const std::string& name) {
    const JsonValue* v = o.Field(name);
    // A missing field, or a field of another kind, reads as 0.
    return v && v->kind == JsonValue::Number ? v->number : 0;
}

// The passage of a record: the stored verse keys, or the reference text
// when they are missing (a file written by hand).
std::optional<Passage> PassageField(const JsonValue& o, const char* firstName, const char* lastName,
                                    const char* textName) {
    const auto first = VerseOfKey(NumberField(o, firstName));
    const auto last = VerseOfKey(NumberField(o, lastName));
    // The keys are used only when both name verses and are in order; otherwise the reference text
    // is parsed.
    if (first && last && *first <= *last) return Passage{*first, *last};
    return PassageOfReference(TextField(o, textName));
}

const JsonValue* ListField(const JsonValue& root, const char* name, std::string& error) {
    const JsonValue* list = root.Field(name);
    // A missing list is no error. It leaves error untouched, and the import simply has none of
    // those records.
    if (!list) return nullptr;
    if (list->kind != JsonValue::Array) {
        // The error is only recorded here. The caller gets null and skips the list, and ImportJson
        // then fails at its final check.
        error = std::string("\"") + name + "\" is not a list";
        return nullptr;
    }
    return list;
}

}  // namespace

std::optional<ExchangeFormat> ExchangeFormatOf(std::string_view fileName) {
    const std::string lower = AsciiLower(fileName);
    // The name is lowered first, so "Notes.MD" counts as Markdown.
    if (lower.ends_with(".md") || lower.ends_with(".markdown")) return ExchangeFormat::Markdown;
    if (lower.ends_with(".csv")) return ExchangeFormat::Csv;
    if (lower.ends_with(".json")) return ExchangeFormat::Json;
    return std::nullopt;
}

std::string ExportMarkdown(const PersonalData& data) {
    std::string out = "# Bookmarks, notes and highlights\n";
    if (!data.bookmarks.empty()) {
        out += "\n## Bookmarks\n";
        // Starts as a value unlike any expected folder name, so the first bookmark always opens a
        // heading, even when its folder is empty.
        std::string folder = "\x01";
        for (const Bookmark& b : data.bookmarks) {
            // Bookmarks share a heading only while the same folder comes one after another. A
            // folder met again later gets a second heading.
            if (b.folder != folder) {
                folder = b.folder;
                out += "\n### " + (folder.empty() ? std::string("(no folder)") : MarkdownText(folder)) + "\n\n";
            }
            out += "- **" + PassageText(b.passage) + "**";
            if (!b.label.empty()) out += ": " + MarkdownText(b.label);
            out += "\n";
        }
    }
    if (!data.notes.empty()) {
        out += "\n## Notes\n";
        for (const Note& n : data.notes) {
            out += "\n### " + PassageText(n.passage) + "\n\n";
            AppendQuotedPassage(out, n.passage);
            out += "\n";
            // Each line of the note a line of its own.
            std::size_t start = 0;
            // With <=, an empty note still writes one empty line, and a note ending in a newline
            // writes a final empty line. The two trailing spaces make each line a hard break in
            // Markdown.
            while (start <= n.text.size()) {
                std::size_t end = n.text.find('\n', start);
                if (end == std::string::npos) end = n.text.size();
                out += MarkdownText(std::string_view(n.text).substr(start, end - start));
                out += "  \n";
                start = end + 1;
            }
        }
    }
    if (!data.highlights.empty()) {
        out += "\n## Highlights\n\n";
        for (const Highlight& h : data.highlights) {
            out += "- **" + VerseText(h.verse) + "** (" + MarkdownText(h.colour) + "): " + MarkdownText(VerseWords(h.verse)) +
                   "\n";
        }
    }
    return out;
}

std::string ExportCsv(const PersonalData& data) {
    // Every row has these eight fields. Columns that do not apply to a kind are left empty.
    std::string out = "kind,reference,folder,label,colour,text,created,modified\r\n";
    for (const Bookmark& b : data.bookmarks) {
        // Bookmarks have no modified time, so their last field is empty.
        out += "bookmark," + CsvField(PassageText(b.passage)) + "," + CsvField(b.folder) + "," + CsvField(b.label) +
               ",,," + std::to_string(b.created) + ",\r\n";
    }
    for (const Note& n : data.notes) {
        out += "note," + CsvField(PassageText(n.passage)) + ",,,," + CsvField(n.text) + "," + std::to_string(n.created) +
               "," + std::to_string(n.modified) + "\r\n";
    }
    for (const Highlight& h : data.highlights) {
        // Highlights carry no times, so the last three fields are empty.
        out += "highlight," + CsvField(VerseText(h.verse)) + ",,," + CsvField(h.colour) + ",,,\r\n";
    }
    return out;
}

// ,\n  "name": [ then each item on a line of its own, then ]
template <typename Item, typename Write>
void AppendJsonList(std::string& out, const char* name, const std::vector<Item>& items, Write write) {
    // Opens with a comma because each list always follows the format and version fields.
    out += ",\n  \"";
    out += name;
    out += "\": [";
    const char* separator = "\n    ";
    for (const Item& item : items) {
        out += separator;
        write(item);
        separator = ",\n    ";
    }
    // An empty list stays on one line as [].
    out += items.empty() ? "]" : "\n  ]";
}

// {"passage": "...", "first": KEY, "last": KEY, "<field>": "<text>"
void AppendJsonPassage(std::string& out, const Passage& p, const char* field, const std::string& text) {
    out += "{\"passage\": ";
    AppendJsonString(out, PassageText(p));
    // The verse keys are written next to the reference text, so an import does not depend on
    // parsing that text again.
    out += ", \"first\": " + std::to_string(VerseKeyOf(p.first)) + ", \"last\": " + std::to_string(VerseKeyOf(p.last)) +
           ", \"" + field + "\": ";
    AppendJsonString(out, text);
}

std::string ExportJson(const PersonalData& data) {
    std::string out = "{\n  \"format\": ";
    AppendJsonString(out, JsonFormatName);
    // ImportJson accepts only version 1.
    out += ",\n  \"version\": 1";
    // Each item writer closes the object that AppendJsonPassage opens.
    AppendJsonList(out, "bookmarks", data.bookmarks, [&out](const Bookmark& b) {
        AppendJsonPassage(out, b.passage, "label", b.label);
        out += ", \"folder\": ";
        AppendJsonString(out, b.folder);
        out += ", \"created\": " + std::to_string(b.created) + "}";
    });
    AppendJsonList(out, "notes", data.notes, [&out](const Note& n) {
        AppendJsonPassage(out, n.passage, "text", n.text);
        out += ", \"created\": " + std::to_string(n.created) + ", \"modified\": " + std::to_string(n.modified) + "}";
    });
    AppendJsonList(out, "highlights", data.highlights, [&out](const Highlight& h) {
        out += "{\"verse\": ";
        AppendJsonString(out, VerseText(h.verse));
        out += ", \"key\": " + std::to_string(VerseKeyOf(h.verse)) + ", \"colour\": ";
        AppendJsonString(out, h.colour);
        out += "}";
    });
    // Only when there are any: an export without study notes stays as
    // it was before the journal.
    if (!data.studyNotes.empty()) {
        AppendJsonList(out, "studyNotes", data.studyNotes, [&out](const StudyNote& n) {
            out += "{\"uid\": ";
            AppendJsonString(out, n.uid);
            out += ", \"title\": ";
            AppendJsonString(out, n.title);
            out += ", \"text\": ";
            AppendJsonString(out, n.text);
            out += ", \"created\": " + std::to_string(n.created) + ", \"modified\": " + std::to_string(n.modified) + "}";
        });
    }
    out += "\n}\n";
    return out;
}

std::string ExportText(const PersonalData& data, ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Markdown: return ExportMarkdown(data);
        case ExchangeFormat::Csv: return ExportCsv(data);
        // Json falls out of the switch to the final return, which also covers any other value.
        case ExchangeFormat::Json: break;
    }
    return ExportJson(data);
}

std::optional<PersonalData> ImportJson(std::string_view json, std::string& error) {
    JsonValue root;
    if (!ReadJson(json, root, error)) return std::nullopt;
    if (root.kind != JsonValue::Object || TextField(root, "format") != JsonFormatName) {
        error = "this is not a file of bookmarks, notes and highlights exported by the program";
        return std::nullopt;
    }
    // A missing version reads as 0, so it is refused with the same message as a newer one.
    if (NumberField(root, "version") != 1) {
        error = "the file was written by a newer version of the program";
        return std::nullopt;
    }
    PersonalData data;
    if (const JsonValue* list = ListField(root, "bookmarks", error)) {
        for (const JsonValue& item : list->items) {
            const auto passage = PassageField(item, "first", "last", "passage");
            if (item.kind != JsonValue::Object || !passage) {
                // The count is one-based: a failing third bookmark reports "bookmark 3".
                error = "bookmark " + std::to_string(data.bookmarks.size() + 1) + " names no verse";
                return std::nullopt;
            }
            data.bookmarks.push_back(
                {0, *passage, TextField(item, "label"), TextField(item, "folder"), NumberField(item, "created")});
        }
    }
    if (const JsonValue* list = ListField(root, "notes", error)) {
        for (const JsonValue& item : list->items) {
            const auto passage = PassageField(item, "first", "last", "passage");
            if (item.kind != JsonValue::Object || !passage) {
                error = "note " + std::to_string(data.notes.size() + 1) + " names no verse";
                return std::nullopt;
            }
            data.notes.push_back({0, *passage, TextField(item, "text"), NumberField(item, "created"),
                                  NumberField(item, "modified")});
        }
    }
    if (const JsonValue* list = ListField(root, "highlights", error)) {
        for (const JsonValue& item : list->items) {
            // A highlight names one verse by "key", passed as both first and last. If only its
            // "verse" text is usable and that text names a range, each verse of the range gets a
            // highlight of that colour.
            const auto passage = PassageField(item, "key", "key", "verse");
            const std::string colour = TextField(item, "colour");
            if (item.kind != JsonValue::Object || !passage || colour.empty()) {
                error = "highlight " + std::to_string(data.highlights.size() + 1) + " names no verse or no colour";
                return std::nullopt;
            }
            for (VerseIndex v = passage->first; v <= passage->last; ++v) data.highlights.push_back({v, colour});
        }
    }
    if (const JsonValue* list = ListField(root, "studyNotes", error)) {
        for (const JsonValue& item : list->items) {
            // A text or title field of any kind is enough. A field that is not a string still
            // passes and reads as empty.
            if (item.kind != JsonValue::Object || (!item.Field("text") && !item.Field("title"))) {
                error = "study note " + std::to_string(data.studyNotes.size() + 1) + " has no title and no text";
                return std::nullopt;
            }
            data.studyNotes.push_back({0, TextField(item, "uid"), TextField(item, "title"), TextField(item, "text"),
                                       NumberField(item, "created"), NumberField(item, "modified")});
        }
    }
    // Catches a list field that was not a list: ListField set error, but its loop above was
    // skipped.
    if (!error.empty()) return std::nullopt;
    return data;
}

}  // namespace quillmere
