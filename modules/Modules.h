// The modules of the field's module library (Bibles, commentaries,
// dictionaries) as plain data: which are installed, a Bible's verses in the
// built-in verse order, a commentary's entries for a verse. Only this
// folder's library files speak to the library itself; without it (a build
// with QUILLMERE_WITH_MODULES off) every call answers that modules are not
// available, and the program behaves as without installed modules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"

namespace quillmere {

enum class ModuleKind { Bible, Commentary, Dictionary, Other };

struct ModuleInfo {
    std::string name;         // the module's own name, as the library knows it
    std::string description;  // one line
    ModuleKind kind = ModuleKind::Other;
    std::string language;     // the language code, "es", "en"
    std::string version;
    std::string licence;
    std::string versification;  // Bibles and commentaries: "KJV", "NRSVA"
    std::string folder;         // the module folder it was found in
    bool inUserFolder = false;  // installed by the user, removable
};

// True when modules can be read: the build reads them, and the plugin that
// holds the module library (and the library itself) could be loaded. The
// first call loads them.
bool ModulesAvailable();
// Without loading anything: true when the build reads modules and the
// plugin is installed (whether the library it needs loads is not known
// before it is loaded).
bool ModulesMayBeAvailable();
// Why modules cannot be read, in one sentence for the user ("" when they
// can): a build without them, a missing plugin, a library that would not
// load. Loads them, as ModulesAvailable does.
std::string ModulesUnavailableReason();

// The module folders read, in order: $SWORD_PATH when it is set (else the
// system's module folder: /usr/share/sword/; on Windows the library's
// folder for all users, %ALLUSERSPROFILE%\Application Data\sword\), then
// the user's own (on Windows after %APPDATA%\.sword\, which the library
// reads too). Tests hide the system's modules by setting $SWORD_PATH and
// the user's folder.
std::vector<std::string> ModuleFolders();
// The user's module folder, where modules are installed: $HOME/.sword/; on
// Windows %APPDATA%\Sword\. "" when there is no such folder.
std::string UserModuleFolder();

// Forgets what was read of the module folders: the next call reads them
// again (after an install, or when the folders have changed).
void ReloadModules();

// Every installed module, sorted by kind and then by name, as the library
// opens them.
std::vector<ModuleInfo> InstalledModules();

// The modules as their configuration files in the module folders describe
// them, sorted as InstalledModules, read without opening the library (a
// few small files, or the program's cache of them while the folders have
// not changed; read once until ReloadModules).
std::vector<ModuleInfo> ConfiguredModules();
void ForgetConfiguredModules();
// The program's cache of what it read of modules: $XDG_CACHE_HOME/quillmere/modules/,
// else $HOME/.cache/quillmere/modules/; "" without either. On Windows
// %LOCALAPPDATA%\Quillmere\cache\modules\.
std::string ModuleCacheFolder();
// A module by name, from the configuration files.
std::optional<ModuleInfo> FindModule(std::string_view name);
// The default commentary, from the configuration files: Matthew Henry's
// concise one when installed, else the first commentary by name; "" when
// none is installed.
std::string DefaultCommentary();

// A Bible module read into the built-in verse order: VerseCount lines
// "Book c:v text" (the book named in the module's language, the text
// reduced to plain text), mapped from the module's versification to the
// built-in one by the library's mapping; verses it lacks are "". Module
// verses that fall on one built-in verse are joined.
struct ModuleBibleText {
    std::vector<std::string> lines;
    std::string error;  // set, and lines empty, when it cannot be read
};
ModuleBibleText ReadBibleModule(std::string_view name);

// A piece of a commentary entry: plain text, or a mark the page turns
// into its own markup.
struct EntryPiece {
    enum class Kind { Text, Break, Paragraph, BoldOpen, BoldClose, ItalicOpen, ItalicClose, Reference };
    Kind kind = Kind::Text;
    std::string text;    // Text and Reference: the words shown (no markup, not escaped)
    std::string target;  // Reference: the passage as a query, "Genesis 1:1-3"
};

// One entry of a commentary: the built-in verses it stands at (an entry the
// library links to several verses is one entry for all of them).
struct CommentaryEntry {
    VerseIndex first = 0;
    VerseIndex last = 0;
    // 0 for a verse's entry; 1 for the chapter's introduction, 2 for the
    // book's: they stand before the chapter's first verse.
    int introduction = 0;
    std::vector<EntryPiece> pieces;
};

struct CommentaryText {
    std::string error;  // no such commentary, or it cannot be read
    std::vector<CommentaryEntry> entries;
    // The verses asked for that the commentary has nothing at.
    std::vector<VerseIndex> missing;
};
// The entries of the commentary for the verses (ascending built-in
// indexes, one chapter or several), with the introductions of the chapters
// and books whose first verse is among them.
CommentaryText ReadCommentary(std::string_view name, const std::vector<VerseIndex>& verses);

// A dictionary module's entry for a word: the module's key as it holds it
// ("GRACE") and the entry as pieces; no pieces when the module has no
// entry of that key (compared without case).
struct DictionaryEntry {
    std::string error;  // no such dictionary, or it cannot be read
    std::string key;
    std::vector<EntryPiece> pieces;
};
DictionaryEntry ReadDictionaryEntry(std::string_view name, std::string_view word);

// The markup of an entry (OSIS, ThML or GBF, as the module's entries hold
// it) as pieces; verse text is the Text pieces joined. Notes are left out;
// titles are left out unless keepTitles (then they are bold lines).
std::vector<EntryPiece> EntryPieces(std::string_view markup, bool keepTitles);
// The Text pieces joined, white space runs made one blank, trimmed.
std::string PlainText(const std::vector<EntryPiece>& pieces);

}  // namespace quillmere
