// A study note's Markdown over any bytes: the HTML holds only the tags of
// Markdown itself with their own attributes, never raw HTML, an event
// attribute or a script link.
#include <algorithm>
#include <array>

#include "FuzzSupport.h"
#include "data/AsciiText.h"
#include "render/Markdown.h"

// Renders any bytes as a study note's Markdown and scans each '<' of the HTML, aborting through
// Finding when a tag name is outside the allowed list, when a quoted attribute has a name other
// than the six listed, or when an attribute's value begins with a script scheme.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    const std::string_view input = fuzz::Text(data, size);
    const std::string html = MarkdownHtml(input);
    static constexpr std::array<std::string_view, 21> Allowed = {
        "p", "h1", "h2", "h3", "h4", "h5", "h6", "em", "strong", "ul", "ol", "li", "blockquote", "a", "code", "pre",
        "hr", "br", "img", "del", "sup"};
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        std::size_t name = at + 1;
        if (name < html.size() && html[name] == '/') ++name;
        std::size_t end = name;
        while (end < html.size() && (IsAsciiLetter(html[end]) || IsAsciiDigit(html[end]))) ++end;
        // A '<' followed by no letter or digit yields an empty name, which is not allowed, so any
        // literal '<' from the input must come out escaped.
        const std::string tag = AsciiLower(std::string_view(html).substr(name, end - name));
        if (std::find(Allowed.begin(), Allowed.end(), tag) == Allowed.end())
            fuzz::Finding("a tag not of Markdown in a study note", input);
        // Attribute values are escaped: each '="' begins a real attribute.
        const std::size_t close = html.find('>', at);
        // Lowercased, so a mixed-case name or scheme such as "JavaScript:" is still caught.
        const std::string inside = AsciiLower(std::string_view(html).substr(at, close - at));
        for (std::size_t eq = inside.find("=\""); eq != std::string::npos; eq = inside.find("=\"", eq + 2)) {
            std::size_t word = eq;
            while (word > 0 && IsAsciiLetter(inside[word - 1])) --word;
            const std::string_view attribute = std::string_view(inside).substr(word, eq - word);
            if (attribute != "href" && attribute != "title" && attribute != "src" && attribute != "alt" &&
                attribute != "start" && attribute != "class")
                fuzz::Finding("an attribute not of Markdown in a study note", input);
            const std::string_view value = std::string_view(inside).substr(eq + 2);
            if (value.starts_with("javascript:") || value.starts_with("vbscript:"))
                fuzz::Finding("a script link in a study note", input);
        }
    }
    return 0;
}
