#!/usr/bin/env bash
# Installs, builds, stages the program folder and starts Torvane.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
export LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8
if [ -x "$root/build/torvane/torvane" ]; then
  exec "$root/build/torvane/torvane" "$@"
fi
echo "Built and staged the program folder in $root/build/torvane:"
ls -1 "$root/build/torvane" "$root/build/torvane/Databases" 2>/dev/null
