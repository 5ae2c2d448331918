/*
 * Turns a page's verses into the texts a voice speaks and reads them one at a time. The free
 * functions build the list: verse indexes become references and speakable text, with optional
 * chapter headings and verse numbers, starting from a selection or the reading position. ReadAloud
 * keeps that list, the position at_ and the pause state. SpeakCurrent hands the current text to
 * the voice under a new utterance number. The voice's report of the finished text reaches Spoken
 * through toOwnThread, which moves on and speaks the next verse, while Announce reports each
 * change of verse.
 */
#include "session/ReadAloud.h"

#include <algorithm>

#include "session/CopyWithReference.h"

namespace quillmere {

namespace {

// An index outside the table gives an empty view instead of reading past the table.
std::string_view VerseString(int verse) {
    return verse >= 0 && verse < VerseCount ? VerseTable[verse] : std::string_view{};
}

// "John 3:16" of a verse.
std::string ReferenceOf(int verse) {
    const VerseAddress a = SplitVerseString(VerseString(verse));
    return std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse);
}

std::string HeadingOf(const VerseAddress& a) {
    if (a.book == "Psalms") return "Psalm " + std::string(a.chapter) + ". ";
    return std::string(a.book) + " chapter " + std::string(a.chapter) + ". ";
}

}  // namespace

std::string VerseLinkOf(VerseIndex verse) { return "related:" + ReferenceOf(verse); }

std::string SpeakableVerseText(std::string_view verseText) {
    std::string out;
    out.reserve(verseText.size());
    for (std::size_t i = 0; i < verseText.size(); ++i) {
        const char c = verseText[i];
        if (c == '[' || c == ']') continue;
        if (c == '<' || c == '>') {
            // A psalm's title, <<...>>: its end reads as a sentence's.
            if (c == '>' && i + 1 < verseText.size() && verseText[i + 1] == '>') {
                ++i;
                while (!out.empty() && out.back() == ' ') out.pop_back();
                if (!out.empty() && out.back() != '.' && out.back() != '?' && out.back() != '!') out += '.';
            }
            continue;
        }
        out += c;
    }
    const auto first = out.find_first_not_of(' ');
    const auto last = out.find_last_not_of(' ');
    // Trims the spaces left at either end; empty or all-space text gives an empty string.
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

std::vector<SpokenVerse> ReadingSequence(std::span<const int> verses, const Preferences& preferences) {
    std::vector<SpokenVerse> sequence;
    sequence.reserve(verses.size());
    std::string_view book, chapter;
    for (int verse : verses) {
        const VerseAddress a = SplitVerseString(VerseString(verse));
        if (a.text.empty() && a.book.empty()) continue;
        std::string text;
        // book and chapter start empty, so with headings on, the first verse read always gets one.
        if (preferences.readHeadings && (a.book != book || a.chapter != chapter)) text += HeadingOf(a);
        book = a.book;
        chapter = a.chapter;
        if (preferences.readVerseNumbers) text += "Verse " + std::string(a.verse) + ". ";
        text += SpeakableVerseText(a.text);
        sequence.push_back({verse, std::move(text)});
    }
    return sequence;
}

std::size_t ReadingStart(std::span<const int> pageVerses, std::string_view verseLink) {
    constexpr std::string_view Related = "related:";
    if (verseLink.starts_with(Related)) verseLink.remove_prefix(Related.size());
    if (verseLink.empty()) return 0;
    for (std::size_t i = 0; i < pageVerses.size(); ++i) {
        if (ReferenceOf(pageVerses[i]) == verseLink) return i;
    }
    return 0;
}

std::vector<int> VersesToRead(std::span<const int> pageVerses, std::string_view selection,
                              std::string_view verseLinkAtPosition) {
    // A selection of only whitespace counts as none.
    if (selection.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        const std::vector<VerseIndex> selected = SelectedVerses(selection, pageVerses);
        if (!selected.empty()) return {selected.begin(), selected.end()};
    }
    const std::size_t from = ReadingStart(pageVerses, verseLinkAtPosition);
    // With no page verses, from is 0 and the range is empty.
    return {pageVerses.begin() + static_cast<std::ptrdiff_t>(std::min(from, pageVerses.size())), pageVerses.end()};
}

void ReadAloud::Start(std::vector<SpokenVerse> verses) {
    voice_.Cancel();
    verses_ = std::move(verses);
    at_ = 0;
    // The voice is resumed so a reading paused before does not leave it paused.
    if (paused_) voice_.Resume();
    paused_ = false;
    SpeakCurrent();
    Announce();
}

void ReadAloud::Stop() {
    if (!Reading() && !paused_) return;
    voice_.Cancel();
    if (paused_) voice_.Resume();
    paused_ = false;
    unspoken_ = false;
    // A report for the cancelled text still carries the old number, so Spoken ignores it.
    ++utterance_;
    verses_.clear();
    at_ = 0;
    Announce();
}

void ReadAloud::TogglePause() {
    if (!Reading()) return;
    paused_ = !paused_;
    if (paused_) {
        voice_.Pause();
        return;
    }
    voice_.Resume();
    // Speaks a verse moved to while paused, which SpeakCurrent only marked as unspoken.
    if (unspoken_) SpeakCurrent();
}

std::optional<VerseIndex> ReadAloud::CurrentVerse() const {
    if (!Reading()) return std::nullopt;
    return verses_[at_].verse;
}

void ReadAloud::SpeakCurrent() {
    if (!Reading()) return;
    if (paused_) {
        unspoken_ = true;
        return;
    }
    unspoken_ = false;
    const unsigned long utterance = ++utterance_;
    // The callback carries this text's number, so a report that arrives after a cancel or a move
    // no longer matches utterance_.
    const bool handed = voice_.Speak(verses_[at_].text, [this, utterance] {
        toOwnThread([this, utterance] { Spoken(utterance); });
    });
    // A voice that refuses the text ends the reading.
    if (!handed) {
        verses_.clear();
        at_ = 0;
        if (onRefused) onRefused();
    }
}

void ReadAloud::Spoken(unsigned long utterance) {
    if (utterance != utterance_ || !Reading()) return;
    ++at_;
    // After the last verse the list is cleared, so SpeakCurrent does nothing and Announce reports
    // no verse.
    if (!Reading()) verses_.clear(), at_ = 0;
    SpeakCurrent();
    Announce();
}

void ReadAloud::MoveBy(int step) {
    if (!Reading()) return;
    const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(at_) + step;
    // A step past either end is ignored, as with Previous on the first verse.
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(verses_.size())) return;
    voice_.Cancel();
    ++utterance_;
    at_ = static_cast<std::size_t>(to);
    SpeakCurrent();
    Announce();
}

void ReadAloud::ChangeRate(int by) {
    // For example, 95 + 10 clamps to 100, and a further Faster leaves the rate at 100 without
    // calling the voice.
    const int rate = std::clamp(rate_ + by, -100, 100);
    if (rate == rate_) return;
    rate_ = rate;
    voice_.SetRate(rate_);
}

void ReadAloud::Announce() {
    if (onVerse) onVerse(CurrentVerse());
}

}  // namespace quillmere
