#!/usr/bin/env bash
# Checks the floors of the program's sources (run by ctest):
#   CheckFloors.sh SOURCE_DIR
# Each folder includes only from itself and from the floors below it:
#   data, platform < modules < refs, settings < search, personal < render < session < app, cli, bench
# Folders on the same floor include nothing from each other (data and
# platform; refs and settings; search and personal; app, cli and bench, so
# cli and bench never include app), the core folders (data to session)
# include no wxWidgets header, only modules/ includes the headers of the
# module library and only personal/ includes SQLite's header. Every include
# that breaks a rule is printed as "file:line: rule: the include", and any
# one of them fails the check.
set -u
root=${1:?usage: CheckFloors.sh SOURCE_DIR}
cd "$root" || exit 2

folders=(data platform modules refs settings search personal render session app cli bench)
core_folders=" data platform modules refs settings search personal render session "

declare -A floor=([data]=0 [platform]=0 [modules]=1 [refs]=2 [settings]=2 [search]=3 [personal]=3 [render]=4 [session]=5 [app]=6 [cli]=6 [bench]=6)
# The module library's headers stand in its own folder, included by bare
# name.
library_headers='^(swmgr|swmodule|swkey|versekey|listkey|installmgr|remotetrans|swconfig|swlog|swbuf|localemgr|markupfiltmgr|filemgr|versificationmgr|swtext|swcom|swld|rawtext|ztext|zcom|defs)\.h$'


present=()
for f in "${folders[@]}"; do [[ -d $f ]] && present+=("$f"); done
if ((${#present[@]} == 0)); then
    echo "$root: none of the program's folders is here" >&2
    exit 2
fi

broken=0
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">]'
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ $include_pattern ]] || continue
    included=${BASH_REMATCH[1]}
    from=${file%%/*}
    to=${included%%/*}
    if [[ $included =~ $library_headers || $included == sword/* ]]; then
        if [[ $from != modules ]]; then
            echo "$file:$line: only modules/ includes the module library: $text"
            broken=1
        fi
        continue
    fi
    if [[ $included == sqlite3.h && $from != personal ]]; then
        echo "$file:$line: only personal/ speaks to the database: $text"
        broken=1
        continue
    fi
    [[ $included == */* ]] || continue
    if [[ $to == wx ]]; then
        if [[ $core_folders == *" $from "* ]]; then
            echo "$file:$line: a core folder includes a wxWidgets header: $text"
            broken=1
        fi
        continue
    fi
    to_floor=${floor[$to]:-}
    [[ -n $to_floor && $to != "$from" ]] || continue
    from_floor=${floor[$from]}
    if ((to_floor > from_floor)); then
        echo "$file:$line: $from/ includes from $to/, a higher floor: $text"
        broken=1
    elif ((to_floor == from_floor)); then
        echo "$file:$line: $from/ includes from $to/, a folder on the same floor: $text"
        broken=1
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' "$include_pattern" "${present[@]}" | sort -t: -k1,1 -k2,2n)

if ((broken)); then
    echo "includes across the floors found (see above)"
    exit 1
fi
echo "every include keeps to the floors (${present[*]})"
