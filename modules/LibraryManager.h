// The library's module manager over the program's module folders, kept
// for the life of the program and opened again after an install or a
// removal. Only the library files of this folder include this header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <swconfig.h>
#include <swmgr.h>
#include <versekey.h>

namespace quillmere {

// A manager that also reads modules whose configuration names the wrong
// index driver: Debian's Matthew Henry module says zCom4 (12-byte index
// entries) while its index holds 10-byte zCom entries, so every entry read
// lands about a fifth further on ("Verses 3-5" at Genesis 1:2, John's
// introduction under Luke 14) and the library reports "Error reading
// ulCompOffset" for the blocks past the end. The index sizes tell which
// driver wrote them.
class ModuleManager : public sword::SWMgr {
public:
    // The modules of each folder holding a mods.d, and of no other place:
    // the manager starts from an empty configuration of its own (given
    // none, it would look in the library's own places).
    explicit ModuleManager(const std::vector<std::string>& folders);
    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

    // The folder a module's data lies in, by module name.
    std::string DataFolderOf(const std::string& name) const;

protected:
    sword::SWModule* createModule(const char* name, const char* driver, sword::ConfigEntMap& section) override;
};

// The program's manager over ModuleFolders(), made on first use.
ModuleManager& SharedModuleManager();

// Sets the library's locale manager, once, to one that reads the book names
// of a language that come with the library when a key first asks for them. Called before anything of the library
// makes a key: the library keeps the last locale a key used, and a manager
// replaced after that would leave it pointing into the deleted one.
void UseLibraryLocales();

// A key of the built-in (KJV) versification, without introductions.
sword::VerseKey KjvKey();

}  // namespace quillmere
