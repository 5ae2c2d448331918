/*
 * Holds the page script for focus, screen readers and read aloud, along with the short C++-built
 * calls that use it. The script installs its functions on window once, guarded by
 * __quillmereReadingReady. On DOMContentLoaded it regroups text in table cells and labels links,
 * and the view later calls the installed functions through the strings defined below. Each call
 * string checks that its function exists before calling it, so a call that arrives before the
 * script has run does nothing. Marks made by __quillmereMarkReading are kept in the script's own
 * list and undone at the next call.
 */
#include "app/ReadingScript.h"

#include "app/PageScript.h"

namespace quillmere {

namespace {

// A verse link names one verse ("related:John 3:16"); a chapter's verses
// follow their links, a search's verses stand before theirs, in brackets.
constexpr const char* ScriptText = R"JS(
(function () {
  if (window.__quillmereReadingReady) return;
  window.__quillmereReadingReady = true;
  var isVerseLink = function (a) {
    return /^related:.* \d+:\d+$/.test(a.getAttribute('href') || '');
  };
  // A search's verse ends in its reference: the book's link, then the
  // verse link.
  var endsVerse = function (a) {
    var p = a.previousSibling;
    if (p && p.nodeType === 3 && !/\S/.test(p.data)) p = p.previousSibling;
    return !!(p && p.tagName === 'A' && !/^related:/.test(p.getAttribute('href') || ''));
  };
  var live = function () {
    var r = document.getElementById('quillmere-status');
    if (r || !document.body) return r;
    r = document.createElement('div');
    r.id = 'quillmere-status';
    r.setAttribute('role', 'status');
    r.setAttribute('aria-live', 'polite');
    r.style.cssText = 'position:fixed;left:-10000px;top:0;width:1px;height:1px;overflow:hidden;';
    document.body.appendChild(r);
    return r;
  };
  // The engine gives a screen reader the text of an element only when all
  // its children lie inline: text beside a block (the heading) would be
  // read by no one. Each run of text and inline elements beside a block
  // gets a block of its own, laid out as it was.
  var blockTags = /^(H1|H2|H3|H4|H5|H6|DIV|UL|OL|P|TABLE|HR|PRE|BLOCKQUOTE|CENTER|DL|svg)$/;
  var isBlock = function (n) {
    return n.nodeType === 1 && (blockTags.test(n.tagName) ||
                                !!n.querySelector('h1,h2,h3,h4,h5,h6,div,ul,ol,p,table,hr,pre'));
  };
  var wrapRuns = function (container) {
    var nodes = Array.prototype.slice.call(container.childNodes);
    if (!nodes.some(isBlock)) return;
    var run = [];
    var flush = function () {
      var text = run.some(function (n) { return n.nodeType === 1 ? n.tagName !== 'BR' : /\S/.test(n.data); });
      if (text) {
        var d = document.createElement('div');
        d.className = 'qm-text';
        container.insertBefore(d, run[0]);
        run.forEach(function (n) { d.appendChild(n); });
      }
      run = [];
    };
    nodes.forEach(function (n) {
      if (n.nodeType === 1 && n.classList.contains('qm-text')) { flush(); return; }
      if (n.nodeType === 1 && n.classList.contains('qm-block')) { flush(); wrapRuns(n); return; }
      if (isBlock(n)) { flush(); return; }
      run.push(n);
    });
    flush();
  };
  // Links named by what they do: a verse's number opens its
  // cross-references, a chapter's number the chapter, the pencil the note.
  var nameLinks = function (root) {
    var links = root.getElementsByTagName('a');
    for (var i = 0; i < links.length; ++i) {
      var a = links[i], h = a.getAttribute('href') || '', t = a.textContent.trim(), m, label = '';
      if ((m = /^related:.* \d+:(\d+)$/.exec(h)) && /^\d+$/.test(t)) label = 'Verse ' + m[1] + ', cross-references';
      else if ((m = /^note:(.+)$/.exec(h))) label = 'Note on ' + m[1];
      else if ((m = /^commentary:(.+)$/.exec(h))) label = 'Commentary on ' + m[1];
      else if (/^related:/.test(h)) label = 'Cross-references of ' + h.slice(8).trim();
      else if (/^[1-3]? ?[A-Za-z][A-Za-z ]* \d+$/.test(h) && /^\d+$/.test(t)) label = 'Chapter ' + t;
      if (label) a.setAttribute('aria-label', label);
    }
  };
  // The page shown, or the pieces of a long page from the cell's child
  // `from` on.
  window.__quillmereWrapText = function (from) {
    var cells = document.getElementsByTagName('td');
    if (from === undefined) {
      for (var i = 0; i < cells.length; ++i) { wrapRuns(cells[i]); nameLinks(cells[i]); }
      return;
    }
    var added = Array.prototype.slice.call(cells[0].childNodes, from);
    added.forEach(function (n) {
      if (n.nodeType !== 1) return;
      if (n.classList.contains('qm-block')) wrapRuns(n);
      nameLinks(n);
    });
  };
  document.addEventListener('DOMContentLoaded', function () {
    window.__quillmereWrapText();
    live();
  });
  window.__quillmereAnnounce = function (text) {
    var r = live();
    if (!r) return;
    r.textContent = '';
    setTimeout(function () { r.textContent = text; }, 100);
  };
  // Focused now, the caret put there, and focused once more after the
  // engine has taken the toolkit's focus (which may leave the page's on the
  // body); a selection made meanwhile is kept.
  window.__quillmereFocusHeading = function (again) {
    var h = document.querySelector('h1, h2');
    if (!h) return;
    h.setAttribute('tabindex', '-1');
    if (again) {
      if (document.activeElement === document.body) h.focus({ preventScroll: true });
      return;
    }
    setTimeout(function () { window.__quillmereFocusHeading(true); }, 50);
    h.focus({ preventScroll: true });
    var r = document.createRange();
    r.setStart(h, 0);
    r.collapse(true);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
  };
  window.__quillmereReadingVerse = function () {
    var links = Array.prototype.filter.call(document.querySelectorAll('a[href^="related:"]'), isVerseLink);
    if (!links.length) return '';
    var s = window.getSelection();
    var caretInView = function () {
      var r = s.getRangeAt(0).getBoundingClientRect();
      if (!r.height) {
        var el = s.anchorNode.nodeType === 1 ? s.anchorNode : s.anchorNode.parentNode;
        r = el.getBoundingClientRect();
      }
      return r.bottom >= 0 && r.top <= window.innerHeight;
    };
    if (s && s.rangeCount && document.body.contains(s.anchorNode) && caretInView()) {
      // The caret's verse: the last verse link before the caret (a search's
      // verse: the first after it).
      var node = s.anchorNode, before = null, after = null;
      for (var i = 0; i < links.length; ++i) {
        if (links[i].contains(node) ||
            (links[i].compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING)) before = links[i];
        else if (!after) after = links[i];
      }
      var found = before && !endsVerse(before) ? before : (after || before);
      if (found) return found.getAttribute('href');
    }
    for (var j = 0; j < links.length; ++j) {
      if (links[j].getBoundingClientRect().bottom > 0) return links[j].getAttribute('href');
    }
    return links[0].getAttribute('href');
  };
  var marked = [];
  var unmark = function () {
    marked.forEach(function (m) {
      if (m.wrapper) {
        var p = m.node.parentNode;
        if (p && p.parentNode) { p.parentNode.insertBefore(m.node, p); p.remove(); }
      } else {
        m.node.classList.remove('qm-reading');
      }
    });
    marked = [];
  };
  var mark = function (node) {
    if (node.nodeType === 3) {
      if (!/\S/.test(node.data)) return;
      var span = document.createElement('span');
      span.className = 'qm-reading';
      node.parentNode.insertBefore(span, node);
      span.appendChild(node);
      marked.push({ node: node, wrapper: true });
    } else if (node.nodeType === 1 && node.tagName !== 'BR') {
      node.classList.add('qm-reading');
      marked.push({ node: node, wrapper: false });
    }
  };
  window.__quillmereMarkReading = function (href) {
    unmark();
    if (!href) return;
    if (!document.getElementById('quillmere-reading-style')) {
      var st = document.createElement('style');
      st.id = 'quillmere-reading-style';
      st.textContent = '.qm-reading{background-color:rgba(255,190,0,.35);border-radius:2px;}';
      document.head.appendChild(st);
    }
    var link = null;
    document.querySelectorAll('a[href^="related:"]').forEach(function (a) {
      if (!link && a.getAttribute('href') === href) link = a;
    });
    if (!link) return;
    var nodes = [], n;
    if (!endsVerse(link)) {
      // A chapter's verse: its link and what follows up to the next verse.
      nodes.push(link);
      for (n = link.nextSibling; n && !(n.tagName === 'A' && isVerseLink(n)) && n.tagName !== 'BR'; n = n.nextSibling) nodes.push(n);
    } else {
      // A search's verse: from the line break before it to its link.
      for (n = link; n && n.tagName !== 'BR'; n = n.previousSibling) nodes.unshift(n);
    }
    nodes.forEach(mark);
    var first = marked.length ? (marked[0].wrapper ? marked[0].node.parentNode : marked[0].node) : link;
    var r = first.getBoundingClientRect();
    if (r.top < 0 || r.bottom > window.innerHeight) first.scrollIntoView({ block: 'center' });
  };
})();
)JS";

}  // namespace

// The literal lives for the whole program. Its setup wraps each run of text and inline elements
// that sits beside a block into a div of class qm-text, so a screen reader reads it. It also
// labels links: href "related:John 3:16" with text "16" gets "Verse 16, cross-references",
// "note:X" gets "Note on X", and a bare chapter number gets "Chapter n".
const char* ReadingScript() { return ScriptText; }

// Focuses the first h1 or h2 with tabindex -1 and puts a collapsed caret at its start. After 50 ms
// it focuses the heading again, but only if focus has fallen back to the body, so a selection made
// meanwhile is kept.
const char* const FocusHeadingScript = "window.__quillmereFocusHeading && window.__quillmereFocusHeading();";

// Evaluates to a verse link's href. If the caret is in view, that is the last verse link before
// the caret. When that link ends a search's verse, it is the first link after the caret instead.
// Otherwise it is the first link whose bottom is below the top of the view, else the first link.
// It gives '' when there are no verse links or the script is absent.
const char* const ReadingPositionScript = "window.__quillmereReadingVerse ? window.__quillmereReadingVerse() : ''";

// JsString turns the text into a script literal. The live region is emptied and then refilled
// after 100 ms, so announcing the same text twice is still a change for the screen reader.
std::string AnnounceScript(const std::string& text) {
    return "window.__quillmereAnnounce && window.__quillmereAnnounce(" + JsString(text) + ");";
}

// Removes the previous marks; an empty link only clears them. A chapter's verse is marked from its
// link up to the next verse link or line break. A search's verse is marked from the line break
// before it up to its link. Text nodes are wrapped in span.qm-reading, other elements get the
// class, and the page scrolls to centre the mark only when it lies outside the view.
std::string MarkReadingScript(const std::string& verseLink) {
    return "window.__quillmereMarkReading && window.__quillmereMarkReading(" + JsString(verseLink) + ");";
}

}  // namespace quillmere
