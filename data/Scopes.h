// The twelve search scopes ("scope:ot", "scope:gospels", ...): their codes,
// the names a user may type, their books and verse ranges.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/VerseStore.h"

namespace quillmere {

inline constexpr int ScopeCount = 12;
inline constexpr int ScopeAliasCount = 36;

struct ScopeAlias {
    std::string_view name;
    std::string_view code;
};
extern const ScopeAlias ScopeAliasTable[ScopeAliasCount];

struct ScopeDefinition {
    std::string_view code;
    std::string_view bookList;  // ",Genesis,Exodus,...,"
    VerseRange range;
};
extern const ScopeDefinition ScopeTable[ScopeCount];

// Book list of a scope code; empty for anything that is not one of the codes.
std::string_view ScopeBookList(std::string_view code);
// Verse range of a scope code; nothing for any other text.
std::optional<VerseRange> ScopeVerseRange(std::string_view code);
// Scope code for a typed name, or the name itself (one final '.' removed).
std::string CanonicalScope(std::string_view name);
bool IsScopeName(std::string_view name);

}  // namespace quillmere
