#!/usr/bin/env bash
# check-layers.sh [root]: fails, naming the file, the line and the include, where a source of the program
# includes a header of a layer above its own (ARCHITECTURE.md, "Layers"), where a layer below ui/ includes
# a header of Qt Widgets (or of a Qt module built on it), or where a file outside runtime/db includes
# SQLite's header: the data-access layer is the one door to the database files. Every target's include
# path holds the source root, so the compiler alone would let any file include any header. Each include
# is judged by the file it names, found as the compiler finds it, whichever way it is written: quoted and
# relative to the including file ("../ui/plan/frmVehicle.h"), from the source root (<ui/plan/frmVehicle.h>),
# or a Qt header by its module (<QtWidgets/QWidget>) or by its class alone (<QWidget>). An include the
# check cannot resolve (a macro) fails too. Tests and benchmarks may include any layer and are not checked.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
root=$(pwd -P)

# Qt's headers, one folder per module (QtCore, QtWidgets, ...).
qt=${TORVANE_QT_HEADERS:-}
[ -n "$qt" ] || qt=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -n "$qt" ] || qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -n "$qt" ] || qt=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)
if [ -z "$qt" ] || [ ! -d "$qt/QtCore" ]; then
  echo "check-layers.sh: Qt's headers were not found (set TORVANE_QT_HEADERS to the folder holding QtCore/)" >&2
  exit 2
fi
qt=$(cd "$qt" && pwd -P)
# The compiler's own header folders: through them a path such as <qt6/QtWidgets/QWidget> reaches Qt too.
system=${TORVANE_SYSTEM_INCLUDES:-}
[ -n "$system" ] || system=$( (${CXX:-c++} -xc++ -E -v /dev/null 2>&1 || true) |
  sed -n '/#include <...> search starts here:/,/End of search list\./p' | sed '1d;$d' | tr -d ' ' | tr '\n' ' ')
[ -n "$system" ] || system="/usr/local/include /usr/include"

lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT
layers=(runtime outside core model calc report ui app updatecheck)
find "${layers[@]}" \( -type f -o -type l \) | sort >"$lists/tree"
# Each Qt header a bare name can reach: module folder, then name.
(cd "$qt" && find . -mindepth 2 -maxdepth 2 \( -type f -o -type l \) | sed 's|^\./||; s|/| |') >"$lists/qt"

# The Qt Widgets half of runtime/ui (torvane_runtime_widgets): the sources its CMakeLists.txt gives that
# library, each with the header of the same name.
widgets=$(awk '/target_sources\(torvane_runtime_widgets/ { on = 1 }
               on { for (i = 1; i <= NF; i++) if ($i ~ /\.(cpp|h)\)?$/) { sub(/\)$/, "", $i); print $i } }
               on && /\)/ { on = 0 }' runtime/ui/CMakeLists.txt | sed -E 's/\.(cpp|h)$//' | sort -u | tr '\n' ' ')

mapfile -d '' files < <(find "${layers[@]}" \
  -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)

awk -v widgets="$widgets" -v root="$root" -v qt="$qt" -v sysdirs="$system" \
    -v treelist="$lists/tree" -v qtlist="$lists/qt" '
  BEGIN {
    # The layers lowest first: a file may include a header of its own layer or of one listed before it.
    # Inside ui/ the plan entry window (ui/plan) sits above the main window and its dialogs (ui/main),
    # whose settings dialog, plan dialog helpers and information windows it opens; ui/main reaches the
    # plan window only through its ports, joined in app/.
    n = split("runtime outside core model calc report ui/outside ui/common ui/main/info ui/main ui/plan app", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    # Layers to one side. updatecheck (liblarkspur, loaded by other programs) uses the runtime only, and
    # no layer includes it. The Widgets half of the runtime uses the runtime only; it and Qt Widgets
    # itself are included only by the windows and app/.
    rank["updatecheck"] = -1
    rank["runtime_widgets"] = -1
    rank["Qt Widgets"] = -1
    nw = split(widgets, w, " ")
    for (i = 1; i <= nw; i++) widget["runtime/ui/" w[i]] = 1
    while ((getline line < treelist) > 0) intree[line] = 1
    # A bare name is Qt Widgets when only Widgets modules hold it: a target below ui/ finds it in no other.
    while ((getline line < qtlist) > 0) {
      split(line, parts, " ")
      qtmodule[parts[1]] = 1
      if (WidgetsModule(parts[1])) { if (!(parts[2] in bare)) bare[parts[2]] = "w" }
      else bare[parts[2]] = "o"
    }
    nsys = split(sysdirs, sysdir, " ")
    bad = 0
  }
  # Qt Widgets and the modules built on it.
  function WidgetsModule(m) { return m ~ /Widgets$/ || m == "QtPrintSupport" }
  # The path with "." and ".." taken out; a ".." that climbs above the start is kept.
  function Normal(path,    n, seg, out, k, i, lead) {
    lead = substr(path, 1, 1) == "/" ? "/" : ""
    n = split(path, seg, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (seg[i] == "" || seg[i] == ".") continue
      if (seg[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
      if (seg[i] == ".." && lead == "/") continue
      out[++k] = seg[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return lead path
  }
  function Layer(path,    base, best, l) {
    base = path
    sub(/\.(h|hpp|cpp|c)$/, "", base)
    if (base in widget) return "runtime_widgets"
    best = ""
    for (l in rank)
      if (index(path, l "/") == 1 && length(l) > length(best)) best = l
    return best
  }
  function Allowed(from, to) {
    if (from == to || to == "") return 1
    if (to == "updatecheck") return 0
    if (to == "Qt Widgets") return from == "runtime_widgets" || rank[from] >= rank["ui/outside"]
    if (from == "updatecheck" || from == "runtime_widgets") return to == "runtime"
    if (to == "runtime_widgets") return rank[from] >= rank["ui/outside"]
    return rank[to] <= rank[from]
  }
  # The Qt module of an absolute path inside the Qt headers folder, or "".
  function QtModuleOf(abs,    rest) {
    if (index(abs, qt "/") != 1) return ""
    rest = substr(abs, length(qt) + 2)
    sub(/\/.*$/, "", rest)
    return rest in qtmodule ? rest : ""
  }
  # What the include names: "tree <path>" for a file of the tree, "qt <module>" for a Qt header, "" for
  # anything else (the standard library, SQLite, another library).
  function Resolve(inc, quoted, dir,    c, abs, first, i, m) {
    if (quoted) {
      c = Normal(dir "/" inc)
      if (c in intree) return "tree " c
    }
    c = Normal(inc)
    if (c in intree) return "tree " c
    if (quoted) { m = QtModuleOf(Normal(root "/" dir "/" inc)); if (m != "") return "qt " m }
    if (index(inc, "/") == 0) return inc in bare ? (bare[inc] == "w" ? "qt QtWidgets" : "qt Qt") : ""
    first = inc
    sub(/\/.*$/, "", first)
    if (first in qtmodule) return "qt " first
    for (i = 1; i <= nsys; i++) { m = QtModuleOf(Normal(sysdir[i] "/" inc)); if (m != "") return "qt " m }
    return ""
  }
  function Fail(why) {
    printf "%s:%d: includes %s (%s)\n", FILENAME, FNR, written, why > "/dev/stderr"
    bad = 1
  }
  FNR == 1 {
    from = Layer(FILENAME)
    dir = FILENAME
    if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
  }
  /^[ \t]*#[ \t]*include(_next)?([ \t]|[<"])/ {
    written = $0
    sub(/^[ \t]*#[ \t]*include(_next)?[ \t]*/, "", written)
    if (written !~ /^[<"]/) {
      sub(/[ \t]*(\/[\/*].*)?$/, "", written)
      Fail("a computed include: name the header, so that its layer can be checked")
      next
    }
    quoted = substr(written, 1, 1) == "\""
    inc = substr(written, 2)
    sub(quoted ? "\".*$" : ">.*$", "", inc)
    written = (quoted ? "\"" inc "\"" : "<" inc ">")
    what = Resolve(inc, quoted, dir)
    if (what ~ /^tree /) {
      path = substr(what, 6)
      to = Layer(path)
      if (!Allowed(from, to))
        Fail((path == inc ? "" : path ": ") from " may not include " to)
      next
    }
    if (what ~ /^qt /) {
      if (WidgetsModule(substr(what, 4)) && !Allowed(from, "Qt Widgets"))
        Fail(substr(what, 4) ": " from " may not include Qt Widgets")
      next
    }
    base = inc
    sub(/^.*\//, "", base)
    if (base == "sqlite3.h" && index(FILENAME, "runtime/db/") != 1) {
      Fail("only runtime/db reaches SQLite")
      next
    }
    # A header found nowhere: judged by the path it gives, as the compiler would look for it.
    to = Layer(Normal(inc))
    if (quoted && !Allowed(from, Layer(Normal(dir "/" inc)))) to = Layer(Normal(dir "/" inc))
    if (!Allowed(from, to)) Fail(from " may not include " to)
  }
  END {
    if (bad) print "A layer includes only its own headers and those of the layers below it, nothing below ui/ includes Qt Widgets, and only runtime/db includes SQLite (ARCHITECTURE.md, Layers)." > "/dev/stderr"
    exit bad
  }' "${files[@]}"
