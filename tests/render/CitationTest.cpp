// The citation of verses copied with their reference.
#include "render/Citation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refs/BookNames.h"

namespace quillmere::test {
namespace {

// The verse index of "Book c:v".
VerseIndex V(std::string_view reference) {
    // The trailing space keeps "John 3:1" from matching "John 3:16 ...". It returns the first
    // table verse that starts with the prefix; otherwise it records a test failure and returns -1.
    const std::string prefix = std::string(reference) + " ";
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        if (VerseTable[v].starts_with(prefix)) return v;
    }
    ADD_FAILURE() << reference;
    return -1;
}

TEST(Citation, TheChoicesShapeTextAndHtml) {
    using enum CitationReference;
    using enum CitationSupplied;
    // In these cases the first flag adds " KJV" after the reference and the second numbers the
    // verses. Italics set supplied words in <i> in the HTML but leave them plain in the text.
    // Before puts the reference ahead of the quotation.
    struct Case {
        std::vector<std::string_view> verses;
        CitationChoices choices;
        std::string text;
        std::string html;
    } cases[] = {
        // The defaults: a pasted quotation.
        {{"John 3:16"}, {},
         "\"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
         "not perish, but have everlasting life.\" John 3:16 KJV",
         "<p>&quot;For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
         "should not perish, but have everlasting life.&quot; John 3:16 KJV</p>"},
        // Supplied words: italics (plain in the text), brackets, plain.
        {{"Genesis 1:4"}, {After, false, false, Italics},
         "\"And God saw the light, that it was good: and God divided the light from the darkness.\" Genesis 1:4",
         "<p>&quot;And God saw the light, that <i>it was</i> good: and God divided the light from the darkness.&quot; "
         "Genesis 1:4</p>"},
        {{"Genesis 1:4"}, {Before, true, false, Brackets},
         "Genesis 1:4 KJV \"And God saw the light, that [it was] good: and God divided the light from the darkness.\"",
         "<p>Genesis 1:4 KJV &quot;And God saw the light, that [it was] good: and God divided the light from the "
         "darkness.&quot;</p>"},
        {{"Genesis 1:4"}, {After, false, false, Plain},
         "\"And God saw the light, that it was good: and God divided the light from the darkness.\" Genesis 1:4",
         "<p>&quot;And God saw the light, that it was good: and God divided the light from the darkness.&quot; "
         "Genesis 1:4</p>"},
        // Verses in a row make one quotation; numbers mark each verse, with
        // the chapter where the run enters a new one.
        {{"John 3:36", "John 4:1"}, {After, true, true, Plain},
         "\"36 He that believeth on the Son hath everlasting life: and he that believeth not the Son shall not see "
         "life; but the wrath of God abideth on him. 4:1 When therefore the Lord knew how the Pharisees had heard "
         "that Jesus made and baptized more disciples than John,\" John 3:36-4:1 KJV",
         "<p>&quot;<sup>36</sup> He that believeth on the Son hath everlasting life: and he that believeth not the "
         "Son shall not see life; but the wrath of God abideth on him. <sup>4:1</sup> When therefore the Lord knew "
         "how the Pharisees had heard that Jesus made and baptized more disciples than John,&quot; John 3:36-4:1 KJV</p>"},
        // A gap, another book: quotations of their own; a repeat once.
        {{"Jude 1:25", "Revelation 1:1", "Revelation 1:3", "Revelation 1:3"}, {After, false, false, Italics},
         "\"To the only wise God our Saviour, be glory and majesty, dominion and power, both now and ever. Amen.\" "
         "Jude 1:25\n"
         "\"The Revelation of Jesus Christ, which God gave unto him, to shew unto his servants things which must "
         "shortly come to pass; and he sent and signified it by his angel unto his servant John:\" Revelation 1:1\n"
         "\"Blessed is he that readeth, and they that hear the words of this prophecy, and keep those things which "
         "are written therein: for the time is at hand.\" Revelation 1:3",
         ""},
        // The text's own angle brackets (a psalm's title) are escaped in HTML.
        {{"Psalms 3:1"}, {After, false, false, Plain},
         "\"<<A Psalm of David, when he fled from Absalom his son.>> LORD, how are they increased that trouble me! "
         "many are they that rise up against me.\" Psalms 3:1",
         "<p>&quot;&lt;&lt;A Psalm of David, when he fled from Absalom his son.&gt;&gt; LORD, how are they increased "
         "that trouble me! many are they that rise up against me.&quot; Psalms 3:1</p>"},
    };
    // The text is always compared. The HTML is compared only when a case gives one, so the
    // multi-quotation case with an empty html checks the text alone.
    for (const Case& c : cases) {
        std::vector<VerseIndex> verses;
        for (const auto r : c.verses) verses.push_back(V(r));
        // The repeated Revelation 1:3 in the gap case must come out once. Verses from another
        // book, or after a gap, start a quotation of their own on a new line.
        const Citation citation = CiteVerses(verses, c.choices);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(citation.text, c.text);
        if (!c.html.empty()) {
            EXPECT_EQ(citation.html, c.html);
        }
    }
}

TEST(Citation, NoVersesOrVersesOutsideTheTextGiveNothing) {
    const std::vector<VerseIndex> none;
    EXPECT_TRUE(CiteVerses(none, {}).text.empty());
    // Indices below zero or at or past VerseCount are all dropped. A list holding only those gives
    // empty text and empty HTML, just like an empty list.
    const std::vector<VerseIndex> outside = {-1, VerseCount, VerseCount + 5};
    const Citation c = CiteVerses(outside, {});
    EXPECT_TRUE(c.text.empty());
    EXPECT_TRUE(c.html.empty());
}

TEST(Citation, RunReferences) {
    // Within one chapter the end gives only the verse, as in "3:16-18". Across chapters both
    // chapter and verse are given, as in "3:36-4:2". A book name of several words stays whole.
    EXPECT_EQ(RunReference(V("John 3:16"), V("John 3:16")), "John 3:16");
    EXPECT_EQ(RunReference(V("John 3:16"), V("John 3:18")), "John 3:16-18");
    EXPECT_EQ(RunReference(V("John 3:36"), V("John 4:2")), "John 3:36-4:2");
    EXPECT_EQ(RunReference(V("Obadiah 1:1"), V("Obadiah 1:21")), "Obadiah 1:1-21");
    EXPECT_EQ(RunReference(V("Song of Solomon 2:1"), V("Song of Solomon 2:2")), "Song of Solomon 2:1-2");
}

}  // namespace
}  // namespace quillmere::test
