#include <gtest/gtest.h>

#include <string>

#include "data/AsciiText.h"

namespace quillmere {
namespace {

TEST(AsciiLower, ChangesOnlyCapitalLetters) {
    const std::string mixed = "AZaz@[`{09 \x80\xC9\xFF.";
    EXPECT_EQ(AsciiLower(mixed), "azaz@[`{09 \x80\xC9\xFF.");
    std::string inPlace = "Song Of SOLOMON";
    AsciiLowerInPlace(inPlace);
    EXPECT_EQ(inPlace, "song of solomon");
}

// Every byte against the classes, the neighbours of each range included:
// '@' 'A'..'Z' '[', '`' 'a'..'z' '{', '/' '0'..'9' ':', and the bytes of
// UTF-8 (0x80 and above), which belong to none.
TEST(AsciiText, ClassesAndCaseOfEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool upper = b >= 'A' && b <= 'Z';
        const bool lower = b >= 'a' && b <= 'z';
        const bool digit = b >= '0' && b <= '9';
        SCOPED_TRACE(b);
        EXPECT_EQ(IsAsciiUpperLetter(c), upper);
        EXPECT_EQ(IsAsciiLowerLetter(c), lower);
        EXPECT_EQ(IsAsciiLetter(c), upper || lower);
        EXPECT_EQ(IsAsciiDigit(c), digit);
        EXPECT_EQ(AsciiLowerChar(c), upper ? static_cast<char>(b + 32) : c);
        EXPECT_EQ(HasAsciiLetter(std::string(3, c)), upper || lower);
    }
}

TEST(HasAsciiLetter, AnyLetterAnywhere) {
    const struct {
        const char* text;
        bool has;
    } cases[] = {{"", false}, {"3:16 -;", false}, {"\xc3\xa9\xff", false}, {"z", true}, {"12 Z", true}};
    for (const auto& c : cases) EXPECT_EQ(HasAsciiLetter(c.text), c.has) << c.text;
}

}  // namespace
}  // namespace quillmere
