// The plugin that holds the field's module library: a shared library of our
// own, linked against the library and loaded by the program the first time
// a page or an action uses a module, so that no other page pays for the
// library and everything it links. The program and the plugin are built
// together from these sources; the plugin exports one function, which
// checks that both were made from the same declarations and hands over the
// calls below.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/ModuleInstaller.h"
#include "modules/Modules.h"
#include "modules/VerseNumbering.h"

namespace quillmere {

// What the program lends the plugin: the built-in verse numbering, whose
// tables (the whole text) stay in the program.
struct ModulesPluginHost {
    VerseIndex (*builtInVerseIndex)(int book, int chapter, int verse);
    VerseNumber (*builtInVerseNumber)(VerseIndex v);
    std::string_view (*builtInBookName)(int book);
};

// The plugin's side of Modules.h and ModuleInstaller.h. None of them lets
// an exception out: a failure inside the library comes back as the
// result's message.
struct ModulesPluginCalls {
    std::vector<ModuleInfo> (*installedModules)();
    void (*reloadModules)();
    ModuleBibleText (*readBibleModule)(std::string_view name);
    CommentaryText (*readCommentary)(std::string_view name, const std::vector<VerseIndex>& verses);
    DictionaryEntry (*readDictionaryEntry)(std::string_view name, std::string_view word);
    std::vector<Repository> (*repositories)();
    InstallError (*addRepository)(std::string_view name, std::string_view address);
    InstallError (*refreshRepository)(std::string_view repository, const InstallProgress& progress,
                                      const std::atomic<bool>& cancel);
    std::vector<ModuleInfo> (*repositoryModules)(std::string_view repository);
    InstallError (*installModule)(std::string_view repository, std::string_view module,
                                  const InstallProgress& progress, const std::atomic<bool>& cancel);
    InstallError (*removeModule)(std::string_view module);
};

// The plugin's file name, and where it is looked for: beside the program
// (the build folder, the portable layout, the Windows installation) and in
// lib/quillmere/plugins/ beside the folder the program is installed in
// (/usr/bin -> /usr/lib/quillmere/plugins/).
#ifdef _WIN32
inline constexpr std::string_view ModulesPluginFile = "quillmere-modules.dll";
#else
inline constexpr std::string_view ModulesPluginFile = "quillmere-modules.so";
#endif
inline constexpr std::string_view ModulesPluginInstallFolder = "../lib/quillmere/plugins/";

// The exported function: given the program's version of the declarations
// and its host calls, the plugin's calls; null when the two do not match.
inline constexpr const char* ModulesPluginEntryName = "quillmere_modules_plugin";
// Raised whenever the calls above or the types they carry change.
inline constexpr int ModulesPluginInterface = 2;
// The sizes of what crosses between the two, as a second check that both
// sides were compiled from the same declarations.
inline constexpr std::size_t ModulesPluginLayout = sizeof(ModulesPluginHost) + sizeof(ModulesPluginCalls) * 3 +
                                                   sizeof(ModuleInfo) * 5 + sizeof(ModuleBibleText) * 7 +
                                                   sizeof(CommentaryText) * 11 + sizeof(CommentaryEntry) * 13 +
                                                   sizeof(EntryPiece) * 17 + sizeof(Repository) * 19 +
                                                   sizeof(DictionaryEntry) * 23;
using ModulesPluginEntry = const ModulesPluginCalls* (*)(int interface, std::size_t layout,
                                                        const ModulesPluginHost* host);

}  // namespace quillmere
