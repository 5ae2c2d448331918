// Nave's tables against the converted file, counted here on their own: the
// lines and references of a few topics, and the topics citing a few verses
// found by reading the references' text, not through the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/Naves.h"
#include "data/VerseStore.h"

namespace quillmere {
namespace {

// One tab-separated line of naves.tsv. Column 0 is the topic, column 1 is skipped, and columns 2
// to 4 are the heading, references and see-also list.
struct FileLine {
    std::string topic, heading, references, see;
};

const std::vector<FileLine>& FileLines() {
    // Parsed once into a static and shared by every test in this file. A file that cannot be
    // opened leaves the list empty, which TopicsCountedInTheConvertedFile reports along with
    // QUILLMERE_NAVES_DIR.
    static const std::vector<FileLine> lines = [] {
        std::vector<FileLine> out;
        std::ifstream in(std::string(QUILLMERE_NAVES_DIR) + "/naves.tsv");
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            // getline yields no field after a final tab, so a line ending in empty columns gives
            // fewer than five fields. They are padded out before indexing.
            for (std::string field; std::getline(ss, field, '\t');) f.push_back(field);
            while (f.size() < 5) f.emplace_back();
            out.push_back({f[0], f[2], f[3], f[4]});
        }
        return out;
    }();
    return lines;
}

// Number of ';'-separated items: "" is 0, and "a;b;c" is 3.
int Items(const std::string& list) {
    if (list.empty()) return 0;
    int n = 1;
    for (char c : list) n += c == ';';
    return n;
}

TEST(Naves, TopicsCountedInTheConvertedFile) {
    ASSERT_FALSE(FileLines().empty()) << QUILLMERE_NAVES_DIR;
    std::set<std::string> names;
    for (const FileLine& l : FileLines()) names.insert(l.topic);
    // Names that occur on many lines count once, so the topic count is the number of distinct
    // names, while the line count covers every line.
    EXPECT_EQ(static_cast<int>(names.size()), NavesTopicCount);
    EXPECT_EQ(static_cast<int>(FileLines().size()), NavesLineCount);

    // FAITH, LOVE, PRAYER; REVERENCE and SIN stand twice in the module and
    // are one topic each here.
    for (const std::string name : {"FAITH", "LOVE", "PRAYER", "REVERENCE", "SIN", "AARON"}) {
        // Topics that stand twice in the file gather the lines of both places under one name, so
        // one TopicLines call must return all of their lines, references and see entries.
        SCOPED_TRACE(name);
        int lines = 0, references = 0, see = 0;
        for (const FileLine& l : FileLines()) {
            if (l.topic != name) continue;
            ++lines;
            references += Items(l.references);
            see += Items(l.see);
        }
        const auto topic = FindTopic(name);
        ASSERT_TRUE(topic);
        const std::vector<TopicLine> got = TopicLines(*topic);
        int gotReferences = 0, gotSee = 0;
        // Each reference item of the file must match one element of verses, so a range such as
        // "John 3:16-18" counts once on both sides.
        for (const TopicLine& l : got) gotReferences += static_cast<int>(l.verses.size()), gotSee += static_cast<int>(l.see.size());
        EXPECT_GT(lines, 0);
        EXPECT_EQ(static_cast<int>(got.size()), lines);
        EXPECT_EQ(gotReferences, references);
        EXPECT_EQ(gotSee, see);
    }
}

TEST(Naves, TopicsByNameAndByWord) {
    struct Case {
        std::string typed;
        std::string found;  // "" none
    } cases[] = {
        {"faith", "FAITH"},          {"  Faith  ", "FAITH"}, {"jesus,  the christ", "JESUS, THE CHRIST"},
        {"angel (a spirit)", "ANGEL (A SPIRIT)"}, {"faithx", ""}, {"", ""}, {"   ", ""}, {"F", ""},
    };
    // As the cases show, FindTopic trims, ignores case and collapses inner runs of blanks. A lone
    // letter or a near miss finds nothing rather than a prefix match.
    for (const Case& c : cases) {
        const auto t = FindTopic(c.typed);
        EXPECT_EQ(t ? std::string(TopicName(*t)) : std::string(), c.found) << c.typed;
    }
    const std::vector<TopicIndex> prayer = TopicsNamed("prayer");
    std::vector<std::string> names;
    for (TopicIndex t : prayer) names.emplace_back(TopicName(t));
    // Both topics whose names hold the word come back, "LORD'S PRAYER" first.
    EXPECT_EQ(names, (std::vector<std::string>{"LORD'S PRAYER", "PRAYER"}));
    EXPECT_TRUE(TopicsNamed("").empty());
    EXPECT_TRUE(TopicsNamed(";;").empty());
    EXPECT_TRUE(TopicsNamed("nosuchwordanywhere").empty());
    // Out-of-range indexes give an empty name and no lines instead of failing.
    EXPECT_EQ(TopicName(-1), "");
    EXPECT_EQ(TopicName(NavesTopicCount), "");
    EXPECT_TRUE(TopicLines(NavesTopicCount).empty());
}

// Whether a reference of the file ("John 3:16", "John 3:16-18",
// "John 3:36-4:2", "Numbers 17", "Numbers 17-18") covers book c:v.
bool Covers(const std::string& ref, const std::string& book, int c, int v) {
    // The book must be followed by a space, so the book "John" does not match "1 John 3:1".
    if (ref.size() <= book.size() || ref.compare(0, book.size(), book) != 0 || ref[book.size()] != ' ') return false;
    const std::string rest = ref.substr(book.size() + 1);
    int c1 = 0, v1 = 0, c2 = 0, v2 = 0;
    char colon = 0, dash = 0;
    std::istringstream in(rest);
    in >> c1;
    // No colon means the whole-chapter form. "Numbers 17-18" reads c1 = 17, then the '-' into
    // dash, then c2 = 18, while "Numbers 17" leaves c2 = c1.
    if (rest.find(':') == std::string::npos) {  // whole chapters
        c2 = c1;
        if (in >> dash) in >> c2;
        return c >= c1 && c <= c2;
    }
    in >> colon >> v1;
    // A single verse unless a dash follows.
    c2 = c1, v2 = v1;
    if (in >> dash) {
        const std::string end = rest.substr(rest.find('-') + 1);
        // The end may name another chapter ("4:2") or only a verse in the same chapter ("18").
        if (end.find(':') != std::string::npos) {
            std::istringstream e(end);
            e >> c2 >> colon >> v2;
        } else {
            v2 = std::stoi(end);
        }
    }
    // Folds chapter and verse into one ordered number, since verse numbers stay under 1000. "John
    // 3:36-4:2" becomes [3036, 4002], and 4:1 (4001) lies inside.
    const auto key = [](int a, int b) { return a * 1000 + b; };
    return key(c, v) >= key(c1, v1) && key(c, v) <= key(c2, v2);
}

TEST(Naves, ReverseIndexAgreesWithTheFile) {
    struct Case {
        std::string book;
        int chapter, verse;
    } cases[] = {{"John", 3, 16}, {"Genesis", 1, 1}, {"Psalms", 119, 105}, {"Numbers", 17, 5}, {"Obadiah", 1, 21}, {"3 John", 1, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book + " " + std::to_string(c.chapter) + ":" + std::to_string(c.verse));
        std::set<std::string> expected;
        // Expected topics come from the reference text of the file, not from the tables under
        // test.
        for (const FileLine& l : FileLines()) {
            std::stringstream ss(l.references);
            for (std::string ref; std::getline(ss, ref, ';');)
                if (Covers(ref, c.book, c.chapter, c.verse)) expected.insert(l.topic);
        }
        VerseIndex v = -1;
        // The trailing blank keeps 1:1 from matching 1:10 or 1:11.
        const std::string prefix = c.book + " " + std::to_string(c.chapter) + ":" + std::to_string(c.verse) + " ";
        for (VerseIndex i = 0; i < VerseCount && v < 0; ++i)
            if (std::string_view(VerseTable[i]).starts_with(prefix)) v = i;
        ASSERT_GE(v, 0);
        // Sets compare names regardless of order and collapse a topic that cites the verse on
        // several lines.
        std::set<std::string> got;
        for (TopicIndex t : TopicsCiting(v)) got.emplace(TopicName(t));
        EXPECT_EQ(got, expected);
    }
    EXPECT_TRUE(TopicsCiting(-1).empty());
    EXPECT_TRUE(TopicsCiting(VerseCount).empty());
}

}  // namespace
}  // namespace quillmere
