#include "app/PageScript.h"

namespace quillmere {

// Our one script in the page. It runs in every page we load, before the
// page's own markup (which may not run script at all), and reports what the
// window needs: link targets exactly as written in the page, mouse buttons
// with the selection, Ctrl + wheel, keys, scrolling, and the moment the page
// is laid out.
const char* const PageScript = R"JS(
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
  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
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
    var printable = k.length === 1 && k.charCodeAt(0) > 32 && k.charCodeAt(0) < 126;
    var mine = (e.ctrlKey || e.altKey) ? /^(ArrowLeft|ArrowRight|[fFlLpPqQ+=\-0_])$/.test(k)
                                        : (printable || /^(F1|F6|Escape|Enter|Backspace)$/.test(k));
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
      if (cell) cell.insertAdjacentHTML('beforeend', p.html);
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

// Appends a JavaScript string literal for any text.
void AppendJsString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + text.size() / 16 + 2);
    out += '\'';
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '<': out += "\\x3c"; break;
            default: out += c;
        }
    }
    out += '\'';
}

std::string JsString(std::string_view text) {
    std::string out;
    AppendJsString(out, text);
    return out;
}

}  // namespace quillmere
