/*
 * Holds the twelve scope definitions and the names that lead to them. A name is resolved by
 * lower-casing it and matching it first against each alias name, then against each code.
 * CanonicalScope and IsScopeName drop one final dot first, so "n.t." and "N.T" both reach NT;
 * ScopeBookList and ScopeVerseRange accept only the exact stored code.
 */
#include "data/Scopes.h"

#include "data/AsciiText.h"

namespace quillmere {

// Names are compared after lower-casing both sides, so "Old Testament" matches; several names lead
// to one code, and the first match in table order is used.
constinit const ScopeAlias ScopeAliasTable[ScopeAliasCount] = {
    {"ot", "OT"},
    {"o.t", "OT"},
    {"old testament", "OT"},
    {"law", "LAW"},
    {"pentateuch", "LAW"},
    {"history", "HISTORY"},
    {"wisdom", "WISDOM"},
    {"prophet", "PROPHETS"},
    {"prophets", "PROPHETS"},
    {"majorprophet", "MAJORPROPHET"},
    {"majorprophets", "MAJORPROPHET"},
    {"major prophet", "MAJORPROPHET"},
    {"major prophets", "MAJORPROPHET"},
    {"major", "MAJORPROPHET"},
    {"minorprophet", "MINORPROPHET"},
    {"minorprophets", "MINORPROPHET"},
    {"minor prophet", "MINORPROPHET"},
    {"minor prophets", "MINORPROPHET"},
    {"minor", "MINORPROPHET"},
    {"nt", "NT"},
    {"n.t", "NT"},
    {"new testament", "NT"},
    {"gospel", "GOSPELS"},
    {"gospels", "GOSPELS"},
    {"epistle", "EPISTLES"},
    {"epistles", "EPISTLES"},
    {"paul", "PAUL"},
    {"paulsepistle", "PAUL"},
    {"paulsepistles", "PAUL"},
    {"pauls epistle", "PAUL"},
    {"pauls epistles", "PAUL"},
    {"generalepistle", "GENERALEPISTLES"},
    {"generalepistles", "GENERALEPISTLES"},
    {"general epistle", "GENERALEPISTLES"},
    {"general epistles", "GENERALEPISTLES"},
    {"general", "GENERALEPISTLES"},
};

// Each book list begins and ends with a comma, so searching it for ",John," finds John and not the
// ",1 John," entry. Ranges are half-open verse indexes; EPISTLES leaves out Acts, so it starts at
// 27931 instead of at GOSPELS' end of 26924.
constinit const ScopeDefinition ScopeTable[ScopeCount] = {
    {"OT",
     ",Genesis,Exodus,Leviticus,Numbers,Deuteronomy,Joshua,Judges,Ruth,1 Samuel,2 Samuel,1 Kings,2 Kings,"
     "1 Chronicles,2 Chronicles,Ezra,Nehemiah,Esther,Job,Psalms,Proverbs,Ecclesiastes,Song of Solomon,"
     "Isaiah,Jeremiah,Lamentations,Ezekiel,Daniel,Hosea,Joel,Amos,Obadiah,Jonah,Micah,Nahum,Habakkuk,"
     "Zephaniah,Haggai,Zechariah,Malachi,",
     {0, 23145}},
    {"LAW", ",Genesis,Exodus,Leviticus,Numbers,Deuteronomy,", {0, 5852}},
    {"HISTORY",
     ",Joshua,Judges,Ruth,1 Samuel,2 Samuel,1 Kings,2 Kings,1 Chronicles,2 Chronicles,Ezra,Nehemiah,Esther,",
     {5852, 12870}},
    {"WISDOM", ",Job,Psalms,Proverbs,Ecclesiastes,Song of Solomon,", {12870, 17655}},
    {"PROPHETS",
     ",Isaiah,Jeremiah,Lamentations,Ezekiel,Daniel,Hosea,Joel,Amos,Obadiah,Jonah,Micah,Nahum,Habakkuk,"
     "Zephaniah,Haggai,Zechariah,Malachi,",
     {17655, 23145}},
    {"MAJORPROPHET", ",Isaiah,Jeremiah,Lamentations,Ezekiel,Daniel,", {17655, 22095}},
    {"MINORPROPHET",
     ",Hosea,Joel,Amos,Obadiah,Jonah,Micah,Nahum,Habakkuk,Zephaniah,Haggai,Zechariah,Malachi,",
     {22095, 23145}},
    {"NT",
     ",Matthew,Mark,Luke,John,Acts,Romans,1 Corinthians,2 Corinthians,Galatians,Ephesians,Philippians,"
     "Colossians,1 Thessalonians,2 Thessalonians,1 Timothy,2 Timothy,Titus,Philemon,Hebrews,James,"
     "1 Peter,2 Peter,1 John,2 John,3 John,Jude,Revelation,",
     {23145, 31102}},
    {"GOSPELS", ",Matthew,Mark,Luke,John,", {23145, 26924}},
    {"EPISTLES",
     ",Romans,1 Corinthians,2 Corinthians,Galatians,Ephesians,Philippians,Colossians,1 Thessalonians,"
     "2 Thessalonians,1 Timothy,2 Timothy,Titus,Philemon,Hebrews,James,1 Peter,2 Peter,1 John,2 John,"
     "3 John,Jude,",
     {27931, 30698}},
    {"PAUL",
     ",Romans,1 Corinthians,2 Corinthians,Galatians,Ephesians,Philippians,Colossians,1 Thessalonians,"
     "2 Thessalonians,1 Timothy,2 Timothy,Titus,Philemon,",
     {27931, 29964}},
    {"GENERALEPISTLES", ",Hebrews,James,1 Peter,2 Peter,1 John,2 John,3 John,Jude,", {29964, 30698}},
};

namespace {

// The comparison is exact and case-sensitive, so "OT" finds a definition and "ot" gives null.
const ScopeDefinition* FindScope(std::string_view code) {
    for (const auto& s : ScopeTable) {
        if (s.code == code) return &s;
    }
    return nullptr;
}

// The scope code a name stands for (after one final '.' is dropped), if any.
const std::string_view* LookUpScope(std::string_view name) {
    // The returned pointer refers to the code inside the static alias table, never to the typed
    // name.
    const std::string key = AsciiLower(name);
    for (const auto& alias : ScopeAliasTable) {
        if (AsciiLower(alias.name) == key) return &alias.code;
    }
    for (const auto& alias : ScopeAliasTable) {
        if (AsciiLower(alias.code) == key) return &alias.code;
    }
    return nullptr;
}

std::string_view DropFinalDot(std::string_view name) {
    // Only one dot is removed: "o.t.." becomes "o.t.", which matches nothing.
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return name;
}

}  // namespace

std::string_view ScopeBookList(std::string_view code) {
    const ScopeDefinition* s = FindScope(code);
    return s ? s->bookList : std::string_view{};
}

std::optional<VerseRange> ScopeVerseRange(std::string_view code) {
    const ScopeDefinition* s = FindScope(code);
    if (!s) return std::nullopt;
    return s->range;
}

std::string CanonicalScope(std::string_view name) {
    name = DropFinalDot(name);
    const std::string_view* code = LookUpScope(name);
    // An unknown name passes through unchanged apart from the dropped dot ("Jude." gives "Jude"),
    // so the result alone does not tell whether the name was a scope; IsScopeName answers that.
    return std::string(code ? *code : name);
}

bool IsScopeName(std::string_view name) {
    return LookUpScope(DropFinalDot(name)) != nullptr;
}

}  // namespace quillmere
