#!/usr/bin/env bash
# CheckLayersTest.sh <source root>: scripts/check-layers.sh passes the tree as it stands; on a scratch copy
# of it given one include at a time, it fails each forbidden include, whichever way it is written, naming
# the file, the line and the include, and passes each allowed one.
set -uo pipefail
src=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
check=$src/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
layers=(runtime outside core model calc report ui app updatecheck)
(cd "$src" && cp -r "${layers[@]}" "$scratch/")
failed=0
# Where Qt's headers and the compiler's own header folders are, found once for the many runs below.
TORVANE_QT_HEADERS=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS 2>/dev/null ||
  pkg-config --variable=includedir Qt6Core)
TORVANE_SYSTEM_INCLUDES=$( (${CXX:-c++} -xc++ -E -v /dev/null 2>&1 || true) |
  sed -n '/#include <...> search starts here:/,/End of search list\./p' | sed '1d;$d' | tr -d ' ' | tr '\n' ' ')
export TORVANE_QT_HEADERS TORVANE_SYSTEM_INCLUDES

if ! out=$("$check" "$scratch" 2>&1); then
  echo "FAIL: the tree as it stands fails the check:"
  echo "$out"
  failed=1
fi

# file | include added at its end, as written ("" unless given in <> or bare) | passes (fails when empty)
cases=(
  "core/modMain.h|ui/main/frmMain.h"                  # a window, included far below the windows
  "model/clsTVN.h|calc/clsCalculations.h"             # the plan knows the engine's type
  "runtime/num/Format.cpp|outside/UpdateAgent.h"      # the runtime reaching up one layer
  "report/ReportEngine.cpp|ui/common/FormHelpers.h"   # the report run reaching a window helper
  "ui/main/frmMain.cpp|ui/plan/frmVehicle.h"          # the main window reaching the plan window
  "ui/main/info/InfoWindow.cpp|ui/main/frmMain.h"     # an information window reaching the main window
  "ui/common/FormHelpers.cpp|ui/main/frmMain.h"       # a shared window helper reaching a window
  "ui/outside/BackupComponent.cpp|ui/common/FormHelpers.h" # the outside components' windows sit lowest
  "updatecheck/clsMain.cpp|core/modMain.h"            # liblarkspur uses the runtime only
  "app/main.cpp|updatecheck/Larkspur.h"               # liblarkspur is loaded, never included
  "calc/FuelFigures.cpp|runtime/ui/ProgramFont.h"     # Qt Widgets below the windows
  "runtime/ui/TitleWidth.cpp|core/modMain.h"          # the runtime's Widgets half uses the runtime only
  "ui/outside/BackupComponent.cpp|<sqlite3.h>"        # SQLite only behind the data-access layer
  "core/PlanDatabase.cpp|<sqlcipher/sqlite3.h>"       # ... whichever way its header is named
  # An include names the file the compiler finds, however it is written.
  "model/clsTVN.h|../ui/plan/frmVehicle.h"            # quoted, from the including file's folder
  "model/clsTVN.h|./../ui/plan/./frmVehicle.h"
  "ui/main/frmMain.cpp|../plan/frmVehicle.h"
  "ui/outside/BackupComponent.cpp|../common/FormHelpers.h"
  "model/clsTVN.h|<ui/plan/frmVehicle.h>"             # in <>, from the source root
  "core/modMain.h|<ui/main/../plan/frmVehicle.h>"
  "calc/FuelFigures.cpp|<QtWidgets/QWidget>"          # Qt Widgets by its module folder
  "calc/FuelFigures.cpp|<QWidget>"                    # ... by its class alone
  "report/ReportEngine.cpp|<qwidget.h>"               # ... by its lower-case header
  "core/modMain.h|<QtWidgets>"                        # ... the whole module
  "model/clsTVN.h|<qt6/QtWidgets/QWidget>"            # ... through a folder the compiler searches itself
  "outside/UpdateAgent.cpp|QtWidgets/QLabel"          # ... quoted
  "runtime/num/Format.cpp|<QtOpenGLWidgets/QOpenGLWidget>" # a module built on Qt Widgets
  "updatecheck/clsMain.cpp|<QMessageBox>"             # liblarkspur shows no window
  "core/modMain.h|TORVANE_HEADER"                     # a computed include cannot be checked
  # Allowed includes pass.
  "ui/outside/BackupComponent.cpp|runtime/ui/ProgramFont.h|passes" # the windows use the Widgets runtime
  "ui/outside/BackupComponent.cpp|<QtWidgets/QWidget>|passes"
  "runtime/ui/TitleWidth.cpp|<QWidget>|passes"        # the Widgets runtime is Qt Widgets' own
  "app/main.cpp|ui/plan/frmVehicle.h|passes"
  "ui/plan/frmVehicle_Main.cpp|frmVehicle.h|passes"   # quoted, beside the including file
  "ui/main/frmMain.cpp|../common/FormHelpers.h|passes"
  "model/clsTVN.h|../core/modMain.h|passes"
  "model/clsTVN.h|<core/modMain.h>|passes"
  "calc/FuelFigures.cpp|<QString>|passes"             # Qt Core below the windows
  "calc/FuelFigures.cpp|<QtCore/QString>|passes"
  "runtime/db/Database.cpp|<sqlite3.h>|passes"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file inc expect <<<"$c"
  [[ $inc == \<* || $inc =~ ^[A-Z_]+$ ]] || inc="\"$inc\""
  [ -f "$scratch/$file" ] || { echo "FAIL: no $file to change (the case needs a new file)"; failed=1; continue; }
  cp "$scratch/$file" "$scratch/$file.orig"
  printf '#  include %s // added\n' "$inc" >>"$scratch/$file"
  line=$(wc -l <"$scratch/$file")
  if out=$("$check" "$scratch" 2>&1); then
    [ "$expect" = passes ] || { echo "FAIL: $file including $inc passed the check"; failed=1; }
  elif [ "$expect" = passes ]; then
    echo "FAIL: $file including $inc failed the check:"
    echo "$out"
    failed=1
  elif ! grep -qF "$file:$line: includes $inc" <<<"$out"; then
    echo "FAIL: $file including $inc failed without naming it:"
    echo "$out"
    failed=1
  fi
  mv "$scratch/$file.orig" "$scratch/$file"
done

exit $failed
