#!/usr/bin/env bash
# build.sh [build-dir] [--target <target>] [extra cmake args...]: configures and builds (everything, or
# the one target given), staging the program folder in <build-dir>/torvane. run.sh and test.sh both come
# through here, so one build folder keeps one set of flags (warnings as errors) and is never rebuilt
# for a change of flags. ccache is used when it is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}; shift || true
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2"); shift 2
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_WERROR=ON "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" "${target[@]}"
