#include "refs/UnicodeText.h"

#ifdef _WIN32
// Windows' own icu.dll exports the plain names (u_charType, not
// u_charType_72): the headers declare those.
#define U_DISABLE_RENAMING 1
#endif
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/SharedLibrary.h"

namespace quillmere {

namespace {

enum class Kind : std::uint8_t { Unknown, Other, Mark, Letter };

// The Unicode library is loaded when text beyond ASCII first needs it, not
// at every start: most queries and pages never do, and loading it (with the
// C++ runtime it brings) costs a fresh process more than the query itself.
#define QUILLMERE_NAME_OF(symbol) QUILLMERE_QUOTE(symbol)
#define QUILLMERE_QUOTE(text) #text

struct UnicodeCalls {
    decltype(&u_charType) charType = nullptr;
    decltype(&unorm2_getNFDInstance) nfdInstance = nullptr;
    decltype(&unorm2_getDecomposition) decomposition = nullptr;
    decltype(&u_strFoldCase) foldCase = nullptr;
    const UNormalizer2* nfd = nullptr;
};

// Empty (every call null) where the library cannot be loaded: characters
// beyond ASCII then count as neither letters nor marks.
const UnicodeCalls& Unicode() {
    static const UnicodeCalls calls = [] {
        UnicodeCalls c;
#ifdef _WIN32
        // Windows 10 version 1903 and later: ICU in the system folder.
        SharedLibrary library("icu.dll");
#else
        SharedLibrary library("libicuuc.so." QUILLMERE_NAME_OF(U_ICU_VERSION_MAJOR_NUM));
#endif
        if (!library.IsLoaded()) return c;
        c.charType = reinterpret_cast<decltype(c.charType)>(library.Symbol(QUILLMERE_NAME_OF(u_charType)));
        c.nfdInstance =
            reinterpret_cast<decltype(c.nfdInstance)>(library.Symbol(QUILLMERE_NAME_OF(unorm2_getNFDInstance)));
        c.decomposition =
            reinterpret_cast<decltype(c.decomposition)>(library.Symbol(QUILLMERE_NAME_OF(unorm2_getDecomposition)));
        c.foldCase = reinterpret_cast<decltype(c.foldCase)>(library.Symbol(QUILLMERE_NAME_OF(u_strFoldCase)));
        if (!c.charType || !c.nfdInstance || !c.decomposition || !c.foldCase) return UnicodeCalls{};
        // Its functions are used until the program ends.
        library.KeepLoaded();
        UErrorCode status = U_ZERO_ERROR;
        c.nfd = c.nfdInstance(&status);
        if (U_FAILURE(status)) c.nfd = nullptr;
        return c;
    }();
    return calls;
}

std::int8_t CharType(UChar32 c) {
    const UnicodeCalls& u = Unicode();
    return u.charType ? u.charType(c) : static_cast<std::int8_t>(U_UNASSIGNED);
}

bool IsLetterType(std::int8_t type) { return type >= U_UPPERCASE_LETTER && type <= U_OTHER_LETTER; }
bool IsMarkType(std::int8_t type) { return type >= U_NON_SPACING_MARK && type <= U_COMBINING_SPACING_MARK; }
// Accents and the like: the marks that drop out of the compared form.
// Spacing marks (the vowel signs of many Indic scripts) stay with their
// letters. Format characters, which are not seen (a byte order mark at the
// start of a file, direction marks, soft hyphens, joiners), drop out too.
bool IsDroppedMark(UChar32 c) {
    const std::int8_t type = CharType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR;
}

// What one character becomes in the compared form.
struct FoldedChar {
    static constexpr std::size_t Capacity = 14;
    Kind kind = Kind::Unknown;
    std::uint8_t size = 0;
    char bytes[Capacity] = {};
};

// The folded letters of one letter: decomposed, marks dropped, case folded.
std::string FoldLetter(UChar32 c) {
    const UnicodeCalls& u = Unicode();
    if (!u.charType) return {};
    // A decomposition is a few characters; a full case folding at most
    // three per character.
    UChar decomposed[32];
    std::int32_t length = -1;
    UErrorCode status = U_ZERO_ERROR;
    if (u.nfd) length = u.decomposition(u.nfd, c, decomposed, 32, &status);
    if (length < 0 || U_FAILURE(status) || length > 32) {
        length = 0;
        U16_APPEND_UNSAFE(decomposed, length, c);
    }
    UChar base[32];
    std::int32_t baseLength = 0;
    for (std::int32_t i = 0; i < length;) {
        UChar32 d;
        U16_NEXT(decomposed, i, length, d);
        if (!IsDroppedMark(d) && baseLength + 2 <= 32) U16_APPEND_UNSAFE(base, baseLength, d);
    }
    UChar folded[128];
    status = U_ZERO_ERROR;
    const std::int32_t foldedLength = u.foldCase(folded, 128, base, baseLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || foldedLength > 128) return {};
    std::string out;
    for (std::int32_t i = 0; i < foldedLength;) {
        UChar32 f;
        U16_NEXT(folded, i, foldedLength, f);
        if (IsDroppedMark(f)) continue;
        char buffer[U8_MAX_LENGTH];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, f);
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

FoldedChar ComputeFolded(UChar32 c) {
    FoldedChar f;
    const std::int8_t type = CharType(c);
    if (IsDroppedMark(c)) {
        f.kind = Kind::Mark;
    } else if (IsLetterType(type) || IsMarkType(type)) {
        f.kind = Kind::Letter;
        const std::string folded = FoldLetter(c);
        if (folded.size() > FoldedChar::Capacity) {
            f.kind = Kind::Unknown;  // too long to keep: folded again each time
            return f;
        }
        f.size = static_cast<std::uint8_t>(folded.size());
        std::memcpy(f.bytes, folded.data(), folded.size());
    } else {
        f.kind = Kind::Other;
    }
    return f;
}

// The characters of the Basic Multilingual Plane are folded once and kept:
// a search folds every verse of a parallel Bible.
class FoldCache {
public:
    const FoldedChar& Get(UChar32 c) {
        if (c < 0 || c > 0xFFFF) return Computed(c);
        if (!table_) table_ = std::make_unique<FoldedChar[]>(0x10000);
        FoldedChar& f = table_[static_cast<std::size_t>(c)];
        if (f.kind == Kind::Unknown) {
            f = ComputeFolded(c);
            if (f.kind == Kind::Unknown) return Computed(c);
        }
        return f;
    }

    // A character that is not kept; its letters are given as a string.
    const std::string& Letters(UChar32 c) {
        spill_ = FoldLetter(c);
        return spill_;
    }

private:
    const FoldedChar& Computed(UChar32 c) {
        scratch_ = ComputeFolded(c);
        return scratch_;
    }

    std::unique_ptr<FoldedChar[]> table_;
    FoldedChar scratch_;
    std::string spill_;
};

FoldCache& Cache() {
    thread_local FoldCache cache;
    return cache;
}

// One character of the text: its code point (negative for bytes that are
// not valid UTF-8) and where it ends.
struct Decoded {
    UChar32 c;
    std::size_t end;
};

inline Decoded DecodeAt(std::string_view text, std::size_t i) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    // Two-byte characters (Latin accents, Greek, Cyrillic, Hebrew, Arabic)
    // are the common case.
    if (s[i] >= 0xC2 && s[i] < 0xE0 && i + 1 < text.size() && (s[i + 1] & 0xC0) == 0x80)
        return {((s[i] & 0x1F) << 6) | (s[i + 1] & 0x3F), i + 2};
    // A character is at most four bytes long: it is decoded from a window
    // of four, so that texts of any length are fine.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - i, 4));
    std::int32_t at = 0;
    UChar32 c;
    U8_NEXT(s + i, at, length, c);
    return {c, i + static_cast<std::size_t>(at)};
}

bool IsLetterOrMark(UChar32 c) {
    if (c < 0) return false;
    const std::int8_t type = CharType(c);
    return IsLetterType(type) || IsMarkType(type);
}

// What a character of the text turns into: as it is (Other), nothing
// (Mark), or folded letters.
template <typename Other, typename Letters>
void ForEachFolded(std::string_view text, Other other, Letters letters) {
    FoldCache& cache = Cache();
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            const char lower = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : static_cast<char>(byte);
            if (lower >= 'a' && lower <= 'z')
                letters(i, std::string_view(&lower, 1));
            else
                other(i, i + 1);
            ++i;
            continue;
        }
        const Decoded d = DecodeAt(text, i);
        if (d.c < 0) {
            other(i, d.end);
        } else {
            const FoldedChar& f = cache.Get(d.c);
            if (f.kind == Kind::Letter)
                letters(i, std::string_view(f.bytes, f.size));
            else if (f.kind == Kind::Unknown)
                letters(i, std::string_view(cache.Letters(d.c)));
            else if (f.kind == Kind::Other)
                other(i, d.end);
        }
        i = d.end;
    }
}

// AppendSearchLetters without the sources, as fast as it goes: a search
// folds every verse of a parallel Bible. Plain ASCII goes by a table, the
// other characters by the cache, written straight into the string.
void AppendSearchLettersOnly(std::string& out, std::string_view text) {
    static constexpr auto AsciiMap = [] {
        std::array<char, 128> map{};
        for (int c = 0; c < 128; ++c) map[c] = ' ';
        for (char c = 'a'; c <= 'z'; ++c) {
            map[static_cast<unsigned char>(c)] = c;
            map[static_cast<unsigned char>(c - 'a' + 'A')] = c;
        }
        return map;
    }();
    FoldCache& cache = Cache();
    // Room is kept for the rest of the text (a byte of it gives at most one
    // byte, unless it folds to more, which makes room first) and for one
    // folded character copied whole.
    std::size_t w = out.size();
    out.resize(w + text.size() + FoldedChar::Capacity);
    char* data = out.data();
    std::size_t size = out.size();
    std::size_t i = 0;
    const auto room = [&](std::size_t n) {
        const std::size_t needed = w + n + (text.size() - i) + FoldedChar::Capacity;
        if (needed <= size) return;
        out.resize(std::max(2 * size, needed));
        data = out.data();
        size = out.size();
    };
    const char* in = text.data();
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte < 0x80) {
            data[w++] = AsciiMap[byte];
            ++i;
            continue;
        }
        const Decoded d = DecodeAt(text, i);
        i = d.end;
        const FoldedChar* f = d.c < 0 ? nullptr : &cache.Get(d.c);
        if (f != nullptr && f->kind == Kind::Letter) {
            room(f->size);
            std::memcpy(data + w, f->bytes, FoldedChar::Capacity);
            w += f->size;
        } else if (f != nullptr && f->kind == Kind::Unknown) {
            const std::string& letters = cache.Letters(d.c);
            room(letters.size());
            std::memcpy(data + w, letters.data(), letters.size());
            w += letters.size();
        } else if (f == nullptr || f->kind == Kind::Other) {
            room(1);
            data[w++] = ' ';
        }
    }
    out.resize(w);
}

}  // namespace

bool UnicodeLibraryAvailable() { return Unicode().charType != nullptr; }

void KeepLettersBeyondAscii(std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = DecodeAt(text, i);
        if (!IsLetterOrMark(d.c)) std::fill(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(d.end), ' ');
        i = d.end;
    }
}

bool EndsWithLetterBeyondAscii(std::string_view text, std::size_t pos) {
    if (pos == 0 || pos > text.size() || static_cast<unsigned char>(text[pos - 1]) < 0x80) return false;
    // A character is at most four bytes long; it starts at a byte that is
    // no continuation byte (10xxxxxx).
    std::size_t start = pos - 1;
    while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const Decoded d = DecodeAt(text, start);
    return d.end == pos && IsLetterOrMark(d.c);
}

bool HasLetterBeyondAscii(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = DecodeAt(text, i);
        if (d.c >= 0 && IsLetterType(CharType(d.c))) return true;
        i = d.end;
    }
    return false;
}

bool HasByteBeyondAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

std::string FoldCaseAndAccents(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachFolded(
        text, [&](std::size_t from, std::size_t to) { out.append(text.substr(from, to - from)); },
        [&](std::size_t, std::string_view letters) { out += letters; });
    return out;
}

void AppendSearchLetters(std::string& out, std::string_view text, std::vector<std::uint32_t>* sources) {
    if (sources == nullptr) {
        AppendSearchLettersOnly(out, text);
        return;
    }
    ForEachFolded(
        text,
        [&](std::size_t from, std::size_t) {
            out += ' ';
            sources->push_back(static_cast<std::uint32_t>(from));
        },
        [&](std::size_t from, std::string_view letters) {
            out += letters;
            sources->insert(sources->end(), letters.size(), static_cast<std::uint32_t>(from));
        });
}

std::string FoldSearchText(std::string_view text, bool collapse, bool pad) {
    std::string letters;
    AppendSearchLetters(letters, text);
    std::string out;
    out.reserve(letters.size() + 2);
    if (pad) out += ' ';
    bool previousSpace = false;
    for (const char c : letters) {
        const bool space = c == ' ';
        if (space && collapse && previousSpace) continue;
        out += c;
        previousSpace = space;
    }
    if (pad) out += ' ';
    return out;
}

}  // namespace quillmere
