/*
 * Builds the JavaScript text the page view runs. The page script is assembled once, with the
 * shortcut key patterns put into it and the word popup and reading scripts appended, and is meant
 * to run before everything else. The other scripts call what it defines: __quillmereAppend and
 * __quillmereAppendDone queue a long page's pieces and its end, and __quillmereScrollTo scrolls.
 * Text written into a script goes through AppendJsString as a single-quoted literal.
 */
#include "app/PageScript.h"

#include <sstream>

#include "app/ReadingScript.h"
#include "app/WordPopup.h"
#include "session/Shortcuts.h"

namespace quillmere {

namespace {

// Our one script in the page. It runs in every page we load, before the
// page's own markup (which may not run script at all), and reports what the
// window needs: link targets exactly as written in the page, mouse buttons
// with the selection, Ctrl + wheel, keys, scrolling, and the moment the page
// is laid out. The lists of keys it keeps from the web view come from the
// window's shortcuts.
constexpr std::string_view ScriptText = R"JS(
(function () {
  if (window.__quillmere) return;
  window.__quillmere = true;
  var post = function (m) { window.webkit.messageHandlers.quillmere.postMessage(m); };
  var selection = function () { return String(window.getSelection()); };
  document.addEventListener('click', function (e) {
    var a = e.target && e.target.closest ? e.target.closest('a') : null;
    if (!a) return;
    e.preventDefault();
    if (e.button === 0 && a.hasAttribute('href')) post('link\n' + a.getAttribute('href'));
  }, true);
  document.addEventListener('auxclick', function (e) { e.preventDefault(); }, true);
  document.addEventListener('mouseup', function (e) {
    if (e.button === 0) post('leftup\n' + selection());
  }, true);
  // The right button: the engine reports it as the context menu's request
  // (its own menu is off), not always as a button release.
  // The keys that open the page's keyboard menu raise it too: the
  // window opens its menu for the key, and nothing is looked up.
  var menuKeyAt = 0;
  // The Menu key may reach the page as this event alone, without its key:
  // then the window is told of the key here.
  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
    if (Date.now() - menuKeyAt < 1000) { menuKeyAt = 0; return; }
    if (e.button !== 2) { post('key\n\nContextMenu'); return; }
    post('rightup\n' + selection());
  }, true);
  document.addEventListener('wheel', function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    post('zoom\n' + (e.deltaY > 0 ? '-1' : '1'));
  }, { capture: true, passive: false });
  document.addEventListener('keydown', function (e) {
    var k = e.key;
    var mods = (e.ctrlKey ? 'c' : '') + (e.altKey ? 'a' : '') + (e.shiftKey ? 's' : '');
    if (e.ctrlKey && !e.altKey && (k === 'a' || k === 'A')) {
      e.preventDefault();
      window.getSelection().selectAllChildren(document.body);
      post('selectall\n' + selection());
      return;
    }
    // Enter on a link reached with Tab follows the link (the engine clicks it).
    var focused = document.activeElement;
    if (k === 'Enter' && !e.ctrlKey && !e.altKey && focused && focused.tagName === 'A') return;
    if (k === 'ContextMenu' || (k === 'F10' && e.shiftKey)) menuKeyAt = Date.now();
    var printable = k.length === 1 && k.charCodeAt(0) > 32 && k.charCodeAt(0) < 126;
    var mine = (e.ctrlKey || e.altKey) ? /@KEYS_WITH_CTRL_OR_ALT@/.test(k)
                                        : (printable || /@KEYS_WITHOUT@/.test(k));
    if (mine) e.preventDefault();
    post('key\n' + mods + '\n' + k);
  }, true);
  var scrollQueued = false;
  window.addEventListener('scroll', function () {
    if (scrollQueued) return;
    scrollQueued = true;
    requestAnimationFrame(function () {
      scrollQueued = false;
      post('scroll\n' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY));
    });
  }, true);
  window.addEventListener('load', function () {
    // The spare view lays out its sample page out of sight, so its engine
    // process has fonts and layout ready for the first page it shows.
    if (document.getElementById('quillmere-warm')) { void document.body.offsetHeight; return; }
    var meta = document.querySelector('meta[name="quillmere-page"]');
    var serial = meta ? meta.getAttribute('content') : '0';
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { post('shown\n' + serial); });
    });
  });
  // The rest of a long page arrives in pieces after its first screen is
  // shown; each piece is added in a task of its own so input keeps flowing.
  var pieces = [];
  var adding = false;
  var addNext = function () {
    if (!pieces.length) { adding = false; return; }
    var p = pieces.shift();
    if (p.done) {
      post('complete\n' + p.serial);
    } else {
      var cell = document.getElementsByTagName('td')[0];
      if (cell) {
        var from = cell.childNodes.length;
        cell.insertAdjacentHTML('beforeend', p.html);
        if (window.__quillmereWrapText) window.__quillmereWrapText(from);
      }
    }
    setTimeout(addNext, 0);
  };
  var queue = function (p) {
    pieces.push(p);
    if (!adding) { adding = true; setTimeout(addNext, 0); }
  };
  window.__quillmereAppend = function (html) { queue({ html: html }); };
  window.__quillmereAppendDone = function (serial) { queue({ done: true, serial: serial }); };
  window.__quillmereScrollTo = function (x, y) {
    var blocks = document.getElementsByClassName('qm-block');
    for (var i = 0; i < blocks.length; ++i) {
      if (blocks[i].offsetTop > y + window.innerHeight) break;
      blocks[i].style.contentVisibility = 'visible';
    }
    window.scrollTo(x, y);
    post('scroll\n' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY));
  };
})();
)JS";

// Only the first occurrence is replaced, and a missing placeholder leaves the text unchanged; each
// placeholder appears once in ScriptText.
void ReplaceOnce(std::string& text, std::string_view placeholder, const std::string& by) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), by);
}

}  // namespace

const std::string& PageScript() {
    // The function-local static is built on the first call and then returned by reference, so
    // every later call gets the same string without rebuilding it.
    static const std::string script = [] {
        std::string s(ScriptText);
        // What PageKeyPattern returns goes between the slashes of a regular expression literal.
        // The placeholders are replaced before the other scripts are appended, so those scripts
        // are never searched for them.
        ReplaceOnce(s, "@KEYS_WITH_CTRL_OR_ALT@", PageKeyPattern(true));
        ReplaceOnce(s, "@KEYS_WITHOUT@", PageKeyPattern(false));
        // The three scripts run as one text, with the page script first.
        s += WordPopupScript();
        s += ReadingScript();
        return s;
    }();
    return script;
}

std::string StyleScript(const ViewStyle& style) {
    // A size of zero or less falls back to the standard size: fontPoints 0 and standardPoints 12
    // give "s.fontSize='12pt'".
    const double points = style.fontPoints > 0 ? style.fontPoints : style.standardPoints;
    std::ostringstream js;
    // The script returns at once when the page has no body yet, so it styles nothing until one
    // exists.
    js << "(function(){var s=document.body?document.body.style:null;if(!s)return;"
       << "s.fontSize='" << points << "pt';"
       << "s.fontFamily=" << JsString(CssFontFamily(style.fontFace, style.standardFace)) << ";";
    // The colour goes on the root element as well as the body, so the area the body's box does not
    // cover gets it too.
    js << "document.documentElement.style.backgroundColor='" << style.background.ToHtml() << "';"
       << "s.backgroundColor='" << style.background.ToHtml() << "';";
    if (!style.backgroundImageUrl.empty()) {
        js << "s.backgroundImage='url(\"" << style.backgroundImageUrl << "\")';";
    } else {
        js << "s.backgroundImage='none';";
    }
    js << "})();";
    return js.str();
}

std::string ScrollToScript(ScrollPoint at) {
    // The guard skips the call where the page has no __quillmereScrollTo. For example, (0, 1200)
    // gives "window.__quillmereScrollTo && window.__quillmereScrollTo(0,1200);", and the page
    // reports the position it reached in a "scroll" message.
    return "window.__quillmereScrollTo && window.__quillmereScrollTo(" + std::to_string(at.x) + "," +
           std::to_string(at.y) + ");";
}

std::string ScrollByScript(int lines, int pages) {
    // A page is the window's height less 40, but never less than 40. With a height of 600,
    // ScrollByScript(0, 1) scrolls down by 560, leaving 40 pixels of the previous screen in view;
    // negative counts scroll up.
    return "window.scrollBy(0," + std::to_string(lines) + "*40+" + std::to_string(pages) +
           "*Math.max(40,window.innerHeight-40));";
}

// The answer arrives as a "selectall" message.
const char* const SelectAllScript =
    "window.getSelection().selectAllChildren(document.body);"
    "window.webkit.messageHandlers.quillmere.postMessage('selectall\\n'+String(window.getSelection()));";

const char* const ClearSelectionScript = "window.getSelection().removeAllRanges();";

// Evaluates to an empty string when the page has no body.
const char* const VisibleTextScript = "document.body ? document.body.innerText : ''";

void PieceScript(std::string& out, std::string_view html) {
    // Clearing keeps the string's capacity for the next piece. For example, "<p>a</p>" gives
    // "window.__quillmereAppend('\x3cp>a\x3c/p>');", and the page adds it at the end of its first
    // td cell in a timer task of its own.
    out.clear();
    out += "window.__quillmereAppend(";
    AppendJsString(out, html);
    out += ");";
}

std::string PiecesDoneScript(unsigned long serial) {
    // The end marker joins the same queue as the pieces, so the page posts "complete" with this
    // serial only after every piece sent before it has been added.
    return "window.__quillmereAppendDone(" + std::to_string(serial) + ");";
}

// Appends a JavaScript string literal for any text.
void AppendJsString(std::string& out, std::string_view text) {
    // Reserves room for the text, one escape per 16 characters and the two quotes; more escapes
    // than that just let the string grow.
    out.reserve(out.size() + text.size() + text.size() / 16 + 2);
    out += '\'';
    for (char c : text) {
        // Backslash and quote are escaped so the literal cannot end early, and CR and LF because a
        // JavaScript string literal cannot hold a raw line break. Other bytes, including UTF-8
        // sequences, are copied as they are. For example, It's becomes 'It\'s'.
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // Every '<' is written as \x3c, so the literal contains no '<' character.
            case '<': out += "\\x3c"; break;
            default: out += c;
        }
    }
    out += '\'';
}

std::string JsString(std::string_view text) {
    // Used where a literal is needed inside a larger script, as for the font family in
    // StyleScript.
    std::string out;
    AppendJsString(out, text);
    return out;
}

}  // namespace quillmere
