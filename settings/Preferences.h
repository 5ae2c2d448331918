// What the user can change about the look and behaviour of the program,
// one field for each thing, as the settings file stores it (SettingsFile.h
// names the file's key beside each field).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// A colour of our own; the GUI converts it to the toolkit's colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;

    // "#RRGGBB", upper-case hexadecimal.
    std::string ToHtml() const;
    // The "#RRGGBB" form (also "#RGB", "rgb(r, g, b)" and the common colour
    // names); nothing when the text names no colour.
    static std::optional<Colour> FromText(std::string_view text);
};

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
};

// What only the platform knows, handed in by the GUI at start-up; the
// defaults serve a program without a GUI.
struct PlatformDefaults {
    Colour windowColour{255, 255, 255};
    Colour windowTextColour{0, 0, 0};
    ScreenArea clientArea;
};

// How verses are written (the settings file stores the number).
enum class VerseStyle : int {
    // John 3:16 For God...: the reference before the text; a passage shows
    // its reference once, then a number before each verse.
    ReferenceFirst = 0,
    // "...life." (John 3:16): a quotation, the reference after it.
    Quotation = 1,
    // "3:16...saved." (John 3:16-17): a quotation with a number before each
    // verse of a passage, the reference after it.
    NumberedQuotation = 2,
};

// How verses are copied with their reference (Ctrl+Shift+C): where the
// reference stands, whether the version's name and the verse numbers go
// with the text, and how the translators' supplied words are written.
enum class CitationReference : int { After = 0, Before = 1 };
enum class CitationSupplied : int { Italics = 0, Brackets = 1, Plain = 2 };
struct CitationChoices {
    CitationReference reference = CitationReference::After;
    bool versionName = true;
    bool verseNumbers = false;
    CitationSupplied supplied = CitationSupplied::Italics;
    friend bool operator==(const CitationChoices&, const CitationChoices&) = default;
};

struct Preferences {
    VerseStyle verseStyle = VerseStyle::NumberedQuotation;
    bool welcomeText = true;
    bool highlighting = true;     // search terms marked in the verses
    bool extensiveSearch = true;  // a word finds its other forms too
    bool brackets = true;         // the supplied words shown in brackets
    bool autoPaste = true;
    // The parallel Bible chosen (a .qmpar file), "" for none; the verses
    // read from it are a ParallelBible of their own.
    std::string parallelBible;
    ScreenArea window;  // the main window's place and size
    int fontSize = -1;  // -1: the toolkit's standard size
    std::string fontName = "Georgia";
    Colour backgroundColour{255, 255, 255};
    Colour textColour{0, 0, 0};
    // The commentary whose entries the commentary pages show (a module's
    // name); "" for none chosen (the installed default is taken at start-up),
    // NoCommentary for none wanted. Without one, verse headings carry no
    // commentary link.
    std::string commentary;
    // The folder the reader's data is synchronised through (one that a
    // synchroniser keeps the same on the reader's machines); "" for off.
    std::string syncFolder;
    // The JPEG file behind the pages, "" for none.
    std::string backgroundImage;
    // The page headings are in the text colour instead of orange. Set by
    // a fontcolor= line of the settings file (whatever its value) and by the
    // settings dialog's OK when its text colour is not the platform's;
    // cleared by the dialog's OK otherwise and when no background image is
    // chosen in it. A background image in use makes the headings plain
    // whatever this says (render/PageStyle.h).
    bool headingsInTextColour = false;
    CitationChoices citation;
    // Each tagged word followed by its Strong's number in small type.
    bool showNumbers = false;
    // The words of Jesus in red.
    bool wordsOfJesusInRed = false;
    // Read aloud: the chapter headings ("John chapter 3") and the verse
    // numbers read with the verses, or left out.
    bool readHeadings = true;
    bool readVerseNumbers = true;

    bool HasBackgroundImage() const { return !backgroundImage.empty(); }
    bool ShowsCommentary() const;
};

inline constexpr std::string_view NoCommentary = "-";
inline bool Preferences::ShowsCommentary() const { return !commentary.empty() && commentary != NoCommentary; }

// Every preference at its default, from the platform's values.
Preferences DefaultPreferences(const PlatformDefaults& platform = {});

// A JPEG file becomes the page background. The core never opens the image:
// the GUI loads the bitmap.
void UseBackgroundImage(Preferences& preferences, std::string_view path);

// The settings dialog's choices that the headings follow:
// No background image chosen (cancelled, or no such file): none in use,
// and the headings orange again, whatever the text colour.
void ChooseNoBackgroundImage(Preferences& preferences);
// The text colour the dialog is closed with: the headings are in it unless
// it is the platform's text colour.
void ChooseTextColour(Preferences& preferences, Colour colour, const PlatformDefaults& platform);

}  // namespace quillmere
