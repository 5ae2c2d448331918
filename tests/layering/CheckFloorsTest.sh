#!/usr/bin/env bash
# Runs CheckFloors.sh on a small tree with known wrong includes and checks
# that it fails and names each one by file and line, and that it passes the
# same tree once they are gone (run by ctest):
#   CheckFloorsTest.sh WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=${1:?usage: CheckFloorsTest.sh WORK_DIR}
rm -rf "$work" && mkdir -p "$work" || exit 2
cd "$work" || exit 2
mkdir -p data modules refs settings search render session app cli bench

put() { printf '%s\n' "${@:2}" >"$1"; }
# Allowed: own folder, lower floors, headers of no folder, std and wx in app/.
put data/Table.h '#pragma once' '#include <string>' '#include "data/Other.h"'
put refs/Names.cpp '#include "refs/Names.h"' '#include "data/Table.h"'
put render/Page.cpp '#include "render/Page.h"' '#include "search/Query.h"' '#include "settings/Record.h"'
put app/Window.cpp '#include <wx/frame.h>' '#include "session/Dispatcher.h"' '#include "Version.h"'
put cli/Tool.cpp '#include "session/Dispatcher.h"' '#include "render/Page.h"'
put modules/Library.cpp '#include <swmgr.h>' '#include "data/Table.h"'
put settings/Bible.cpp '#include "modules/Modules.h"'
# Wrong, each on a line of its own.
put data/Scopes.cpp '#include "data/Scopes.h"' '' '#include "refs/BookNames.h"'
put refs/Parse.cpp '// parsing' '#include "settings/Record.h"'
put search/Hits.h '#pragma once' '#  include "render/Page.h"'
put session/Rules.cpp '#include "session/Rules.h"' '#include <wx/string.h>'
put cli/Clip.cpp '#include "app/Clipboard.h"'
put bench/Bench.cpp '#include "bench/Support.h"' '#include "app/Window.h"'
put modules/Names.cpp '#include "refs/BookNames.h"'
put render/Commentary.cpp '#include <versekey.h>'

expected=(
    'data/Scopes.cpp:3: data/ includes from refs/, a higher floor'
    'refs/Parse.cpp:2: refs/ includes from settings/, a folder on the same floor'
    'search/Hits.h:2: search/ includes from render/, a higher floor'
    'session/Rules.cpp:2: a core folder includes a wxWidgets header'
    'cli/Clip.cpp:1: cli/ includes from app/, a folder on the same floor'
    'bench/Bench.cpp:2: bench/ includes from app/, a folder on the same floor'
    'modules/Names.cpp:1: modules/ includes from refs/, a higher floor'
    'render/Commentary.cpp:1: only modules/ includes the module library'
)

failed=0
output=$(bash "$here/CheckFloors.sh" "$work")
rc=$?
if ((rc != 1)); then
    echo "the check exited with $rc on wrong includes, not 1"
    failed=1
fi
for e in "${expected[@]}"; do
    if [[ $output != *"$e"* ]]; then
        echo "not reported: $e"
        failed=1
    fi
done
reported=$(grep -c ': .*includes' <<<"$output")
if ((reported != ${#expected[@]})); then
    echo "reported $reported includes, expected ${#expected[@]}"
    failed=1
fi

# The same tree without the wrong includes passes.
rm data/Scopes.cpp refs/Parse.cpp search/Hits.h session/Rules.cpp cli/Clip.cpp bench/Bench.cpp modules/Names.cpp render/Commentary.cpp
if ! clean=$(bash "$here/CheckFloors.sh" "$work"); then
    echo "the check failed a tree that keeps to the floors:"
    echo "$clean"
    failed=1
fi

if ((failed)); then
    echo "--- the check's output on the wrong includes:"
    echo "$output"
    exit 1
fi
echo "the check reports every wrong include by file and line"
