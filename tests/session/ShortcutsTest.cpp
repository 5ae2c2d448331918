// The one table of the window's keys, through the three ways it is used:
// the window's accelerators, the keys the page hands to the window, and the
// page script's lists of keys it keeps from the web view (a JavaScript
// regular expression, run here with the same grammar).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "session/Shortcuts.h"

namespace quillmere {
namespace {

using enum ShortcutAction;

bool PageScriptKeeps(std::string_view key, bool ctrlOrAlt) {
    return std::regex_match(std::string(key), std::regex(PageKeyPattern(ctrlOrAlt), std::regex::ECMAScript));
}

// The name the page reports for a key of the table: the number pad's keys
// under their main keys' names.
std::string_view PageNameOf(std::string_view key) {
    if (key == "NumpadAdd") return "+";
    if (key == "NumpadSubtract") return "-";
    if (key == "Numpad0") return "0";
    return key;
}

TEST(Shortcuts, EveryShortcutReachesItsActionThroughEachPath) {
    struct Case {
        unsigned modifiers;
        std::string_view key;
        ShortcutAction action;
    } accelerators[] = {
        {Modifiers::Alt, "ArrowLeft", Back},       {Modifiers::Alt, "ArrowRight", Forward},
        {Modifiers::Ctrl, "L", FocusField},        {Modifiers::None, "F6", SwitchFocus},
        {Modifiers::None, "F1", Help},             {Modifiers::Ctrl, "F", Find},
        {Modifiers::Ctrl, "P", Print},             {Modifiers::Ctrl, "+", Larger},
        {Modifiers::Ctrl, "=", Larger},            {Modifiers::Ctrl, "NumpadAdd", Larger},
        {Modifiers::Ctrl | Modifiers::Shift, "=", Larger},
        {Modifiers::Ctrl, "-", Smaller},           {Modifiers::Ctrl, "NumpadSubtract", Smaller},
        {Modifiers::Ctrl, "0", StandardSize},      {Modifiers::Ctrl, "Numpad0", StandardSize},
        {Modifiers::Ctrl, "Q", Close},
        {Modifiers::Ctrl | Modifiers::Shift, "C", CopyWithReference},
        {Modifiers::None, "ContextMenu", PageMenu}, {Modifiers::Shift, "F10", PageMenu},
        {Modifiers::Ctrl, "D", Bookmark},          {Modifiers::Ctrl, "E", EditNote},
        {Modifiers::Ctrl, "H", HighlightMenu},     {Modifiers::Alt, "1", Highlight1},
        {Modifiers::Alt, "2", Highlight2},         {Modifiers::Alt, "3", Highlight3},
        {Modifiers::Alt, "4", Highlight4},         {Modifiers::Alt, "5", Highlight5},
        {Modifiers::Alt, "0", RemoveHighlight},    {Modifiers::Ctrl, "K", LookUpWord},
        {Modifiers::None, "F9", PlanDone},         {Modifiers::Ctrl, "J", NewStudyNote},
        {Modifiers::None, "F7", CaretBrowsing},    {Modifiers::Ctrl, "I", WordAtCaret},
        {Modifiers::Ctrl, "R", ReadAloud},         {Modifiers::Alt, "P", ReadPause},
        {Modifiers::Alt, "S", ReadStop},           {Modifiers::Alt, "ArrowDown", ReadNext},
        {Modifiers::Alt, "ArrowUp", ReadPrevious}, {Modifiers::Alt, "PageUp", ReadFaster},
        {Modifiers::Alt, "PageDown", ReadSlower},
    };
    // The accelerators: exactly these, in this order.
    std::vector<Shortcut> table;
    for (const Shortcut& s : WindowShortcuts()) {
        if (s.paths & ShortcutPaths::Accelerator) table.push_back(s);
    }
    ASSERT_EQ(table.size(), std::size(accelerators));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(accelerators[i].key));
        EXPECT_EQ(table[i].modifiers, accelerators[i].modifiers);
        EXPECT_EQ(table[i].key, accelerators[i].key);
        EXPECT_EQ(table[i].action, accelerators[i].action);
    }

    // Every shortcut pressed in the page: the page script keeps the key
    // from the web view and the window runs the shortcut's action.
    for (const Shortcut& s : WindowShortcuts()) {
        const std::string_view key = PageNameOf(s.key);
        const bool ctrl = s.modifiers & Modifiers::Ctrl;
        const bool alt = s.modifiers & Modifiers::Alt;
        const bool shift = s.modifiers & Modifiers::Shift;
        SCOPED_TRACE(std::string(s.key));
        EXPECT_TRUE(PageScriptKeeps(key, ctrl || alt));
        const PageKeyEffect effect = PageKeyFor(key, ctrl, alt, shift);
        EXPECT_EQ(effect.kind, PageKeyEffect::Shortcut);
        EXPECT_EQ(effect.action, s.action);
        // A letter comes from the page in either case; one with Shift is
        // kept from the web view in upper case only, so that the same
        // letter without Shift keeps its meaning there (Ctrl + C copies).
        if (s.key.size() == 1 && s.key[0] >= 'A' && s.key[0] <= 'Z' && !shift) {
            const std::string lower(1, static_cast<char>(s.key[0] - 'A' + 'a'));
            EXPECT_TRUE(PageScriptKeeps(lower, ctrl || alt));
            EXPECT_EQ(PageKeyFor(lower, ctrl, alt, true).action, s.action);
        }
    }
}

TEST(Shortcuts, HighlightKeysNameTheirColours) {
    const std::pair<ShortcutAction, int> cases[] = {{Highlight1, 1}, {Highlight3, 3}, {Highlight5, 5},
                                                    {RemoveHighlight, 0}, {Bookmark, 0}, {Back, 0}};
    for (const auto& [action, number] : cases) EXPECT_EQ(HighlightNumberOf(action), number);
    EXPECT_EQ(PageShortcut("1", true, false, false), std::nullopt) << "Ctrl+1 is not Alt+1";
}

TEST(Shortcuts, ThePageLooksAtCtrlAndAltAndAtShiftOnlyWhereAShortcutHasIt) {
    struct Case {
        std::string_view key;
        bool ctrl, alt, shift;
        std::optional<ShortcutAction> action;
    } cases[] = {
        {"ArrowLeft", false, true, true, Back},   {"ArrowLeft", true, true, false, std::nullopt},
        {"ArrowLeft", true, false, false, std::nullopt}, {"ArrowLeft", false, false, false, std::nullopt},
        {"F1", false, false, true, Help},          {"F1", false, true, false, std::nullopt},
        {"F6", true, false, false, std::nullopt},  {"f", false, false, false, std::nullopt},
        {"f", true, true, false, std::nullopt},    {"_", true, false, true, Smaller},
        {"Escape", false, false, false, ReturnToField}, {"Escape", true, false, false, std::nullopt},
        {"NumpadAdd", true, false, false, std::nullopt},
        // A shortcut with Shift needs it; the letter may come in either case.
        {"C", true, false, true, CopyWithReference}, {"c", true, false, true, CopyWithReference},
        {"c", true, false, false, std::nullopt},     {"C", false, false, true, std::nullopt},
        {"F10", false, false, true, PageMenu},       {"F10", false, false, false, std::nullopt},
        {"ContextMenu", false, false, false, PageMenu}, {"ContextMenu", false, false, true, PageMenu},
        // Ctrl + Enter is the popup's word study; Enter alone runs the field's query.
        {"Enter", true, false, false, WordStudy},    {"Enter", false, false, false, std::nullopt},
        {"ArrowDown", false, true, false, ReadNext}, {"ArrowDown", false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(PageShortcut(c.key, c.ctrl, c.alt, c.shift), c.action);
    }
    EXPECT_FALSE(PageScriptKeeps("c", true));
}

TEST(Shortcuts, KeysNotInTheTableTypeIntoTheFieldOrDoNothing) {
    struct Case {
        std::string_view key;
        bool ctrl, alt;
        PageKeyEffect::Kind kind;
        char typed;
        bool kept;  // the page script keeps the key from the web view
    } cases[] = {
        {"Backspace", false, false, PageKeyEffect::Backspace, 0, true}, {"Enter", false, false, PageKeyEffect::Run, 0, true},
        {"j", false, false, PageKeyEffect::Append, 'j', true},  {"F", false, false, PageKeyEffect::Append, 'F', true},
        {"!", false, false, PageKeyEffect::Append, '!', true},  {"}", false, false, PageKeyEffect::Append, '}', true},
        // Not printable, or not ASCII, or not a key of the page's lists.
        {" ", false, false, PageKeyEffect::None, 0, false},  {"~", false, false, PageKeyEffect::None, 0, false},
        {"\xc3\xa9", false, false, PageKeyEffect::None, 0, false}, {"F2", false, false, PageKeyEffect::None, 0, false},
        {"Tab", false, false, PageKeyEffect::None, 0, false}, {"ArrowDown", false, false, PageKeyEffect::None, 0, false},
        {"", false, false, PageKeyEffect::None, 0, false},
        // With Ctrl or Alt only the shortcuts count.
        {"x", true, false, PageKeyEffect::None, 0, false},   {"Backspace", true, false, PageKeyEffect::None, 0, false},
        {"Backspace", false, true, PageKeyEffect::None, 0, false}, {"Home", true, false, PageKeyEffect::None, 0, false},
        {"7", true, false, PageKeyEffect::None, 0, false},   {")", true, false, PageKeyEffect::None, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        const PageKeyEffect effect = PageKeyFor(c.key, c.ctrl, c.alt, false);
        EXPECT_EQ(effect.kind, c.kind);
        EXPECT_EQ(effect.typed, c.typed);
        // The script lets printable characters typed without Ctrl or Alt
        // through its own test; its list holds the rest.
        const bool printable = c.key.size() == 1 && c.key[0] > 32 && c.key[0] < 126;
        EXPECT_EQ(PageScriptKeeps(c.key, c.ctrl || c.alt) || (printable && !c.ctrl && !c.alt), c.kept);
    }
}

TEST(Shortcuts, ThePageScriptsListsMatchWholeNamesOnly) {
    EXPECT_TRUE(PageScriptKeeps("+", true));
    EXPECT_FALSE(PageScriptKeeps("ArrowLeftX", true));
    EXPECT_FALSE(PageScriptKeeps("F", false));  // typed, not a shortcut
    EXPECT_FALSE(PageScriptKeeps("F16", false));
    EXPECT_FALSE(PageScriptKeeps("ll", true));
    EXPECT_FALSE(PageScriptKeeps("Escape", true));
}

}  // namespace
}  // namespace quillmere
