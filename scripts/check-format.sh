#!/usr/bin/env bash
# Fails, naming each file, where a C++ source differs from .clang-format (Debian 12's clang-format 14).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bad=()
while IFS= read -r -d '' f; do
  clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files differ from .clang-format (clang-format -i <file> mends them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
