/*
 * Finds the original word under the pointer or caret and shows its popup over the page. The script
 * text installs page handlers that post "word" and "study" messages, each carrying a serial, a
 * point, the verse links around the word and the text before it. The window answers a word message
 * through ScriptFor, whose script calls __quillmerePopup back in the page; that function ignores
 * any serial but the latest, so a slow answer for a word already left behind never shows. Once the
 * popup is painted, the page posts a "popuptime" report, which NoteTime records.
 */
#include "app/WordPopup.h"

#include <cstdlib>

#include "app/PageScript.h"
#include "session/WordLookup.h"

namespace quillmere {

namespace {

// Finds the word under the pointer without touching the page: the text
// from the last verse link, line break or heading before the word up to
// the word's end (the numbers shown after words left out), the verse links
// around it, and the pointer's place. The window answers with
// __quillmerePopup(serial, html, x, y); an answer for an older word is
// dropped.
constexpr const char* ScriptText = R"JS(
(function () {
  if (window.__quillmerePopupReady) return;
  window.__quillmerePopupReady = true;
  var post = function (m) { window.webkit.messageHandlers.quillmere.postMessage(m); };
  var serial = 0, lastKey = null, lastInfo = null, box = null, movedAt = 0;
  var isLetter = function (c) { return /[A-Za-z]/.test(c); };
  var boundary = function (el) {
    return /^(A|BR|H1|H2|H3|H4|H5|H6|TD|LI|P|DIV|UL|TABLE|TR|BODY)$/.test(el.tagName);
  };
  var wordAt = function (x, y) {
    var r = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
    if (!r || r.startContainer.nodeType !== 3) return null;
    var node = r.startContainer, text = node.data, at = r.startOffset;
    if (box && box.contains(node)) return null;
    var s = at, e = at;
    while (s > 0 && isLetter(text[s - 1])) --s;
    while (e < text.length && isLetter(text[e])) ++e;
    if (s === e) return null;
    var wr = document.createRange();
    wr.setStart(node, s); wr.setEnd(node, e);
    var rect = wr.getBoundingClientRect();
    if (x < rect.left - 1 || x > rect.right + 1 || y < rect.top - 1 || y > rect.bottom + 1) return null;
    for (var p = node.parentNode; p && p !== document.body; p = p.parentNode) {
      if (p.tagName === 'A' || p.tagName === 'SUP' || p.tagName === 'H1' || p.tagName === 'H2') return null;
    }
    // The boundary before the word.
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT);
    walker.currentNode = node;
    var start = document.createRange(), prev = '', el;
    start.setStart(document.body, 0);
    while ((el = walker.previousNode())) {
      if (!boundary(el)) continue;
      if (el.contains(node)) { start.setStart(el, 0); break; }
      start.setStartAfter(el);
      if (el.tagName === 'A') prev = el.getAttribute('href') || '';
      break;
    }
    start.setEnd(node, e);
    var frag = start.cloneContents();
    var sups = frag.querySelectorAll('sup');
    for (var i = 0; i < sups.length; ++i) sups[i].remove();
    var before = frag.textContent.replace(/\s+/g, ' ');
    // The next verse link after the word.
    var next = '';
    walker.currentNode = node;
    for (var n = 0; n < 60 && (el = walker.nextNode()); ++n) {
      if (el.tagName === 'A' && (el.getAttribute('href') || '').indexOf('related:') === 0) {
        next = el.getAttribute('href'); break;
      }
    }
    return { key: node, s: s, prev: prev, next: next, before: before, rect: rect };
  };
  var hide = function () { if (box) box.style.display = 'none'; lastKey = null; lastInfo = null; };
  var message = function (kind, info, x, y) {
    return kind + '\n' + serial + '\n' + Math.round(x) + ',' + Math.round(y) + '\n' + info.prev + '\n' +
           info.next + '\n' + info.before;
  };
  document.addEventListener('mousemove', function (e) {
    var now = performance.now();
    if (box && box.contains(e.target)) return;
    var info = wordAt(e.clientX, e.clientY);
    if (!info) { hide(); return; }
    if (lastKey === info.key && lastInfo && lastInfo.s === info.s) return;
    lastKey = info.key; lastInfo = info; ++serial; movedAt = now;
    post(message('word', info, info.rect.left, info.rect.bottom));
  }, true);
  document.addEventListener('scroll', hide, true);
  document.addEventListener('click', function (e) {
    if (!(e.ctrlKey || e.altKey) || e.button !== 0) return;
    var info = wordAt(e.clientX, e.clientY);
    if (!info) return;
    e.preventDefault(); e.stopPropagation();
    post(message('study', info, e.clientX, e.clientY));
  }, true);
  // From the keyboard (the window's shortcuts): the popup of the word at
  // the caret, and the word study of the word shown.
  window.__quillmereStudyPopupWord = function () {
    if (!lastInfo || !box || box.style.display === 'none') return;
    post(message('study', lastInfo, 0, 0));
  };
  window.__quillmereWordAtCaret = function () {
    var s = window.getSelection();
    if (!s || !s.rangeCount) return;
    var r = s.getRangeAt(0).cloneRange();
    r.collapse(false);
    var rects = r.getClientRects();
    if (!rects.length) return;
    var c = rects[0], y = c.top + c.height / 2, info = null;
    for (var dx = 1; dx <= 6 && !info; dx += 2) info = wordAt(c.left + dx, y) || wordAt(c.left - dx, y);
    if (!info) { hide(); return; }
    lastKey = info.key; lastInfo = info; ++serial; movedAt = performance.now();
    post(message('word', info, info.rect.left, info.rect.bottom));
  };
  window.__quillmerePopup = function (forSerial, html, x, y) {
    if (forSerial !== serial) return;
    if (!html) { if (box) box.style.display = 'none'; return; }
    if (!box) {
      box = document.createElement('div');
      box.id = 'quillmere-popup';
      box.setAttribute('role', 'tooltip');
      box.setAttribute('aria-live', 'polite');
      box.style.cssText = 'position:fixed;z-index:2147483647;max-width:26em;padding:6px 9px;' +
        'border:1px solid #888;border-radius:4px;box-shadow:0 2px 6px rgba(0,0,0,.3);font-size:90%;' +
        'line-height:1.35;text-align:left;';
      document.documentElement.appendChild(box);
    }
    var bodyStyle = getComputedStyle(document.body);
    box.style.background = bodyStyle.backgroundColor === 'rgba(0, 0, 0, 0)' ? '#fff' : bodyStyle.backgroundColor;
    box.style.color = bodyStyle.color;
    box.innerHTML = html;
    box.style.display = 'block';
    var w = box.offsetWidth, h = box.offsetHeight;
    box.style.left = Math.max(0, Math.min(x, window.innerWidth - w - 4)) + 'px';
    box.style.top = (y + 4 + h > window.innerHeight ? Math.max(0, y - h - 24) : y + 4) + 'px';
    var t0 = movedAt, answered = performance.now() - t0;
    requestAnimationFrame(function () {
      post('popuptime\n' + (performance.now() - t0).toFixed(1) + ' ' + answered.toFixed(1));
    });
  };
})();
)JS";

}  // namespace

// The text is a constant, so the pointer stays valid for the whole program. The script sets
// __quillmerePopupReady on its first run, so adding it to a page twice installs the handlers only
// once.
const char* WordPopupScript() { return ScriptText; }

// Builds a call to __quillmerePopup(serial, html, x, y). The page drops it unless the serial is
// still its latest, so passing back the message's serial unchanged is what matches answer to word.
std::string WordPopup::ScriptFor(const PageMessage& message) const {
    // Stays empty when no word is found; the page hides the popup on an empty html, so a miss
    // clears the old popup rather than leaving it up.
    std::string html;
    if (const auto word = FindWordAt(message.previousLink, message.nextLink, message.text)) html = PopupForWord(*word);
    // The leading test makes the call do nothing in a page where the popup script was never
    // installed.
    std::string script = "window.__quillmerePopup && window.__quillmerePopup(" + std::to_string(message.serial) + ",";
    AppendJsString(script, html);
    // The message's scroll field carries the point the page sent, which becomes the popup's place;
    // the page then keeps the box inside the window and moves it above the point when there is no
    // room below.
    script += "," + std::to_string(message.scroll.x) + "," + std::to_string(message.scroll.y) + ");";
    return script;
}

// Uses the same lookup as ScriptFor. An empty result means no word or no study query, and the
// message handler then opens nothing.
std::string WordPopup::StudyQueryFor(const PageMessage& message) const {
    const auto word = FindWordAt(message.previousLink, message.nextLink, message.text);
    return word ? StudyQueryForWord(*word) : std::string();
}

// The page reports two numbers split by a space: the total time from the pointer's move to the
// painted popup, then the part of it until the window's answer arrived. For "12.5 3.0" the first
// strtod reads 12.5 and leaves end at " 3.0"; the second skips the space and reads 3.0.
void WordPopup::NoteTime(const std::string& milliseconds) {
    char* end = nullptr;
    const double ms = std::strtod(milliseconds.c_str(), &end);
    // No leading number means a malformed report: it is dropped whole, and neither the times nor
    // the count change.
    if (end == milliseconds.c_str()) return;
    lastMilliseconds_ = ms;
    const char* answer = end;
    const double answered = std::strtod(answer, &end);
    // A report with only one number, as in "12.5", keeps its total but sets the answer time to -1,
    // the same value it has before any popup.
    lastAnswerMilliseconds_ = end == answer ? -1 : answered;
    ++popupsShown_;
}

}  // namespace quillmere
