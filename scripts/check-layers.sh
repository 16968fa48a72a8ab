#!/usr/bin/env bash
# check-layers.sh [root]: fails, naming the file, the line and the include, where a source of the program
# includes a header of a layer above its own (ARCHITECTURE.md, "Layers"), or where one outside runtime/db
# includes SQLite's header: the data-access layer is the one door to the database files. Every target's
# include path holds the source root, so the compiler alone would let any file include any header. Tests
# and benchmarks may include any layer and are not checked.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The Qt Widgets half of runtime/ui (torvane_runtime_widgets): the sources its CMakeLists.txt gives that
# library, each with the header of the same name.
widgets=$(awk '/target_sources\(torvane_runtime_widgets/ { on = 1 }
               on { for (i = 1; i <= NF; i++) if ($i ~ /\.(cpp|h)\)?$/) { sub(/\)$/, "", $i); print $i } }
               on && /\)/ { on = 0 }' runtime/ui/CMakeLists.txt | sed -E 's/\.(cpp|h)$//' | sort -u | tr '\n' ' ')

mapfile -d '' files < <(find runtime outside core model calc report ui app updatecheck \
  -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)

awk -v widgets="$widgets" '
  BEGIN {
    # The layers lowest first: a file may include a header of its own layer or of one listed before it.
    # Inside ui/ the plan entry window (ui/plan) sits above the main window and its dialogs (ui/main),
    # whose settings dialog, plan dialog helpers and information windows it opens; ui/main reaches the
    # plan window only through its ports, joined in app/.
    n = split("runtime outside core model calc report ui/outside ui/common ui/main/info ui/main ui/plan app", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    # Two layers stand to one side. updatecheck (liblarkspur, loaded by other programs) uses the runtime
    # only, and no layer includes it. The Widgets half of the runtime uses the runtime only, and only the
    # windows and app/ include it.
    rank["updatecheck"] = -1
    rank["runtime_widgets"] = -1
    nw = split(widgets, w, " ")
    for (i = 1; i <= nw; i++) widget["runtime/ui/" w[i]] = 1
    bad = 0
  }
  function layer(path,    base, best, l) {
    base = path
    sub(/\.(h|hpp|cpp|c)$/, "", base)
    if (base in widget) return "runtime_widgets"
    best = ""
    for (l in rank)
      if (index(path, l "/") == 1 && length(l) > length(best)) best = l
    return best
  }
  function allowed(from, to) {
    if (from == to || to == "") return 1
    if (to == "updatecheck") return 0
    if (from == "updatecheck" || from == "runtime_widgets") return to == "runtime"
    if (to == "runtime_widgets") return rank[from] >= rank["ui/outside"]
    return rank[to] <= rank[from]
  }
  FNR == 1 { from = layer(FILENAME) }
  /^[ \t]*#[ \t]*include[ \t]*[<"](sqlcipher\/)?sqlite3\.h[>"]/ && index(FILENAME, "runtime/db/") != 1 {
    inc = $0
    sub(/^[^<"]*[<"]/, "", inc)
    sub(/[>"].*$/, "", inc)
    printf "%s:%d: includes <%s> (only runtime/db reaches SQLite)\n", FILENAME, FNR, inc > "/dev/stderr"
    bad = 1
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[^"]*"/, "", inc)
    sub(/".*$/, "", inc)
    to = layer(inc)
    if (!allowed(from, to)) {
      printf "%s:%d: includes \"%s\" (%s may not include %s)\n", FILENAME, FNR, inc, from, to > "/dev/stderr"
      bad = 1
    }
  }
  END {
    if (bad) print "A layer includes only its own headers and those of the layers below it, and only runtime/db includes SQLite (ARCHITECTURE.md, Layers)." > "/dev/stderr"
    exit bad
  }' "${files[@]}"
