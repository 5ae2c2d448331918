#!/usr/bin/env python3
"""The query tool's start-up path, laid out together.

A fresh quillmere-query touches some 160 functions before it has printed a
verse page, spread over 2.4 MB of code. The kernel maps a program's code
64 kB at a time as it is first touched, so a path spread thin costs a page
fault every few functions. start-order.ld (a linker script the build adds
to the tool's link) puts the functions the common pages run in one stretch
at the start of the code: the program's entry and start-up, those of a
verse page, then those of the other pages below. The build includes the
list at the head of the linker's own .text (cli/CMakeLists.txt).

    start_order.py generate BUILD   rewrite start-order.ld from the tool in
                                    BUILD (needs valgrind; a few seconds)
    start_order.py check BUILD      fail if the script names functions of
                                    ours that the build no longer has

A stale script never makes a wrong program: functions it does not name are
laid out as usual, and names that are gone match nothing.
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "start-order.ld")

# The pages whose paths are laid out, most common first. The first is the
# one every scripted lookup takes; its functions come first.
QUERIES = [
    ["John 3:16"],
    ["--format", "text", "John 3:16"],
    ["John 3"],
    ["Ps 119"],
    ["love"],
    ["the"],
    ["related:John 3:16"],
    ["where:love"],
    ["G26"],
    ["about:welcome"],
]

HEADER = """\
/* The functions the query tool runs for its common pages, laid out together
   at the start of its code so that start-up maps few pages of it. Written by
   cli/start_order.py (see there); an out-of-date list costs speed only. */
    *crt1.o(.text)
    *crtbegin?.o(.text)
    *(.text.startup .text.startup.*)
"""


def our_inputs(build):
    """The program's own objects and archives the tool is linked from."""
    return [
        os.path.join(build, "cli", "CMakeFiles", "quillmere-query.dir", "QueryTool.cpp.o"),
        os.path.join(build, "libquillmere_core.a"),
        os.path.join(build, "data", "libquillmere_tables.a"),
    ]


def runtime_inputs():
    """The C++ runtime's archives the tool is linked with."""
    inputs = []
    for runtime in ("libstdc++.a", "libgcc_eh.a", "libgcc.a"):
        path = subprocess.run(["c++", "-print-file-name=" + runtime],
                              capture_output=True, text=True, check=True).stdout.strip()
        if os.path.isabs(path):
            inputs.append(path)
    return inputs


def function_sections(paths):
    """Each function symbol's (archive member, section) in the given inputs."""
    found = {}
    for path in paths:
        listing = subprocess.run(["objdump", "-t", path], capture_output=True,
                                 text=True, check=True).stdout
        member = os.path.basename(path)
        for line in listing.splitlines():
            header = re.match(r"^(\S+):\s+file format", line)
            if header:
                member = os.path.basename(header.group(1))
                continue
            if " F " not in line:
                continue
            fields = line.split()
            section = next((f for f in fields if f.startswith(".text")), None)
            if section:
                found.setdefault(fields[-1], (member, section))
    return found


def executed_functions(tool, arguments, workdir):
    """The tool's own functions that one run executes, by symbol name."""
    out = os.path.join(workdir, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                    "--callgrind-out-file=" + out, tool] + arguments,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    objects, names, executed = {}, {}, set()
    current_object = None
    with open(out, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            line = line.rstrip("\n")
            m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
            if m:
                if m.group(3):
                    objects[m.group(2)] = m.group(3)
                if m.group(1) == "ob":
                    current_object = objects.get(m.group(2))
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                if m.group(3):
                    names[m.group(2)] = re.sub(r"'\d+$", "", m.group(3))
                if m.group(1) == "fn" and current_object == tool:
                    executed.add(m.group(2))
    return sorted(names[i] for i in executed if i in names)


def generate(build):
    tool = os.path.realpath(os.path.join(build, "quillmere-query"))
    sections = function_sections(our_inputs(build))
    if any(section == ".text" for _, section in sections.values()):
        sys.exit(f"{build}: the program's code is not built a section per function; "
                 "use a build the start order is linked into (GCC, no sanitizers)")
    for name, place in function_sections(runtime_inputs()).items():
        sections.setdefault(name, place)
    patterns, seen = [], set()
    with tempfile.TemporaryDirectory() as workdir:
        for arguments in QUERIES:
            for name in executed_functions(tool, arguments, workdir):
                if name not in sections:
                    continue
                member, section = sections[name]
                # Start-up and cold code have sections of their own already.
                if section.startswith((".text.startup", ".text.unlikely", ".text.exit")):
                    continue
                # A runtime object built without a section per function
                # comes whole.
                pattern = f"*{member}(.text)" if section == ".text" else f"*({section})"
                if pattern not in seen:
                    seen.add(pattern)
                    patterns.append(pattern)
    with open(SCRIPT + ".new", "w", encoding="utf-8") as script:
        script.write(HEADER)
        for pattern in patterns:
            script.write(f"    {pattern}\n")
    os.replace(SCRIPT + ".new", SCRIPT)
    print(f"{SCRIPT}: {len(patterns)} sections")


def check(build):
    ours = {section for _, section in function_sections(our_inputs(build)).values()}
    stale = []
    with open(SCRIPT, encoding="utf-8") as script:
        for line in script:
            m = re.match(r"^\s+\*\((\.text\.\S+)\)$", line)
            # Only our own functions are held to the list: the C++ runtime's
            # differ from one compiler to the next.
            if m and "quillmere" in m.group(1) and m.group(1) not in ours:
                stale.append(m.group(1))
    if stale:
        print(f"{SCRIPT} names {len(stale)} functions the program no longer has, e.g.:")
        for section in stale[:10]:
            print("   ", section)
        print(f"Write it again: python3 cli/start_order.py generate {build}")
        return 1
    print(f"{SCRIPT}: every function of ours it names is in the build")
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("generate", "check"):
        print(__doc__)
        return 2
    if sys.argv[1] == "generate":
        generate(sys.argv[2])
        return 0
    return check(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
