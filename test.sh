#!/usr/bin/env bash
# Checks the floors of src/, builds everything and runs every test: native unit tests (plain, then ASan+UBSan), a short
# smoke of each fuzzer, and the end-to-end tests of Quillmarks.exe under Wine in Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
jobs=$(nproc)
status=0
step() { echo; echo "=== $*"; }

step "floors of src/"
tools/check-layers || status=1

step "native build"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs"
step "unit tests"
build/native/unit_tests --gtest_brief=1 || status=1

step "native build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$jobs"
step "unit tests under ASan+UBSan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build/asan/unit_tests --gtest_brief=1 || status=1

step "fuzzers (smoke)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_SANITIZE=ON >/dev/null
fuzzers=$(for f in tests/fuzz/*_fuzz.cpp; do basename "$f" .cpp; done)
cmake --build build/fuzz -j"$jobs" --target $fuzzers
for f in build/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  # The committed seeds stay as they are; what the run learns goes to the build folder.
  # A fuzzer whose inputs are whole raw record files gets through fewer runs: 30 s at most.
  # An input that fails is written beside the log, not into the working folder.
  corpus=build/fuzz/corpus/$(basename "$f")
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/$(basename "$f")/* "$corpus"/ 2>/dev/null || true
  if "$f" -runs=20000 -max_total_time=30 -max_len=65536 -artifact_prefix="build/fuzz/$(basename "$f")-" \
      "$corpus" -seed=1 >"build/fuzz/$(basename "$f").log" 2>&1; then
    echo "$(basename "$f"): $(grep -Eo 'Done [0-9]+ runs' "build/fuzz/$(basename "$f").log" || echo ok)"
  else
    echo "$(basename "$f") FAILED"; tail -30 "build/fuzz/$(basename "$f").log"; status=1
  fi
done

step "win32 build"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$jobs"
step "end-to-end tests under Wine"
tools/run-e2e || status=1

echo
[ $status -eq 0 ] && echo "ALL TESTS PASSED" || echo "SOME TESTS FAILED"
exit $status
