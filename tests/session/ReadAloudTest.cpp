// Read aloud: the texts a page is read as, where reading starts, and the
// reading itself through a voice that records what it is told; one test
// speaks for real through espeak-ng into a sound file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "session/ReadAloud.h"
#include "tests/RecordingVoice.h"

namespace quillmere {
namespace {

int VerseOf(std::string_view reference) {
    for (int i = 0; i < VerseCount; ++i) {
        const std::string_view v = VerseTable[i];
        if (v.starts_with(reference) && v.size() > reference.size() && v[reference.size()] == ' ') return i;
    }
    ADD_FAILURE() << reference << " not found";
    return 0;
}

std::vector<int> Verses(std::initializer_list<std::string_view> references) {
    std::vector<int> verses;
    for (std::string_view r : references) verses.push_back(VerseOf(r));
    return verses;
}

const std::string John316 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life.";
const std::string John317 =
    "For God sent not his Son into the world to condemn the world; but that the world through him might be saved.";
const std::string John318 =
    "He that believeth on him is not condemned: but he that believeth not is condemned already, because he hath "
    "not believed in the name of the only begotten Son of God.";

TEST(ReadAloud, JohnThreeSixteenToEighteenIsReadAsTheSettingsSay) {
    struct Case {
        bool headings, numbers;
        std::vector<std::string> texts;
    } cases[] = {
        {true, true, {"John chapter 3. Verse 16. " + John316, "Verse 17. " + John317, "Verse 18. " + John318}},
        {false, true, {"Verse 16. " + John316, "Verse 17. " + John317, "Verse 18. " + John318}},
        {true, false, {"John chapter 3. " + John316, John317, John318}},
        {false, false, {John316, John317, John318}},
    };
    const std::vector<int> verses = Verses({"John 3:16", "John 3:17", "John 3:18"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.headings) + std::to_string(c.numbers));
        Preferences preferences;
        preferences.readHeadings = c.headings;
        preferences.readVerseNumbers = c.numbers;
        const std::vector<SpokenVerse> sequence = ReadingSequence(verses, preferences);
        ASSERT_EQ(sequence.size(), c.texts.size());
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            EXPECT_EQ(sequence[i].verse, verses[i]);
            EXPECT_EQ(sequence[i].text, c.texts[i]);
        }
    }
}

TEST(ReadAloud, SuppliedWordsAndTitlesAreReadAsWordsAndEachNewChapterIsAnnounced) {
    const struct {
        std::string_view in, out;
    } texts[] = {
        {"born of water and [of] the Spirit, he", "born of water and of the Spirit, he"},
        {"<<A Psalm of David, when he fled from Absalom his son.>> LORD, how",
         "A Psalm of David, when he fled from Absalom his son. LORD, how"},
        {"<<To the chief Musician, A Psalm>> Hear me", "To the chief Musician, A Psalm. Hear me"},
        {"[even] the Son", "even the Son"},
    };
    for (const auto& t : texts) EXPECT_EQ(SpeakableVerseText(t.in), t.out);

    Preferences preferences;
    const auto sequence = ReadingSequence(Verses({"Psalms 23:6", "Psalms 24:1", "Proverbs 1:1"}), preferences);
    ASSERT_EQ(sequence.size(), 3u);
    EXPECT_TRUE(sequence[0].text.starts_with("Psalm 23. Verse 6. Surely goodness")) << sequence[0].text;
    EXPECT_TRUE(sequence[1].text.starts_with("Psalm 24. Verse 1. A Psalm of David. The earth")) << sequence[1].text;
    EXPECT_TRUE(sequence[2].text.starts_with("Proverbs chapter 1. Verse 1. ")) << sequence[2].text;
}

TEST(ReadAloud, ReadingStartsAtTheSelectionOrAtTheVerseAtTheReadingPosition) {
    const std::vector<int> page = Verses({"John 3:15", "John 3:16", "John 3:17", "John 3:18"});
    const struct {
        std::string_view selection, link;
        std::vector<int> read;
    } cases[] = {
        {"", "", page},
        {"", "related:John 3:17", Verses({"John 3:17", "John 3:18"})},
        {"", "John 3:18", Verses({"John 3:18"})},
        {"", "related:John 4:1", page},  // not a verse of the page
        {"loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish",
         "related:John 3:18", Verses({"John 3:16"})},
        {"  \n", "related:John 3:16", Verses({"John 3:16", "John 3:17", "John 3:18"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + " | " + std::string(c.link));
        EXPECT_EQ(VersesToRead(page, c.selection, c.link), c.read);
    }
}

// John 3:16-18 read by a recording voice, the verses' words alone (no
// headings, no verse numbers), and the verses highlighted on the way.
struct ThreeVerses {
    const std::vector<int> verses = Verses({"John 3:16", "John 3:17", "John 3:18"});
    RecordingVoice voice;
    ReadAloud reading{voice};
    std::vector<std::optional<VerseIndex>> highlighted;

    ThreeVerses() {
        reading.onVerse = [this](std::optional<VerseIndex> v) { highlighted.push_back(v); };
    }
    void Start() {
        Preferences preferences;
        preferences.readHeadings = false;
        preferences.readVerseNumbers = false;
        reading.Start(ReadingSequence(verses, preferences));
    }
};

class ReadAloudJohn3 : public ::testing::Test, protected ThreeVerses {};

TEST_F(ReadAloudJohn3, ReadsVerseByVerseAndTheHighlightMovesWithEachVerse) {
    Start();
    // One verse at a time: the next is handed over once the one before is
    // spoken through.
    EXPECT_EQ(voice.spoken, std::vector<std::string>({John316}));
    voice.Finish();
    voice.Finish();
    voice.Finish();
    EXPECT_EQ(voice.spoken, std::vector<std::string>({John316, John317, John318}));
    EXPECT_EQ(highlighted, (std::vector<std::optional<VerseIndex>>{verses[0], verses[1], verses[2], std::nullopt}));
    EXPECT_FALSE(reading.Reading());
}

TEST_F(ReadAloudJohn3, PauseResumeNextPreviousSpeedAndStop) {
    Start();
    voice.calls.clear();

    reading.TogglePause();
    EXPECT_TRUE(reading.Paused());
    // Moved to while paused: highlighted at once, spoken once resumed.
    reading.Next();
    EXPECT_EQ(reading.CurrentVerse(), verses[1]);
    EXPECT_EQ(voice.spoken.size(), 1u);
    reading.TogglePause();
    EXPECT_EQ(voice.spoken.back(), John317);
    EXPECT_EQ(voice.calls, std::vector<std::string>({"pause", "cancel", "resume"}));

    reading.Previous();
    EXPECT_EQ(voice.spoken.back(), John316);
    reading.Previous();  // at the first verse: nothing before it
    EXPECT_EQ(reading.CurrentVerse(), verses[0]);

    voice.calls.clear();
    reading.Faster();
    reading.Faster();
    reading.Slower();
    EXPECT_EQ(voice.calls, std::vector<std::string>({"rate 10", "rate 20", "rate 10"}));
    for (int i = 0; i < 30; ++i) reading.Slower();
    EXPECT_EQ(reading.Rate(), -100);

    // Stopped: the highlight goes, and the voice's late report of the text
    // it was speaking moves nothing.
    auto late = voice.pending.back();
    reading.Stop();
    EXPECT_FALSE(reading.Reading());
    EXPECT_EQ(highlighted.back(), std::nullopt);
    const std::size_t handed = voice.spoken.size();
    late();
    EXPECT_EQ(voice.spoken.size(), handed);
    EXPECT_FALSE(reading.Reading());
    EXPECT_EQ(highlighted,
              (std::vector<std::optional<VerseIndex>>{verses[0], verses[1], verses[0], std::nullopt}));
}

// A voice that does not take a text (a service that stopped, or a system
// voice that is only a stub) ends the reading and says so, at the first
// verse or at a later one; nothing stays highlighted.
TEST(ReadAloud, AVoiceThatRefusesTheTextEndsTheReadingAndSaysSo) {
    for (const int refusedFrom : {0, 1}) {
        SCOPED_TRACE(refusedFrom);
        ThreeVerses t;
        int refusals = 0;
        t.reading.onRefused = [&] { ++refusals; };
        t.voice.refuse = refusedFrom == 0;
        t.Start();
        if (refusedFrom == 1) {
            EXPECT_EQ(refusals, 0);
            t.voice.refuse = true;
            t.voice.Finish();
        }
        EXPECT_EQ(refusals, 1);
        EXPECT_FALSE(t.reading.Reading());
        ASSERT_FALSE(t.highlighted.empty());
        EXPECT_EQ(t.highlighted.back(), std::nullopt);
        EXPECT_EQ(t.voice.spoken.size(), static_cast<std::size_t>(refusedFrom));
    }
}

// The texts are speech a synthesizer makes sense of: John 3:16 spoken by
// espeak-ng into a sound file lasts about as long as a reader takes.
TEST(ReadAloud, EspeakSpeaksTheVerseIntoASoundFileOfAPlausibleLength) {
    if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
    Preferences preferences;
    const auto sequence = ReadingSequence(Verses({"John 3:16"}), preferences);
    ASSERT_EQ(sequence.size(), 1u);
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "read-aloud";
    std::filesystem::create_directories(dir);
    const std::filesystem::path text = dir / "verse.txt", wav = dir / "verse.wav";
    std::ofstream(text) << sequence[0].text;
    std::filesystem::remove(wav);
    const std::string command = "espeak-ng -w '" + wav.string() + "' -f '" + text.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // A WAV file of 16-bit mono samples: the rate at byte 24, the data
    // after a 44-byte header.
    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    const auto u32 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    const double seconds = static_cast<double>(bytes.size() - 44) / 2.0 / u32(24);
    // 29 words with the heading and the number: some 8 to 12 seconds at the
    // usual speed.
    EXPECT_GT(seconds, 5.0);
    EXPECT_LT(seconds, 20.0);
    // Not silence: the samples swing.
    int loud = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (sample > 3000 || sample < -3000) ++loud;
    }
    EXPECT_GT(loud, 1000);
}

}  // namespace
}  // namespace quillmere
