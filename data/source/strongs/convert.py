#!/usr/bin/env python3
"""Converts the module exports (mod2imp's import format) into the plain
files the table generator reads.

    convert.py KJV_TXT KJV_IMP HEBREW_IMP GREEK_IMP OUTPUT_DIR

KJV_TXT is our own verse file (data/source/kjv.txt), which gives the book
names.

Writes kjv-strongs.txt (one verse a line: "Book c:v<TAB>words", the words
of the tagged text with their numbers, the words of Jesus between "{" and
"}"), strongs-hebrew.tsv and strongs-greek.tsv (one entry a line: number,
original word, transliteration, pronunciation, definition). See
data/source/README.md for the formats.
"""
import html
import re
import sys

def our_books(kjv_txt):
    """Our canonical book names, in order, from our own verse file; the
    module's names are mapped onto them by their order."""
    books = []
    with open(kjv_txt, encoding="ascii") as f:
        for line in f:
            name = re.match(r"(.+) [0-9]+:[0-9]+ ", line).group(1)
            if not books or books[-1] != name:
                books.append(name)
    return books


def entries(path):
    """(key, body) pairs of an import file."""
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


WORD = re.compile(r"[A-Za-z]+")
TOKEN = re.compile(r'<w [^>]*lemma="([^"]*)"[^>]*>(.*?)</w>|<q [^>]*who="Jesus"[^>]*/?>|</q>|<[^>]*>|[^<]+', re.S)


def words_of(text):
    text = html.unescape(text).replace("æ", "ae").replace("Æ", "Ae")
    return WORD.findall(text)


def numbers_of(lemma):
    out = []
    for part in lemma.split():
        m = re.fullmatch(r"strong:([GH])0*([0-9]+)", part)
        if m:
            out.append(m.group(1) + m.group(2))
    return out


def convert_verse(body):
    body = re.sub(r"<note.*?</note>", "", body, flags=re.S)
    out = []
    red = False
    for m in TOKEN.finditer(body):
        piece = m.group(0)
        if m.group(1) is not None:
            ws = words_of(re.sub(r"<[^>]*>", "", m.group(2)))
            nums = numbers_of(m.group(1))
            if ws:
                out.append("_".join(ws) + ("|" + ",".join(nums) if nums else ""))
        elif piece.startswith("<q ") and 'who="Jesus"' in piece:
            if not piece.endswith("/>") and not red:
                out.append("{")
                red = True
        elif piece == "</q>":
            if red:
                out.append("}")
                red = False
        elif piece.startswith("<"):
            continue
        else:
            out.extend(words_of(piece))
    if red:
        out.append("}")
    # An empty red run says nothing.
    text = " ".join(out).replace("{ }", "").strip()
    return re.sub(r"  +", " ", text)


def convert_bible(path, ours, out):
    books = []
    count = 0
    for key, body in entries(path):
        m = re.fullmatch(r"(.+) ([0-9]+):([0-9]+)", key)
        if not m or m.group(2) == "0" or m.group(3) == "0":
            continue
        name = m.group(1)
        if not books or books[-1] != name:
            books.append(name)
        if len(books) > len(ours):
            sys.exit(f"convert.py: more books in the module than {len(ours)}")
        name = ours[len(books) - 1]
        out.write(f"{name} {m.group(2)}:{m.group(3)}\t{convert_verse(body)}\n")
        count += 1
    if len(books) != len(ours):
        sys.exit(f"convert.py: {len(books)} books in the module, not {len(ours)}")
    return count


def plain(fragment):
    """Dictionary markup as plain text: references as H430 / G25."""
    fragment = re.sub(r'<ref [^>]*target="Strongs(Hebrew|Greek):0*([0-9]+)"[^>]*>([GH])?[^<]*</ref>',
                      lambda m: (m.group(3) or m.group(1)[0]) + m.group(2), fragment)
    fragment = re.sub(r"<lb/>", " ", fragment)
    fragment = re.sub(r"<[^>]*>", "", fragment)
    fragment = html.unescape(fragment).replace("\t", " ").replace("\n", " ")
    return re.sub(r"\s+", " ", fragment).strip()


def first(pattern, text):
    m = re.search(pattern, text, re.S)
    return plain(m.group(1)) if m else ""


def convert_dictionary(path, out):
    count = 0
    seen = set()
    for key, body in entries(path):
        if not re.fullmatch(r"[0-9]+", key) or int(key) == 0:
            continue
        # The Hebrew module holds entry 2200 twice over; the first is kept.
        if int(key) in seen:
            continue
        seen.add(int(key))
        lemma = first(r"<orth>(.*?)</orth>", body)
        translit = first(r'<orth [^>]*type="trans"[^>]*>(.*?)</orth>', body)
        pron = first(r"<pron[^>]*>(.*?)</pron>", body)
        # The definition: everything after the pronunciation (the Greek
        # entries give the derivation there), without the headword fields.
        m = re.search(r"</pron>(.*)</entryFree>", body, re.S) or re.search(r"<entryFree[^>]*>(.*)</entryFree>", body, re.S)
        rest = m.group(1) if m else body
        rest = re.sub(r'<orth type="writing">.*?</orth>', "", rest)
        rest = re.sub(r'<orth [^>]*type="trans"[^>]*>(.*?)</orth>', r"(\1)", rest)
        definition = plain(rest)
        out.write(f"{int(key)}\t{lemma}\t{translit}\t{pron}\t{definition}\n")
        count += 1
    return count


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    kjv_txt, kjv, hebrew, greek, outdir = sys.argv[1:]
    with open(f"{outdir}/kjv-strongs.txt", "w", encoding="utf-8", newline="\n") as out:
        verses = convert_bible(kjv, our_books(kjv_txt), out)
    with open(f"{outdir}/strongs-hebrew.tsv", "w", encoding="utf-8", newline="\n") as out:
        h = convert_dictionary(hebrew, out)
    with open(f"{outdir}/strongs-greek.tsv", "w", encoding="utf-8", newline="\n") as out:
        g = convert_dictionary(greek, out)
    print(f"{verses} verses, {h} Hebrew entries, {g} Greek entries")


if __name__ == "__main__":
    main()
