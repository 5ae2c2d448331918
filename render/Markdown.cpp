/*
 * Turns study-note Markdown into HTML with cmark, which is either linked in or loaded from a
 * shared library once on first use. When cmark is absent or incomplete, it falls back to escaped
 * plain text. Raw HTML nodes in the parse tree become text nodes before rendering. The rendered
 * HTML is then scanned so that verse references outside links and code become links. Cmark() holds
 * the function pointers in a static, and both MarkdownHtml and MarkdownUnavailableReason go
 * through it.
 */
#include "render/Markdown.h"

#include <cstdlib>
#include <vector>

#include "personal/Citations.h"
#include "personal/Passages.h"
#include "platform/SharedLibrary.h"
#include "refs/References.h"
#include "render/HtmlText.h"
#include "render/PersonalPages.h"

#if defined(QUILLMERE_CMARK_LIBRARY) || defined(QUILLMERE_CMARK_LINKED)
#include <cmark.h>
#endif

namespace quillmere {

namespace {

#if defined(QUILLMERE_CMARK_LIBRARY) || defined(QUILLMERE_CMARK_LINKED)

// The one list of cmark functions used, expanded once to declare the pointers and once to fill
// them.
#define QUILLMERE_CMARK_CALLS(X)                                                                               \
    X(cmark_parse_document) X(cmark_render_html) X(cmark_node_free) X(cmark_iter_new) X(cmark_iter_next)     \
    X(cmark_iter_get_node) X(cmark_iter_free) X(cmark_node_get_type) X(cmark_node_get_literal) X(cmark_node_new) \
    X(cmark_node_set_literal) X(cmark_node_insert_before) X(cmark_node_append_child)

struct CmarkCalls {
#define QUILLMERE_CMARK_POINTER(name) decltype(&::name) name = nullptr;
    QUILLMERE_CMARK_CALLS(QUILLMERE_CMARK_POINTER)
#undef QUILLMERE_CMARK_POINTER
    std::string unavailable;
};

// Any missing symbol yields a fresh CmarkCalls with only the reason set, so callers never see a
// mix of found and null pointers. They test unavailable, not each pointer.
CmarkCalls Load() {
    CmarkCalls calls;
#ifdef QUILLMERE_CMARK_LINKED
    // Linked into the program (Windows, which has no system copy of it).
#define QUILLMERE_CMARK_TAKE(name) calls.name = &::name;
    QUILLMERE_CMARK_CALLS(QUILLMERE_CMARK_TAKE)
#undef QUILLMERE_CMARK_TAKE
    return calls;
#else
    SharedLibrary library(QUILLMERE_CMARK_LIBRARY);
    if (!library.IsLoaded()) {
        calls.unavailable = "The Markdown library cannot be loaded: " + library.Error();
        return calls;
    }
    bool complete = true;
#define QUILLMERE_CMARK_LOOKUP(name)                                                \
    calls.name = reinterpret_cast<decltype(calls.name)>(library.Symbol(#name)); \
    complete = complete && calls.name != nullptr;
    QUILLMERE_CMARK_CALLS(QUILLMERE_CMARK_LOOKUP)
#undef QUILLMERE_CMARK_LOOKUP
    if (!complete) {
        CmarkCalls none;
        none.unavailable = "The Markdown library lacks calls the program needs.";
        return none;
    }
    // Reached only when every symbol was found.
    library.KeepLoaded();
    return calls;
#endif
}

const CmarkCalls& Cmark() {
    // Built once on the first call; a failed load is kept too, so it is not retried.
    static const CmarkCalls calls = Load();
    return calls;
}

// Raw HTML of the text made text again: an inline piece becomes text, a
// block a paragraph of its text. The renderer then escapes it.
void RawHtmlAsText(const CmarkCalls& c, cmark_node* document) {
    // Raw nodes are collected during the walk and replaced only after the iterator is freed, so
    // the tree does not change under the iterator.
    std::vector<cmark_node*> raw;
    cmark_iter* iter = c.cmark_iter_new(document);
    cmark_event_type event;
    while ((event = c.cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* node = c.cmark_iter_get_node(iter);
        const cmark_node_type type = c.cmark_node_get_type(node);
        if (event == CMARK_EVENT_ENTER && (type == CMARK_NODE_HTML_INLINE || type == CMARK_NODE_HTML_BLOCK))
            raw.push_back(node);
    }
    c.cmark_iter_free(iter);
    for (cmark_node* node : raw) {
        const char* literal = c.cmark_node_get_literal(node);
        std::string text = literal ? literal : "";
        cmark_node* textNode = c.cmark_node_new(CMARK_NODE_TEXT);
        // The trailing line breaks of a block are dropped and its text put in a new paragraph, so
        // it stays at block level; an inline piece stays inline.
        if (c.cmark_node_get_type(node) == CMARK_NODE_HTML_BLOCK) {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            c.cmark_node_set_literal(textNode, text.c_str());
            cmark_node* paragraph = c.cmark_node_new(CMARK_NODE_PARAGRAPH);
            c.cmark_node_append_child(paragraph, textNode);
            c.cmark_node_insert_before(node, paragraph);
        } else {
            c.cmark_node_set_literal(textNode, text.c_str());
            c.cmark_node_insert_before(node, textNode);
        }
        // Freeing the raw node unlinks it, leaving its replacement where it stood.
        c.cmark_node_free(node);
    }
}

#endif

// tag is the text after '<' up to and including '>'. "a href=...>" and "a>" match "a", but "abbr>"
// does not.
bool NameIs(std::string_view tag, std::string_view name) {
    return tag.size() >= name.size() && tag.substr(0, name.size()) == name &&
           (tag.size() == name.size() || tag[name.size()] == ' ' || tag[name.size()] == '>');
}

// The references in the text of rendered HTML made links: outside tags,
// links and code.
[[maybe_unused]] std::string LinkReferences(std::string_view html) {
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    // These are counters rather than flags, so nested or repeated opening tags need as many
    // closing tags. A closing tag never takes them below zero.
    int inLink = 0, inCode = 0;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            std::size_t end = html.find('>', i);
            // An unclosed '<' takes the rest of the input as one tag, copied unchanged.
            end = end == std::string_view::npos ? html.size() : end + 1;
            const std::string_view tag = html.substr(i + 1, end - i - 1);
            if (NameIs(tag, "a")) ++inLink;
            else if (NameIs(tag, "/a") && inLink > 0) --inLink;
            else if (NameIs(tag, "code") || NameIs(tag, "pre")) ++inCode;
            else if ((NameIs(tag, "/code") || NameIs(tag, "/pre")) && inCode > 0) --inCode;
            out.append(html.substr(i, end - i));
            i = end;
            continue;
        }
        // ReferenceLengthAt returns 0 where no reference starts. In that case the loop copies one
        // character and tries again at the next.
        if (inLink == 0 && inCode == 0) {
            if (const std::size_t length = ReferenceLengthAt(html, i)) {
                // Only references that name verses of the text ("Mark 99:1"
                // stays text).
                if (PassageOfReference(html.substr(i, length))) {
                    const std::string reference(html.substr(i, length));
                    out += "<a href=\"" + reference + "\">" + reference + "</a>";
                    i += length;
                    continue;
                }
            }
        }
        out += html[i];
        ++i;
    }
    return out;
}

}  // namespace

const std::string& MarkdownUnavailableReason() {
#if defined(QUILLMERE_CMARK_LIBRARY) || defined(QUILLMERE_CMARK_LINKED)
    return Cmark().unavailable;
#else
    static const std::string reason = "This program was built without the Markdown library.";
    return reason;
#endif
}

std::string MarkdownHtml(std::string_view markdown) {
#if defined(QUILLMERE_CMARK_LIBRARY) || defined(QUILLMERE_CMARK_LINKED)
    const CmarkCalls& c = Cmark();
    // Any failure of parse or render falls through to the plain-text form.
    if (c.unavailable.empty()) {
        // Without CMARK_OPT_UNSAFE: no raw HTML and no script links.
        cmark_node* document = c.cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
        if (document) {
            RawHtmlAsText(c, document);
            char* html = c.cmark_render_html(document, CMARK_OPT_DEFAULT);
            c.cmark_node_free(document);
            if (html) {
                std::string out = LinkReferences(html);
                // The rendered buffer is allocated by cmark and released with free once copied.
                std::free(html);
                return out;
            }
        }
    }
#endif
    return "<p>" + NoteTextHtml(markdown) + "</p>";
}

}  // namespace quillmere
