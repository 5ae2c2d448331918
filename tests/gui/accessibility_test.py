#!/usr/bin/python3
# The window as a screen reader finds it, through the accessibility bus
# (AT-SPI): the test starts its own session bus and accessibility bus, the
# real window on the X display, and reads the window's accessible tree.
#   accessibility_test.py build/quillmere
# Checks: the controls are named; after a query the focus goes from the
# field to the page's heading; John 3's accessible text holds its verses in
# order with their numbers (the supplied words as words), and its links are
# named by what they do; "No matches" is
# said through the page's live region.
import os
import shutil
import subprocess
import sys
import tempfile
import time

if "QUILLMERE_A11Y_SESSION" not in os.environ:
    os.environ["QUILLMERE_A11Y_SESSION"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(find, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        try:
            found = find()
        except Exception:  # objects of a page going away while read
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def flat_text(node, depth=0):
    """The text a screen reader reads of the node: its own text with each
    embedded object's text in its place."""
    if depth > 60:
        return ""
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = None
    children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    if text is None:
        return " ".join(flat_text(c, depth + 1) for c in children)
    out, k = [], 0
    for ch in text:
        if ch == "\ufffc":
            if k < len(children):
                out.append(flat_text(children[k], depth + 1))
            k += 1
        else:
            out.append(ch)
    return "".join(out)


def main():
    program = os.path.abspath(sys.argv[1])
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    import pyatspi  # after the buses are up

    folder = tempfile.mkdtemp(prefix="quillmere-a11y-")
    # A copy of the program keeps its settings beside itself, in the folder.
    copy = os.path.join(folder, "quillmere")
    shutil.copy(program, copy)
    env = dict(os.environ, GTK_MODULES="gail:atk-bridge", NO_AT_BRIDGE="0")
    window = subprocess.Popen([copy, "about:welcome"], env=env)
    try:
        run(pyatspi, window)
    finally:
        window.terminate()
        try:
            window.wait(10)
        except subprocess.TimeoutExpired:
            window.kill()
        launcher.terminate()
        shutil.rmtree(folder, ignore_errors=True)
    print("%d failed" % len(failures))
    return 1 if failures else 0


def run(pyatspi, window):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == "quillmere":
                return a
        return None

    app = wait_for(application, 60)
    check(app is not None, "the window is on the accessibility bus")
    if app is None:
        return
    showing = lambda n: n.getState().contains(pyatspi.STATE_SHOWING)
    focused = lambda: next((n for n in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)), None)
    document = lambda: next((n for n in walk(app) if n.getRoleName() == "document web" and showing(n)), None)

    # The controls: every button and the field have a name.
    wait_for(lambda: document() is not None, 60)
    def in_page(n):
        for _ in range(40):
            n = n.parent
            if n is None:
                return False
            if n.getRoleName() == "document web":
                return True
        return False
    controls = [n for n in walk(app) if n.getRoleName() in ("push button", "combo box", "text") and showing(n)
                and not (n.parent and n.parent.getRoleName() == "combo box") and not in_page(n)]
    names = [n.name for n in controls]
    check(len(controls) >= 6 and all(names), "the controls are named: %s" % names)

    def query(text):
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "quillmere", "windowfocus",
                        "--sync"], check=False, capture_output=True)
        field = next(n for n in walk(app) if n.getRoleName() == "text" and showing(n))
        field.queryComponent().grabFocus()
        wait_for(lambda: focused() is not None and focused().getRoleName() == "text", 10)
        before = focused()
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        return before

    # After a query: the field had the focus, the page's heading has it.
    before = query("John 3")
    check(before is not None and before.getRoleName() == "text", "the field has the focus before the query")
    focused_heading = lambda: next((n for n in walk(document()) if n.getRoleName() == "heading" and
                                    n.getState().contains(pyatspi.STATE_FOCUSED)), None)
    heading = wait_for(focused_heading)
    now = focused()
    check(heading is not None and "John 3" in flat_text(heading),
          "the page's heading has the focus after it (%s)" % (now.getRoleName() + " " + now.name if now else None))

    # The page's text: the verses in order, with their numbers.
    text = wait_for(lambda: (lambda d: flat_text(d) if d is not None and "Nicodemus" in flat_text(d) else None)(
        document()))
    check(text is not None, "the page's accessible text holds the verse text")
    text = " ".join((text or "").split())
    verses = ["3:1 There was a man of the Pharisees, named Nicodemus",
              "2 The same came to Jesus by night",
              # The supplied words as the settings show them (in brackets).
              "5 Jesus answered, Verily, verily, I say unto thee, Except a man be born of water and [of] the Spirit",
              "16 For God so loved the world",
              "17 For God sent not his Son into the world",
              "36 He that believeth on the Son hath everlasting life"]
    at = [text.find(v) for v in verses]
    check(all(a >= 0 for a in at) and at == sorted(at),
          "John 3's verses in order with their numbers: %s %r" % (at, text[text.find(" 5 Jesus"):][:200]))

    # A verse's links are named by what they do.
    names = set(n.name for n in walk(document()) if n.getRoleName() == "link")
    for name in ("Verse 16, cross-references", "Chapter 4", "Cross-references of John 3:1"):
        check(name in names, "a link is named %r" % name)

    # "No matches" said through the page's live region.
    query("xyzzyq")
    def live_region():
        d = document()
        for n in walk(d):
            attributes = dict(a.split(":", 1) for a in n.getAttributes() if ":" in a)
            if attributes.get("container-live", attributes.get("live")) in ("polite", "assertive") and \
                    "No matches" in flat_text(n):
                return n
        return None
    check(wait_for(live_region) is not None, '"No matches" is announced by the live region')


if __name__ == "__main__":
    sys.exit(main())
