#!/usr/bin/env bash
# build.sh [build-dir] [extra cmake args...]: configures and builds, staging the program folder in <build-dir>/torvane.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}; shift || true
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$dir"
