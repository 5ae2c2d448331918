/*
 * Turns a book name as a reader types it into the canonical English name, using a table of aliases
 * and, failing that, the book names of a loaded parallel Bible. Input is reduced to a key (one
 * trailing dot and all spaces dropped, then lower-cased or folded), then matched against aliases,
 * then canonical names, then parallel names. The result is a pointer into static tables, so it
 * stays valid. Book numbers and verse ranges are then found from the canonical name through
 * BookNameTable and BookFirstVerseTable.
 */
#include "refs/BookNames.h"

#include <algorithm>
#include <vector>

#include "data/AsciiText.h"
#include "refs/UnicodeText.h"

namespace quillmere {

// Each row maps a spaceless alias to a canonical name, and matching ignores case, so the case
// written here does not matter. Canonical names with a space, like "1 Samuel", can only match
// through a spaceless alias row, because keys never hold spaces.
constinit const BookAlias BookAliasTable[BookAliasCount] = {
    {"Gen", "Genesis"}, {"Ge", "Genesis"}, {"Gn", "Genesis"},
    {"Ex", "Exodus"}, {"Exo", "Exodus"},
    {"Lev", "Leviticus"}, {"Le", "Leviticus"}, {"Lv", "Leviticus"},
    {"Num", "Numbers"}, {"Nb", "Numbers"}, {"Nu", "Numbers"},
    {"Deut", "Deuteronomy"}, {"Dt", "Deuteronomy"}, {"De", "Deuteronomy"}, {"Deu", "Deuteronomy"},
    {"Josh", "Joshua"}, {"Jos", "Joshua"},
    {"Jdg", "Judges"}, {"Jud", "Judges"}, {"Jg", "Judges"},
    {"Ru", "Ruth"},
    {"1Samuel", "1 Samuel"}, {"ISamuel", "1 Samuel"}, {"1Sam", "1 Samuel"}, {"1Sa", "1 Samuel"}, {"1Sm", "1 Samuel"},
    {"2Samuel", "2 Samuel"}, {"IISamuel", "2 Samuel"}, {"2Sam", "2 Samuel"}, {"2Sa", "2 Samuel"}, {"2Sm", "2 Samuel"},
    {"1Kings", "1 Kings"}, {"1Ki", "1 Kings"}, {"IKings", "1 Kings"},
    {"2Kings", "2 Kings"}, {"2Ki", "2 Kings"}, {"IIKings", "2 Kings"},
    {"1Chronicles", "1 Chronicles"}, {"1Chron", "1 Chronicles"}, {"1Ch", "1 Chronicles"}, {"1Chr", "1 Chronicles"},
    {"2Chronicles", "2 Chronicles"}, {"2Chron", "2 Chronicles"}, {"2Ch", "2 Chronicles"}, {"2Chr", "2 Chronicles"},
    {"Ezr", "Ezra"},
    {"Neh", "Nehemiah"}, {"Ne", "Nehemiah"},
    {"Es", "Esther"},
    {"Job", "Job"},
    {"Ps", "Psalms"}, {"Psalm", "Psalms"},
    {"Prov", "Proverbs"}, {"Pr", "Proverbs"},
    {"Ec", "Ecclesiastes"}, {"Ecc", "Ecclesiastes"},
    {"Song", "Song of Solomon"}, {"So", "Song of Solomon"}, {"SongofSolomon", "Song of Solomon"},
    {"Is", "Isaiah"}, {"Isa", "Isaiah"},
    {"Jer", "Jeremiah"}, {"Jr", "Jeremiah"},
    {"Lam", "Lamentations"}, {"La", "Lamentations"},
    {"Eze", "Ezekiel"}, {"Ezek", "Ezekiel"}, {"Ez", "Ezekiel"},
    {"Dan", "Daniel"}, {"Da", "Daniel"}, {"Dn", "Daniel"},
    {"Hos", "Hosea"}, {"Ho", "Hosea"},
    {"Jl", "Joel"}, {"Joe", "Joel"},
    {"Am", "Amos"},
    {"Ob", "Obadiah"},
    {"Jon", "Jonah"},
    {"Mic", "Micah"},
    {"Nah", "Nahum"}, {"Na", "Nahum"},
    {"Hab", "Habakkuk"},
    {"Zeph", "Zephaniah"}, {"Zep", "Zephaniah"},
    {"Hag", "Haggai"},
    {"Zech", "Zechariah"}, {"Zec", "Zechariah"},
    {"Mal", "Malachi"},
    {"Mt", "Matthew"}, {"Mat", "Matthew"}, {"Matt", "Matthew"},
    {"Mr", "Mark"}, {"Mrk", "Mark"},
    {"Lk", "Luke"}, {"Lu", "Luke"},
    {"Jn", "John"}, {"Joh", "John"},
    {"Ac", "Acts"}, {"ActsoftheApostles", "Acts"},
    {"Rom", "Romans"}, {"Ro", "Romans"}, {"Rm", "Romans"},
    {"1Corinthians", "1 Corinthians"},
    {"2Corinthians", "2 Corinthians"},
    {"1Cor", "1 Corinthians"},
    {"2Cor", "2 Corinthians"},
    {"1Co", "1 Corinthians"},
    {"2Co", "2 Corinthians"},
    {"ICorinthians", "1 Corinthians"},
    {"IICorinthians", "2 Corinthians"},
    {"Ga", "Galatians"}, {"Gal", "Galatians"},
    {"Eph", "Ephesians"},
    {"Phil", "Philippians"}, {"Php", "Philippians"},
    {"Col", "Colossians"},
    {"1Thessalonians", "1 Thessalonians"}, {"1Th", "1 Thessalonians"}, {"1Thes", "1 Thessalonians"}, {"1Thess", "1 Thessalonians"},
    {"2Thessalonians", "2 Thessalonians"}, {"2Th", "2 Thessalonians"}, {"2Thes", "2 Thessalonians"}, {"2Thess", "2 Thessalonians"},
    {"IThessalonians", "1 Thessalonians"},
    {"IIThessalonians", "2 Thessalonians"},
    {"1stThessalonians", "1 Thessalonians"},
    {"2ndThessalonians", "2 Thessalonians"},
    {"1Timothy", "1 Timothy"},
    {"2Timothy", "2 Timothy"},
    {"1Tim", "1 Timothy"},
    {"2Tim", "2 Timothy"},
    {"1Ti", "1 Timothy"},
    {"2Ti", "2 Timothy"},
    {"Tit", "Titus"},
    {"Phm", "Philemon"},
    {"Heb", "Hebrews"},
    {"Jm", "James"}, {"Jam", "James"}, {"Jas", "James"},
    {"1Peter", "1 Peter"},
    {"2Peter", "2 Peter"},
    {"1Pet", "1 Peter"},
    {"2Pet", "2 Peter"},
    {"1Pe", "1 Peter"},
    {"2Pe", "2 Peter"},
    {"1Pt", "1 Peter"},
    {"2Pt", "2 Peter"},
    {"IPeter", "1 Peter"},
    {"IIPeter", "2 Peter"},
    {"1John", "1 John"},
    {"2John", "2 John"},
    {"3John", "3 John"},
    {"IJohn", "1 John"},
    {"IIJohn", "2 John"},
    {"IIIJohn", "3 John"},
    {"1Jn", "1 John"},
    {"2Jn", "2 John"},
    {"3Jn", "3 John"},
    {"1Jo", "1 John"},
    {"2Jo", "2 John"},
    {"3Jo", "3 John"},
    {"1Joh", "1 John"},
    {"2Joh", "2 John"},
    {"3Joh", "3 John"},
    {"Jd", "Jude"},
    {"Re", "Revelation"}, {"Rv", "Revelation"},
    {"RevelationofJohn", "Revelation"},
    {"Rev", "Revelation"},
};

namespace {

// A typed name without one trailing '.' and without spaces.
std::string WithoutDotAndSpaces(std::string_view text) {
    // Only one dot goes: "Gen." becomes "Gen", but "Gen.." becomes "Gen." and matches nothing.
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    std::string key;
    key.reserve(text.size());
    for (char c : text) {
        if (c != ' ') key += c;
    }
    return key;
}

}  // namespace

// "1 Sam." loses its dot and space to become "1Sam", then "1sam", which matches the alias row
// {"1Sam", "1 Samuel"}.
std::string BookLookupKey(std::string_view text) {
    std::string key = WithoutDotAndSpaces(text);
    AsciiLowerInPlace(key);
    return key;
}

namespace {

// Lower-cased comparison of a key with a table name, without copying.
bool EqualsLowered(std::string_view key, std::string_view name) {
    // key must already be lower-cased, as only the table name is lowered here.
    if (key.size() != name.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (AsciiLowerChar(name[i]) != key[i]) return false;
    }
    return true;
}

// The canonical name a key stands for: aliases first, then the canonical
// names of the rows; nullptr when nothing matches.
const std::string_view* ResolveInTables(std::string_view key) {
    // Each pass is a linear scan of every row. A canonical name occurs in many rows, and the
    // second pass returns on the first of them, which carries the same text.
    for (const auto& row : BookAliasTable) {
        if (EqualsLowered(key, row.alias)) return &row.canonical;
    }
    for (const auto& row : BookAliasTable) {
        if (EqualsLowered(key, row.canonical)) return &row.canonical;
    }
    return nullptr;
}

const std::string_view* Resolve(std::string_view key) {
    // Pages of many references (a topic, a reading plan) name the same book
    // many times in a row: the last answer is kept.
    thread_local std::string lastKey;
    thread_local const std::string_view* lastName = nullptr;
    // The cached pointer refers into the static table, so returning it again is valid. An empty
    // key is never taken from the cache and goes to the tables each time.
    if (!lastKey.empty() && key == lastKey) return lastName;
    lastKey = key;
    lastName = ResolveInTables(key);
    return lastName;
}

// The compared form of a parallel book name, typed or read off the file:
// one trailing '.' dropped, all spaces dropped, case and accents folded.
std::string ParallelLookupKey(std::string_view text) {
    return FoldCaseAndAccents(WithoutDotAndSpaces(text));
}

// The keys of the parallel book names, made again only when the names
// differ from those of the call before (they change when another parallel
// Bible is loaded).
const std::vector<std::string>& ParallelKeys(std::span<const std::string> names) {
    thread_local std::vector<std::string> lastNames;
    thread_local std::vector<std::string> keys;
    // Comparing the whole list, by length and by each name, decides whether to rebuild. A first
    // call with an empty list matches the empty cache and rebuilds nothing.
    if (!std::equal(names.begin(), names.end(), lastNames.begin(), lastNames.end())) {
        lastNames.assign(names.begin(), names.end());
        keys.clear();
        for (const std::string& name : names) keys.push_back(ParallelLookupKey(name));
    }
    return keys;
}

// The English names and aliases first, then the parallel book names.
const std::string_view* Resolve(std::string_view text, std::span<const std::string> parallelBookNames) {
    // English names win: a parallel name that equals an English alias after lowering never reaches
    // the parallel keys.
    if (const std::string_view* name = Resolve(BookLookupKey(text))) return name;
    if (parallelBookNames.empty()) return nullptr;
    const std::vector<std::string>& keys = ParallelKeys(parallelBookNames);
    const std::string key = ParallelLookupKey(text);
    // A text that is only spaces or a dot folds to an empty key and matches nothing, rather than
    // matching an empty parallel name.
    if (key.empty()) return nullptr;
    // The position of a parallel name is its book: name b stands for BookNameTable[b], and names
    // beyond BookCount are ignored.
    const std::size_t count = std::min<std::size_t>(keys.size(), BookCount);
    for (std::size_t b = 0; b < count; ++b) {
        if (keys[b] == key) return &BookNameTable[b];
    }
    return nullptr;
}

}  // namespace

bool IsBookName(std::string_view text, std::span<const std::string> parallelBookNames) {
    return Resolve(text, parallelBookNames) != nullptr;
}

std::string CanonicalBookName(std::string_view text, std::span<const std::string> parallelBookNames) {
    const std::string_view* name = Resolve(text, parallelBookNames);
    // Unknown text comes back as its lookup key, so "Foo Bar." gives "foobar"; callers always get
    // a string.
    return name ? std::string(*name) : BookLookupKey(text);
}

// Numbers run from 1, and -1 means the name is not in BookNameTable. The comparison is exact, so
// this takes a canonical name and not typed text.
int BookNumber(std::string_view canonical) {
    for (int b = 0; b < BookCount; ++b) {
        if (BookNameTable[b] == canonical) return b + 1;
    }
    return -1;
}

VerseRange BookVerseRange(std::string_view canonical) {
    const int n = BookNumber(canonical);
    // An unknown book covers every verse, from 0 up to VerseCount. Otherwise book n spans from its
    // own entry BookFirstVerseTable[n - 1] to the next book's entry BookFirstVerseTable[n]; book
    // 2, for instance, takes entries 1 and 2.
    if (n < 0) return {0, VerseCount};
    return {BookFirstVerseTable[n - 1], BookFirstVerseTable[n]};
}

}  // namespace quillmere
