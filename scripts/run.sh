#!/usr/bin/env bash
# Build and start Torvane: installs the packages it needs, builds the program and its staged folder
# (not the tests or benchmarks) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Build and start Torvane"
"$root/scripts/install-deps.sh" --desktop
"$root/scripts/build.sh" "$root/build" --target torvane_program
# The program starts only under a UK English locale; install-deps.sh generates it, but a machine where that
# could not be done is told how rather than left with the program's refusal.
if ! locale -a 2>/dev/null | grep -qi '^en_GB\.utf-\?8$'; then
  echo "The UK English locale en_GB.UTF-8, which Torvane needs, is not installed. Add it as root with:" >&2
  echo "  apt-get install locales && sed -i 's/^# *en_GB.UTF-8 UTF-8/en_GB.UTF-8 UTF-8/' /etc/locale.gen && locale-gen" >&2
  exit 1
fi
export LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8
if [ -x "$root/build/torvane/torvane" ]; then
  exec "$root/build/torvane/torvane" "$@"
fi
echo "Built and staged the program folder in $root/build/torvane (the program itself is not built yet):"
ls -1 "$root/build/torvane" "$root/build/torvane/Databases" 2>/dev/null
