#!/usr/bin/env python3
"""Converts the export of Nave's Topical Bible (mod2imp's import format)
into the plain file the table generator reads.

    convert.py KJV_TXT NAVES_IMP OUTPUT_TSV

KJV_TXT is our own verse file (data/source/kjv.txt), which gives the book
names. Writes one line of a topic a line, in the order of the topics and of
their lines:

    TOPIC<TAB>DEPTH<TAB>HEADING<TAB>REFERENCES<TAB>SEE

DEPTH is 0 for a line of the topic, 1 for a line of a list under it;
HEADING the line's words with the verse references taken out; REFERENCES
the line's verse references in our book names, separated by ";"
("Exodus 6:16-20", "Exodus 6:16-7:2", "Numbers 17"); SEE the topics the
line names, separated by ";". See data/source/README.md.
"""
import html
import re
import sys

# The book names the module's references use, in the order of our books.
OSIS = ("Gen Exod Lev Num Deut Josh Judg Ruth 1Sam 2Sam 1Kgs 2Kgs 1Chr 2Chr Ezra Neh Esth Job Ps Prov "
        "Eccl Song Isa Jer Lam Ezek Dan Hos Joel Amos Obad Jonah Mic Nah Hab Zeph Hag Zech Mal "
        "Matt Mark Luke John Acts Rom 1Cor 2Cor Gal Eph Phil Col 1Thess 2Thess 1Tim 2Tim Titus Phlm "
        "Heb Jas 1Pet 2Pet 1John 2John 3John Jude Rev").split()


VERSES = set()  # (book number, chapter, verse) of our text


def our_books(kjv_txt):
    books = []
    with open(kjv_txt, encoding="ascii") as f:
        for line in f:
            m = re.match(r"(.+) ([0-9]+):([0-9]+) ", line)
            name = m.group(1)
            if not books or books[-1] != name:
                books.append(name)
            VERSES.add((len(books) - 1, int(m.group(2)), int(m.group(3))))
    return books


def exists(book, chapter, verse):
    return (book, chapter, verse if verse is not None else 1) in VERSES


def entries(path):
    key = None
    body = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("$$$"):
                if key is not None:
                    yield key, "\n".join(body)
                key = line[3:]
                body = []
            else:
                body.append(line)
    if key is not None:
        yield key, "\n".join(body)


POINT = re.compile(r"([1-3]?[A-Za-z]+)\.([0-9]+)(?:\.([0-9]+))?$")


def reference(osis, books):
    """"Exod.6.16-Exod.6.20" -> "Exodus 6:16-20"."""
    parts = osis.split("-")
    if len(parts) > 2:
        raise ValueError("bad reference " + osis)
    points = []
    for p in parts:
        m = POINT.match(p)
        if not m or m.group(1) not in OSIS:
            raise ValueError("bad reference " + osis)
        points.append((OSIS.index(m.group(1)), int(m.group(2)), int(m.group(3)) if m.group(3) else None))
    for b, c, v in points:
        if not exists(b, c, v):
            raise ValueError("no such verse " + osis)
    book, c, v = points[0]
    first = "%s %d" % (books[book], c) + (":%d" % v if v is not None else "")
    if len(points) == 1:
        return first
    book2, c2, v2 = points[1]
    if book2 != book or (v is None) != (v2 is None):
        raise ValueError("reference across books " + osis)
    if v is None:
        return first + "-%d" % c2
    return first + ("-%d" % v2 if c2 == c else "-%d:%d" % (c2, v2))


TOKEN = re.compile(r'<ref osisRef="([^"]*)">.*?</ref>|<ref target="Nave:([^"]*)">(.*?)</ref>|<lb/>|<item>|</item>|<list>|</list>|<[^>]*>|[^<]+', re.S)
STRAY = re.compile(r"[0-9]*:[0-9:,;-]*|[0-9]+[,;]?")
CLEAN = re.compile(r"[\s;,.]*\x00(?:[\s;,.]*\x00)*[\s;,.]*")


def lines_of(body, books, keys, stats):
    out = []
    depth = 0
    cur = None

    def start(d):
        nonlocal cur
        cur = [d, [], [], []]  # depth, text pieces, references, see
        out.append(cur)

    for m in TOKEN.finditer(body):
        piece = m.group(0)
        if m.group(1) is not None:
            if cur is None:
                start(depth)
            cur[1].append("\x00")
            try:
                cur[2].append(reference(m.group(1), books))
            except ValueError:
                # The books beyond the 66 (the module cites the Apocrypha)
                # and the verses our text does not have (misprints).
                stats["references left out"] += 1
                stats["left out: " + m.group(1)] = 1
        elif m.group(2) is not None:
            if cur is None:
                start(depth)
            target = html.unescape(m.group(2))
            cur[1].append(html.unescape(m.group(3)))
            if target in keys:
                if target not in cur[3]:
                    cur[3].append(target)
            else:
                stats["unknown targets"] += 1
        elif piece == "<lb/>":
            start(depth)
        elif piece == "<list>":
            depth = 1
            cur = None
        elif piece == "</list>":
            depth = 0
            cur = None
        elif piece == "<item>":
            start(1)
        elif piece == "</item>":
            cur = None
        elif piece.startswith("<"):
            pass
        else:
            text = html.unescape(piece)
            if text.strip():
                if cur is None:
                    start(depth)
                cur[1].append(text)
    result = []
    for d, text, refs, see in out:
        heading = CLEAN.sub(" ", "".join(text)).replace("\u2192", " ")
        # Pieces of references the module left outside its reference
        # marks (":6", "22:6-19") are dropped with them.
        heading = " ".join(w for w in heading.split() if not STRAY.fullmatch(w))
        # "See FAITH IN CHRIST" without a link: the topic it names.
        if heading.startswith("See ") and heading[4:] in keys and heading[4:] not in see:
            see.append(heading[4:])
            stats["see lines linked"] += 1
        if not heading and not refs and not see:
            continue
        for ch in heading:
            if ord(ch) < 32:
                raise ValueError("control character: %r" % heading)
        result.append((d, heading, ";".join(refs), ";".join(see)))
    return result


def main():
    kjv_txt, imp, out_path = sys.argv[1:4]
    books = our_books(kjv_txt)
    stats_joined = []
    assert len(books) == 66
    # The module holds two topics twice (REVERENCE, SIN): their entries are
    # joined, in the module's order.
    items = []
    for key, body in entries(imp):
        if items and items[-1][0] == key:
            items[-1] = (key, items[-1][1] + "\n" + body)
            stats_joined.append(key)
        else:
            items.append((key, body))
    keys = {k for k, _ in items}
    stats = {"unknown targets": 0, "see lines linked": 0, "references left out": 0}
    count = 0
    with open(out_path, "w", encoding="utf-8", newline="\n") as out:
        for key, body in items:
            lines = lines_of(body, books, keys, stats)
            if not lines:
                raise ValueError("topic without lines: " + key)
            for d, heading, refs, see in lines:
                out.write("%s\t%d\t%s\t%s\t%s\n" % (key, d, heading, refs, see))
                count += 1
    print("%d topics (%s given twice, joined), %d lines, %d links to topics the module does not have (kept as text), "
          "%d See lines linked by their words, %d references outside the 66 books or to verses the text does not have left out: %s"
          % (len(items), " ".join(stats_joined), count, stats["unknown targets"], stats["see lines linked"], stats["references left out"],
             " ".join(sorted(k[10:] for k in stats if k.startswith("left out: ")))), file=sys.stderr)


main()
