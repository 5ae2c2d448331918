// The installed modules, read through the field's module library.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <localemgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "modules/LibraryManager.h"
#include "modules/Modules.h"
#include "modules/VerseNumbering.h"

namespace quillmere {

namespace {

// Reads one key of the module's configuration. A key the module lacks gives "" instead of a null
// pointer, so callers can test the result with empty().
std::string ConfigValue(sword::SWModule& m, const char* key) {
    const char* v = m.getConfigEntry(key);
    return v ? v : "";
}

// Maps the library's type string to a kind by exact comparison. Any other type, or a module with
// no type, becomes Other, so only these three strings make a Bible, commentary or dictionary.
ModuleKind KindOf(sword::SWModule& m) {
    const std::string type = m.getType() ? m.getType() : "";
    if (type == "Biblical Texts") return ModuleKind::Bible;
    if (type == "Commentaries") return ModuleKind::Commentary;
    if (type == "Lexicons / Dictionaries") return ModuleKind::Dictionary;
    return ModuleKind::Other;
}

// Copies what the library knows of one module into plain data. Only Bibles and commentaries get a
// versification, and one whose configuration names none is given "KJV".
ModuleInfo InfoOf(ModuleManager& manager, sword::SWModule& m) {
    ModuleInfo info;
    info.name = m.getName();
    info.description = m.getDescription() ? m.getDescription() : "";
    info.kind = KindOf(m);
    info.language = m.getLanguage() ? m.getLanguage() : "";
    info.version = ConfigValue(m, "Version");
    info.licence = ConfigValue(m, "DistributionLicense");
    if (info.kind == ModuleKind::Bible || info.kind == ModuleKind::Commentary) {
        info.versification = ConfigValue(m, "Versification");
        if (info.versification.empty()) info.versification = "KJV";
    }
    info.folder = manager.DataFolderOf(info.name);
    const std::string user = UserModuleFolder();
    // This is a prefix test on the folder string. With a user folder "/home/a/.sword/", a module
    // found in "/home/a/.sword/modules/texts/" counts as the user's. The empty check matters
    // because every string starts with "", so without it every module would count when there is no
    // user folder.
    info.inUserFolder = !user.empty() && info.folder.starts_with(user);
    return info;
}

// Looks the module up in the shared manager, copying the view into a string so the library gets a
// terminated name. Gives null when no module has that name.
sword::SWModule* Module(std::string_view name) {
    return SharedModuleManager().getModule(std::string(name).c_str());
}

// The built-in verse a key of any versification falls on; -1 when none.
VerseIndex BuiltInVerse(const sword::VerseKey& key) {
    // Converts the key into the KJV numbering through the library's mapping. A key that does not
    // map leaves an error on the KJV key, and the function then answers -1.
    sword::VerseKey kjv = KjvKey();
    kjv.positionFrom(key);
    if (kjv.popError()) return -1;
    // The built-in book order is the Old Testament, then the New. Testament 1 book 1 becomes 0,
    // and testament 2 book 1 becomes OldTestamentBookCount.
    const int book = (kjv.getTestament() == 2 ? OldTestamentBookCount : 0) + kjv.getBook() - 1;
    return BuiltInVerseIndex(book, kjv.getChapter(), kjv.getVerse());
}

// The book names in a language, by the built-in book order; the English
// ones where the library has no translation.
std::vector<std::string> BookNamesIn(const std::string& language) {
    std::vector<std::string> names;
    sword::VerseKey key = KjvKey();
    key.setLocale(language.empty() ? "en" : language.c_str());
    // Places the key at 1:1 of each built-in book in turn, so that the book is set and the
    // locale's name for it can be read.
    for (int book = 0; book < BookCount; ++book) {
        key.setTestament(book < OldTestamentBookCount ? 1 : 2);
        key.setBook(static_cast<char>(book < OldTestamentBookCount ? book + 1 : book - OldTestamentBookCount + 1));
        key.setChapter(1);
        key.setVerse(1);
        std::string name = key.getBookName() ? key.getBookName() : "";
        // A name with a ':' would end where the verse numbers begin.
        if (name.empty() || name.find(':') != std::string::npos) name = std::string(BuiltInBookName(book));
        names.push_back(std::move(name));
    }
    return names;
}

// Positions key on built-in verse v through a KJV key. Intros are on so that chapter 0 or verse 0
// can reach a book's or a chapter's introduction. An override of -1 keeps the verse's own chapter
// or verse.
void SetBuiltInVerse(sword::VerseKey& key, VerseIndex v, int chapterOverride = -1, int verseOverride = -1) {
    const VerseNumber n = BuiltInVerseNumber(v);
    sword::VerseKey kjv = KjvKey();
    kjv.setIntros(true);
    kjv.setTestament(n.book < OldTestamentBookCount ? 1 : 2);
    kjv.setBook(static_cast<char>(n.book < OldTestamentBookCount ? n.book + 1 : n.book - OldTestamentBookCount + 1));
    kjv.setChapter(chapterOverride >= 0 ? chapterOverride : n.chapter);
    kjv.setVerse(verseOverride >= 0 ? verseOverride : n.verse);
    key.positionFrom(kjv);
}

}  // namespace

std::vector<ModuleInfo> InstalledModules() {
    ModuleManager& manager = SharedModuleManager();
    std::vector<ModuleInfo> modules;
    for (auto& [name, module] : manager.getModules()) {
        if (module) modules.push_back(InfoOf(manager, *module));
    }
    // Orders by the enum's order, Bible before Commentary before Dictionary before Other, and
    // within one kind by name.
    std::sort(modules.begin(), modules.end(), [](const ModuleInfo& a, const ModuleInfo& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.name < b.name;
    });
    return modules;
}

ModuleBibleText ReadBibleModule(std::string_view name) {
    ModuleBibleText result;
    sword::SWModule* m = Module(name);
    if (!m) {
        result.error = "No Bible module named \"" + std::string(name) + "\" is installed.";
        return result;
    }
    if (KindOf(*m) != ModuleKind::Bible) {
        result.error = "The module \"" + std::string(name) + "\" is no Bible.";
        return result;
    }
    const std::vector<std::string> books = BookNamesIn(m->getLanguage() ? m->getLanguage() : "");
    std::vector<std::string> texts(VerseCount);
    std::unique_ptr<sword::SWKey> owned(m->createKey());
    auto* key = dynamic_cast<sword::VerseKey*>(owned.get());
    if (!key) {
        result.error = "The module \"" + std::string(name) + "\" has no verse numbering.";
        return result;
    }
    // Intros are off so that the walk visits verses only, and no introduction is read as a verse.
    key->setIntros(false);
    std::size_t found = 0;
    // Walks every key of the module's own versification from the top. The loop ends when increment
    // leaves an error on the key after the last verse.
    for (key->setPosition(sword::TOP); !key->popError(); key->increment()) {
        m->setKey(*key);
        const std::string raw = m->getRawEntry();
        if (raw.empty()) continue;
        // Entries that are empty, have no built-in verse, or reduce to no plain text are dropped.
        // Two module verses that map onto one built-in verse are joined with a blank: "In the
        // beginning" and "God created" become "In the beginning God created".
        const VerseIndex v = BuiltInVerse(*key);
        if (v < 0) continue;
        const std::string text = PlainText(EntryPieces(raw, false));
        if (text.empty()) continue;
        std::string& verse = texts[v];
        if (!verse.empty()) verse += ' ';
        verse += text;
        ++found;
    }
    // found counts the entries kept. When it is zero, the result is an error with no lines.
    if (found == 0) {
        result.error = "The module \"" + std::string(name) + "\" holds no verses that can be read.";
        return result;
    }
    // Every built-in verse gets a line, even one the module lacks. For example, a lacking verse
    // becomes "Genesis 1:1" with no text after the numbers.
    result.lines.resize(VerseCount);
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        const VerseNumber n = BuiltInVerseNumber(v);
        std::string& line = result.lines[v];
        line = books[n.book] + ' ' + std::to_string(n.chapter) + ':' + std::to_string(n.verse);
        if (!texts[v].empty()) line += ' ' + texts[v];
    }
    return result;
}

CommentaryText ReadCommentary(std::string_view name, const std::vector<VerseIndex>& verses) {
    CommentaryText result;
    sword::SWModule* m = Module(name);
    if (!m) {
        result.error = "No commentary named \"" + std::string(name) + "\" is installed.";
        return result;
    }
    if (KindOf(*m) != ModuleKind::Commentary) {
        result.error = "The module \"" + std::string(name) + "\" is no commentary.";
        return result;
    }
    std::unique_ptr<sword::SWKey> owned(m->createKey());
    auto* key = dynamic_cast<sword::VerseKey*>(owned.get());
    if (!key) {
        result.error = "The commentary \"" + std::string(name) + "\" has no verse numbering.";
        return result;
    }
    // Intros are on so that SetBuiltInVerse can reach chapter 0 and verse 0, where the book and
    // chapter introductions are kept.
    key->setIntros(true);
    // An entry of markup alone (milestones, empty paragraphs) is none.
    auto entryAt = [&](VerseIndex v, int chapter, int verse) {
        SetBuiltInVerse(*key, v, chapter, verse);
        if (key->popError()) return std::string();
        m->setKey(*key);
        std::string raw = m->getRawEntry();
        if (PlainText(EntryPieces(raw, true)).empty()) raw.clear();
        return raw;
    };
    std::string previous;  // the raw text of the entry before, while it runs on
    for (VerseIndex v : verses) {
        // Indexes outside the built-in range are skipped; they are neither read nor listed as
        // missing.
        if (v < 0 || v >= VerseCount) continue;
        const VerseNumber n = BuiltInVerseNumber(v);
        // At a chapter's first verse, the introductions go before the verse's own entry. The
        // book's (chapter 0, verse 0) comes only in chapter 1, then the chapter's (verse 0).
        // Clearing previous keeps a verse entry from merging across a chapter boundary.
        if (n.verse == 1) {
            previous.clear();
            if (n.chapter == 1) {
                const std::string book = entryAt(v, 0, 0);
                if (!book.empty()) result.entries.push_back({v, v, 2, EntryPieces(book, true)});
            }
            const std::string chapter = entryAt(v, n.chapter, 0);
            if (!chapter.empty()) result.entries.push_back({v, v, 1, EntryPieces(chapter, true)});
        }
        const std::string raw = entryAt(v, -1, -1);
        if (raw.empty()) {
            // A verse with no entry is listed as missing. Clearing previous means a later verse
            // with the same text starts a new entry rather than extending an old one.
            result.missing.push_back(v);
            previous.clear();
            continue;
        }
        // Verses the library links to one entry show it once.
        if (raw == previous && !result.entries.empty() && result.entries.back().introduction == 0 &&
            result.entries.back().last == v - 1) {
            result.entries.back().last = v;
            continue;
        }
        previous = raw;
        result.entries.push_back({v, v, 0, EntryPieces(raw, true)});
    }
    return result;
}

namespace {

// Only a to z are changed; every other byte is left as it is. Comparisons through this ignore case
// for ASCII letters only.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

DictionaryEntry ReadDictionaryEntry(std::string_view name, std::string_view word) {
    DictionaryEntry result;
    sword::SWModule* m = Module(name);
    if (!m) {
        result.error = "No dictionary named \"" + std::string(name) + "\" is installed.";
        return result;
    }
    if (KindOf(*m) != ModuleKind::Dictionary) {
        result.error = "The module \"" + std::string(name) + "\" is no dictionary.";
        return result;
    }
    // An empty word gives an empty result with no error.
    if (word.empty()) return result;
    // A lexicon's key goes to the nearest entry at or after the text; the
    // entry is the word's only when its key is the word.
    std::unique_ptr<sword::SWKey> key(m->createKey());
    key->setText(std::string(word).c_str());
    m->setKey(*key);
    const std::string raw = m->getRawEntry();
    const char* found = m->getKeyText();
    // The raw entry is taken before the key text is read. When the key the module landed on
    // differs from the word, the result has no key, no pieces and no error, which is the answer
    // for "no entry". For example, "Grace" matches "GRACE", but landing on "GRACIOUS" does not.
    if (m->popError() || !found || UpperAscii(found) != UpperAscii(word)) return result;
    result.key = found;
    result.pieces = EntryPieces(raw, true);
    return result;
}

}  // namespace quillmere
