#!/usr/bin/env bash
# Installs, builds with warnings as errors and runs every test twice: a normal build (the folder run.sh
# builds, so what it built is not compiled again), then ASan+UBSan in a folder of its own; and the tests of
# threads sharing a database handle once more under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Every check goes ahead whatever an earlier one finds; the script fails if any failed.
status=0
"$root/scripts/check-format.sh" || status=1
"$root/scripts/check-layers.sh" || status=1
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)") || status=1
# The sanitizer build runs each test program once, not one process per test case (tests/CMakeLists.txt).
"$root/scripts/build.sh" "$root/build-san" -DTORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if ! (cd "$root/build-san" && ctest --output-on-failure -j"$(nproc)"); then
  # LeakSanitizer's own tracer can crash as a program exits on a loaded machine ("Tracer caught signal"),
  # after every test of it passed. Only then do the failed programs run once more; a failed test, a leak
  # found or any other fault fails the run as it is.
  log="$root/build-san/Testing/Temporary/LastTest.log"
  if grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
     ! grep -qE "^\[  FAILED  \]|ERROR: (Address|Leak)Sanitizer:|runtime error:" "$log"; then
    echo "LeakSanitizer's tracer failed at a program's exit; running the failed programs again"
    (cd "$root/build-san" && ctest --output-on-failure --rerun-failed) || status=1
  else
    status=1
  fi
fi
# ThreadSanitizer builds only the runtime's test program and runs only the tests of steps on a handle that
# threads share, which keeps it short. Debian's SQLCipher is not instrumented, but its calls to pthreads'
# mutexes and to the C library's string functions are intercepted: the handle's own mutex orders what it
# guards, and a read of the library's memory under no lock is reported. Nothing is suppressed.
"$root/scripts/build.sh" "$root/build-tsan" --target runtime_tests -DTORVANE_TSAN=ON
TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/tests/runtime/runtime_tests" \
  --gtest_filter='DatabaseOpenTest.*SharedHandle*:DatabaseOpenTest.AStepWaitingForAnotherThreadsIsTimedToo' \
  --gtest_shuffle || status=1
exit $status
