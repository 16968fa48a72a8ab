#!/usr/bin/env bash
# CheckLayersTest.sh <source root>: scripts/check-layers.sh passes the tree as it stands, and fails on a
# scratch copy of it given one upward include (or SQLite's header outside runtime/db), naming the file,
# the line and the include.
set -uo pipefail
src=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
check=$src/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
layers=(runtime outside core model calc report ui app updatecheck)
(cd "$src" && cp -r "${layers[@]}" "$scratch/")
failed=0

if ! out=$("$check" "$scratch" 2>&1); then
  echo "FAIL: the tree as it stands fails the check:"
  echo "$out"
  failed=1
fi

# file | include added at its end ("" unless given in <>)
cases=(
  "core/modMain.h|ui/main/frmMain.h"                  # a window, included far below the windows
  "model/clsTVN.h|calc/clsCalculations.h"             # the plan knows the engine's type
  "runtime/num/Format.cpp|outside/UpdateAgent.h"      # the runtime reaching up one layer
  "report/ReportEngine.cpp|ui/common/FormHelpers.h"   # the report run reaching a window helper
  "ui/main/frmMain.cpp|ui/plan/frmVehicle.h"          # the main window reaching the plan window
  "ui/main/info/InfoWindow.cpp|ui/main/frmMain.h"     # an information window reaching the main window
  "ui/common/FormHelpers.cpp|ui/main/frmMain.h"       # a shared window helper reaching a window
  "updatecheck/clsMain.cpp|core/modMain.h"            # liblarkspur uses the runtime only
  "app/main.cpp|updatecheck/Larkspur.h"               # liblarkspur is loaded, never included
  "calc/FuelFigures.cpp|runtime/ui/ProgramFont.h"     # Qt Widgets below the windows
  "runtime/ui/TitleWidth.cpp|core/modMain.h"          # the runtime's Widgets half uses the runtime only
  "ui/outside/BackupComponent.cpp|<sqlite3.h>"        # SQLite only behind the data-access layer
  "core/PlanDatabase.cpp|<sqlcipher/sqlite3.h>"       # ... whichever way its header is named
)
for c in "${cases[@]}"; do
  file=${c%%|*}
  inc=${c#*|}
  [[ $inc == \<* ]] || inc="\"$inc\""
  [ -f "$scratch/$file" ] || { echo "FAIL: no $file to change (the case needs a new file)"; failed=1; continue; }
  cp "$scratch/$file" "$scratch/$file.orig"
  printf '#  include %s // added\n' "$inc" >>"$scratch/$file"
  line=$(wc -l <"$scratch/$file")
  if out=$("$check" "$scratch" 2>&1); then
    echo "FAIL: $file including $inc passed the check"
    failed=1
  elif ! grep -qF "$file:$line: includes $inc" <<<"$out"; then
    echo "FAIL: $file including $inc failed without naming it:"
    echo "$out"
    failed=1
  fi
  mv "$scratch/$file.orig" "$scratch/$file"
done

exit $failed
