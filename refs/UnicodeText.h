// Text beyond ASCII, for a parallel Bible in another language: which
// characters are letters, and the form in which words and book names are
// compared regardless of case, accents and Unicode normal form. UTF-8 in,
// UTF-8 out; the one place of the program that knows Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// True when the system's Unicode library (ICU) is there to be used; it is
// loaded by the first call that needs it. Without it, characters beyond
// ASCII count as neither letters nor marks.
bool UnicodeLibraryAvailable();

// Every byte of 0x80 and above becomes a space, except the bytes of a valid
// UTF-8 letter or combining mark (which the letters of decomposed text
// carry).
void KeepLettersBeyondAscii(std::string& text);

// The bytes before pos end with a letter or combining mark of 0x80 and
// above, in valid UTF-8.
bool EndsWithLetterBeyondAscii(std::string_view text, std::size_t pos);

// At least one valid UTF-8 letter of 0x80 and above.
bool HasLetterBeyondAscii(std::string_view text);

// At least one byte of 0x80 and above.
bool HasByteBeyondAscii(std::string_view text);

// The text with case and accents taken out: every character decomposed
// (NFD), its combining marks (and invisible format characters such as a byte
// order mark) dropped, the rest case-folded. Bytes that are
// not valid UTF-8 stay as they are; ASCII only has A-Z lowered.
std::string FoldCaseAndAccents(std::string_view text);

// The compared form of a text in search: letters as FoldCaseAndAccents
// gives them, combining marks dropped, every other character (and every
// byte that is not valid UTF-8) a space. ASCII text comes out as its bytes
// lower-cased with everything but a-z a space, byte for byte.
// When sources is given, it receives for every byte appended to out the
// position in text of the character it comes from.
void AppendSearchLetters(std::string& out, std::string_view text, std::vector<std::uint32_t>* sources = nullptr);

// AppendSearchLetters of the text, runs of spaces shrunk to one (collapse)
// and one space added at each end (pad): NormaliseSearchText for text
// beyond ASCII.
std::string FoldSearchText(std::string_view text, bool collapse, bool pad);

}  // namespace quillmere
