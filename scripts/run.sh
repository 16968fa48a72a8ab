#!/usr/bin/env bash
# Build and start Torvane: installs the packages it needs, builds the program and its staged folder
# (not the tests or benchmarks) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Build and start Torvane"
"$root/scripts/install-deps.sh" --desktop
"$root/scripts/build.sh" "$root/build" --target torvane_program
export LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8
if [ -x "$root/build/torvane/torvane" ]; then
  exec "$root/build/torvane/torvane" "$@"
fi
echo "Built and staged the program folder in $root/build/torvane (the program itself is not built yet):"
ls -1 "$root/build/torvane" "$root/build/torvane/Databases" 2>/dev/null
