// The page script's messages to the window, well formed and not: any text
// gives a known result.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "session/PageMessages.h"

namespace quillmere {
namespace {

using namespace std::string_literals;

// The first line must match a kind name exactly, case, spaces and an embedded NUL included; link,
// leftup, rightup and selectall keep the whole rest as text, key keeps the line after its
// modifiers, and the other kinds keep none.
TEST(PageMessages, EachKindAndWhatGoesWithIt) {
    struct Case {
        std::string message;
        PageMessage::Kind kind;
        std::string text;
    } cases[] = {
        {"link\nJohn 3:16", PageMessage::Link, "John 3:16"},
        {"link\nrelated:jn 3:16\nmore", PageMessage::Link, "related:jn 3:16\nmore"},  // the rest as written
        {"link\n", PageMessage::Link, ""},
        {"link", PageMessage::Link, ""},
        {"leftup\nfor God so", PageMessage::LeftUp, "for God so"},
        {"rightup\ngrace", PageMessage::RightUp, "grace"},
        {"selectall\nIn the beginning\n", PageMessage::SelectAll, "In the beginning\n"},
        {"key\ncs\nF", PageMessage::Key, "F"},
        {"key\n\nEnter", PageMessage::Key, "Enter"},
        {"key\nca", PageMessage::Key, ""},
        {"zoom\n1", PageMessage::Zoom, ""},
        {"scroll\n0,340", PageMessage::Scroll, ""},
        {"shown\n7", PageMessage::Shown, ""},
        {"complete\n7", PageMessage::Complete, ""},
        {"", PageMessage::Unknown, ""},
        {"\n", PageMessage::Unknown, ""},
        {"Link\nJohn 3", PageMessage::Unknown, ""},
        {"links\nJohn 3", PageMessage::Unknown, ""},
        {" link\nJohn 3", PageMessage::Unknown, ""},
        {"link\0\nJohn"s, PageMessage::Unknown, ""},
        {"\xff\xfe\n\x80", PageMessage::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const PageMessage m = ParsePageMessage(c.message);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.text, c.text);
    }
}

// The modifier line is read for the letters c, a and s in any order; in "key\nx" the x takes that
// line, so no modifier is set and the key name is empty.
TEST(PageMessages, KeyModifiers) {
    struct Case {
        std::string message;
        bool ctrl, alt, shift;
    } cases[] = {
        {"key\n\nx", false, false, false}, {"key\nc\nx", true, false, false},  {"key\na\nx", false, true, false},
        {"key\ns\nx", false, false, true},  {"key\ncas\nx", true, true, true},  {"key\nsac\nx", true, true, true},
        {"key\nx", false, false, false},    // no modifier line: the key name is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const PageMessage m = ParsePageMessage(c.message);
        EXPECT_EQ(m.ctrl, c.ctrl);
        EXPECT_EQ(m.alt, c.alt);
        EXPECT_EQ(m.shift, c.shift);
    }
}

TEST(PageMessages, ZoomIsUpOnlyForOne) {
    // Only the exact text 1 zooms up; anything else, 01 and 2 included, is -1.
    for (const auto& [rest, zoom] : {std::pair{"1", 1}, {"-1", -1}, {"", -1}, {"01", -1}, {"2", -1}}) {
        EXPECT_EQ(ParsePageMessage("zoom\n"s + rest).zoom, zoom) << rest;
    }
}

// Each of x and y that is no whole number stays 0 while the other is still read, and "1,2,3" keeps
// y at 0; 4294967296 is 2 to the 32nd, whose low 32 bits are all 0, so cut to int it is 0.
TEST(PageMessages, ScrollPlacesKeepWhatIsNoNumberAtZero) {
    struct Case {
        std::string rest;
        int x, y;
    } cases[] = {
        {"0,340", 0, 340},   {"12,-5", 12, -5},      {" 7, 8", 7, 8},        {"7", 7, 0},
        {",9", 0, 9},        {"a,b", 0, 0},          {"3x,4", 0, 4},         {"", 0, 0},
        {"1,2,3", 1, 0},     {"99999999999999999999,5", 0, 5},
        {"4294967296,1", 0, 1},  // beyond int: cut to int as the toolkit's number would be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        const PageMessage m = ParsePageMessage("scroll\n" + c.rest);
        EXPECT_EQ(m.scroll.x, c.x);
        EXPECT_EQ(m.scroll.y, c.y);
    }
}

// Leading spaces are allowed, but any trailing character, a newline included, or a value too large
// makes the serial invalid; -1 wraps to the largest unsigned long.
TEST(PageMessages, SerialsAreWholeNumbersOrInvalid) {
    struct Case {
        std::string rest;
        bool valid;
        unsigned long serial;
    } cases[] = {
        {"7", true, 7},     {"0", true, 0},    {" 12", true, 12}, {"", false, 0},     {"7a", false, 0},
        {"x", false, 0},    {"1.5", false, 0}, {"7\n", false, 0}, {"99999999999999999999999", false, 0},
        {"-1", true, std::numeric_limits<unsigned long>::max()},  // as the C library reads it
    };
    for (const Case& c : cases) {
        // Serials of shown and complete are read the same way.
        for (const char* kind : {"shown\n", "complete\n"}) {
            SCOPED_TRACE(kind + c.rest);
            const PageMessage m = ParsePageMessage(kind + c.rest);
            EXPECT_EQ(m.serialValid, c.valid);
            if (c.valid) {
                EXPECT_EQ(m.serial, c.serial);
            }
        }
    }
}

// Text of any shape, made from the pieces the messages are made of.
TEST(PageMessages, AnyTextGivesAKnownKind) {
    // Each message joins up to seven of these pieces; a fixed seed gives the same 5000 messages
    // every run, and each must yield a kind from Unknown to Complete and text no longer than the
    // message.
    const std::string pieces[] = {"link", "key", "scroll", "shown", "zoom", "\n", ",", "-", "9", "c", "\xff", ""s + '\0'};
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        std::string message;
        const int n = static_cast<int>(random() % 8);
        for (int k = 0; k < n; ++k) message += pieces[random() % std::size(pieces)];
        const PageMessage m = ParsePageMessage(message);
        EXPECT_GE(m.kind, PageMessage::Unknown);
        EXPECT_LE(m.kind, PageMessage::Complete);
        EXPECT_LE(m.text.size(), message.size());
    }
}

}  // namespace
}  // namespace quillmere
