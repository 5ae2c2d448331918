// A study note's Markdown as HTML: the Markdown a note is written in
// becomes markup, raw HTML and scripts never do, references become links.
#include <gtest/gtest.h>

#include "personal/JournalFiles.h"
#include "render/Markdown.h"

namespace quillmere {
namespace {

TEST(Markdown, MarksUpTheTextButNeverRawHtmlOrScripts) {
    // When the reason string is not empty, the test is skipped and the reason is shown.
    if (!MarkdownUnavailableReason().empty()) GTEST_SKIP() << MarkdownUnavailableReason();
    // Every "has" piece must be in the HTML and no "hasNot" piece may be.
    struct Case {
        const char* markdown;
        std::vector<const char*> has;
        std::vector<const char*> hasNot;
    };
    // Raw HTML, scripts and comments come out as escaped text rather than being dropped, for
    // example "&lt;script&gt;". javascript: targets of links and images do not appear at all.
    // References become links in plain text and in headings, but not inside a code span or the
    // text of an existing link. "Mark 99:1" stays plain.
    const Case cases[] = {
        {"# Grace\n\n*free* and **full**\n\n- one\n- two\n\n> a quote\n\n[site](https://example.org/)",
         {"<h1>Grace</h1>", "<em>free</em>", "<strong>full</strong>", "<li>one</li>", "<blockquote>",
          "<a href=\"https://example.org/\">site</a>"},
         {}},
        {"<script>alert(1)</script>",
         {"&lt;script&gt;alert(1)&lt;/script&gt;"}, {"<script"}},
        {"text <b onclick=\"steal()\">bold</b> <img src=x onerror=alert(1)>",
         {"&lt;b onclick=&quot;steal()&quot;&gt;", "&lt;img src=x onerror=alert(1)&gt;"}, {"<b ", "<img"}},
        {"<div>\n<iframe src=\"https://evil\"></iframe>\n</div>", {"&lt;iframe"}, {"<iframe", "<div"}},
        {"[click](javascript:alert(1)) ![x](javascript:alert(2))", {}, {"javascript:"}},
        {"<!-- hidden --> seen", {"&lt;!-- hidden --&gt;"}, {"<!--"}},
        // References in the text become queries, not those in code or
        // already in a link's text.
        {"see Rom 8:28-39 and 1 Cor 13, or `John 3:16` in code, or [Ps 23](https://x.org/)",
         {"see <a href=\"Rom 8:28-39\">Rom 8:28-39</a>", "<a href=\"1 Cor 13\">1 Cor 13</a>", "<code>John 3:16</code>",
          "<a href=\"https://x.org/\">Ps 23</a>"},
         {"<a href=\"John 3:16\">", "<a href=\"Ps 23\">"}},
        {"# Notes on John 3\n\nMark 99:1 is no verse", {"<h1>Notes on <a href=\"John 3\">John 3</a></h1>"},
         {"<a href=\"Mark 99:1\">"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        const std::string html = MarkdownHtml(c.markdown);
        // On failure, the whole HTML is printed after the missing piece.
        for (const char* has : c.has) EXPECT_NE(html.find(has), std::string::npos) << has << "\n" << html;
        for (const char* hasNot : c.hasNot) EXPECT_EQ(html.find(hasNot), std::string::npos) << hasNot << "\n" << html;
    }
}

TEST(Markdown, TakesAnyBytesAndAnySize) {
    std::string bytes;
    // All 256 byte values, NUL included, surround the script.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string html = MarkdownHtml(bytes + "<script>x</script>" + bytes);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Deep nesting and a long text: rendered, not refused.
    const std::string deep = std::string(20000, '>') + " deep " + std::string(5000, '[') + std::string(5000, '*');
    EXPECT_FALSE(MarkdownHtml(deep).empty());
    std::string longText;
    for (int i = 0; i < 20000; ++i) longText += "- item John 3:16 *x*\n";
    // 20000 list items; the HTML must be longer than the input, since each item gains markup and a
    // link.
    EXPECT_GT(MarkdownHtml(longText).size(), longText.size());
}

TEST(JournalFiles, ATitleComesFromTheFrontMatterOrTheFirstHeading) {
    // The title comes from the front-matter title, with \" turned into a quote. Otherwise it is
    // the first heading of any level, without trailing #s, or else the first non-blank line.
    // "#hashtag" has no space, so it is no heading. An empty text gives an empty title.
    const std::pair<const char*, const char*> cases[] = {
        {"# Grace in Romans\n\ntext", "Grace in Romans"},
        {"intro line\n\n## Second level ##\n", "Second level"},
        {"   \n\nplain first line\nmore", "plain first line"},
        {"#hashtag is no heading\n", "#hashtag is no heading"},
        {"---\ntitle: \"From \\\"front\\\" matter\"\n---\n# Heading\n", "From \"front\" matter"},
        {"", ""},
    };
    for (const auto& [text, title] : cases) EXPECT_EQ(StudyNoteOfFileText(text).title, title) << text;
}

TEST(JournalFiles, AFileReadsBackToTheSameNote) {
    // The fields are the id, the uid, a title with quotes and a colon, a body that holds its own
    // "---" line, and the created and modified times.
    StudyNote note{7, "0123456789abcdef0123456789abcdef", "A \"title\": with colon", "# Body\n\n---\n\nsee John 3:16\n",
                   1798113600, 1798200000};
    const std::string file = StudyNoteFileText(note);
    // The title is quoted with its inner quotes escaped, and the two times are written as UTC.
    EXPECT_TRUE(file.starts_with("---\ntitle: \"A \\\"title\\\": with colon\"\nuid: 0123456789abcdef0123456789abcdef\n"
                                 "created: 2026-12-24T12:00:00Z\nmodified: 2026-12-25T12:00:00Z\n---\n\n"))
        << file;
    StudyNote back = StudyNoteOfFileText(file);
    // The id is not read back from the file, so it is copied before comparing.
    back.id = note.id;
    EXPECT_EQ(back, note);
    // The name is the created date, the title lowercased with the punctuation dropped and hyphens
    // for spaces, then the id and ".md".
    EXPECT_EQ(StudyNoteFileName(note), "2026-12-24-a-title-with-colon-7.md");
    // A front matter never closed is text.
    const StudyNote open = StudyNoteOfFileText("---\ntitle: x\nno end");
    // With no closing "---", the whole text is the body and its first line is the title.
    EXPECT_EQ(open.title, "---");
    EXPECT_EQ(open.text, "---\ntitle: x\nno end");
}

}  // namespace
}  // namespace quillmere
