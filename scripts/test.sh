#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest: the unit,
# host, torture and editor tests; the same again under AddressSanitizer and
# UndefinedBehaviorSanitizer; the concurrency tests under ThreadSanitizer; and a bounded
# run of the state fuzzer (KESTRIN_FUZZ_SECONDS, 60 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Lets ccache reuse objects between checkouts in different folders.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

bash scripts/install-deps.sh

jobs=$(nproc)

# Runs CTest and adds its counts to the totals printed at the end; a failure stops the script.
passed=0
failed=0
run_ctest() {
    local log
    log=$(mktemp)
    ctest "$@" 2>&1 | tee "$log"
    local counts
    counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
    rm -f "$log"
    if [ -n "$counts" ]; then
        set -- $counts
        failed=$((failed + $1))
        passed=$((passed + $2 - $1))
    fi
}

out=${KESTRIN_TEST_BUILD_DIR:-build}

echo "== Debug build: unit, host and editor tests"
cmake -S . -B "$out/test" -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_BUILD_TESTS=ON -DKESTRIN_BUILD_BENCH=ON
cmake --build "$out/test" -j "$jobs"
run_ctest --test-dir "$out/test" --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build: unit, host, torture and editor tests"
# The allocation-counting test replaces operator new, which the sanitizer owns here.
sanitized_tests=(parameter_tests frame_tests state_tests dsp_tests concurrency_tests editor_tests preset_tests
                 render-editor vst3_host_tests vst3_torture_tests message_thread_tests)
cmake -S . -B "$out/asan" -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_SANITIZER=address -DKESTRIN_BUILD_BENCH=OFF
cmake --build "$out/asan" -j "$jobs" --target "${sanitized_tests[@]}"
ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1" \
    run_ctest --test-dir "$out/asan" --output-on-failure -j "$jobs" -L "unit|host|editor" -E "_NOT_BUILT"

echo "== ThreadSanitizer build: audio thread against editor and host threads"
cmake -S . -B "$out/tsan" -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_SANITIZER=thread -DKESTRIN_BUILD_BENCH=OFF
cmake --build "$out/tsan" -j "$jobs" --target concurrency_tests editor_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/concurrency/tsan.supp" \
    run_ctest --test-dir "$out/tsan" --output-on-failure -R "HandOver|ResponseViewHandOver|EditorLifecycle|LfoIndicators"

echo "== libFuzzer build: saved-state fuzzer"
CC=clang CXX=clang++ cmake -S . -B "$out/fuzz" -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_FUZZ=ON \
    -DKESTRIN_BUILD_TESTS=OFF -DKESTRIN_BUILD_BENCH=OFF -DKESTRIN_FUZZ_SECONDS="${KESTRIN_FUZZ_SECONDS:-60}"
cmake --build "$out/fuzz" -j "$jobs" --target state_fuzzer
run_ctest --test-dir "$out/fuzz" --output-on-failure -L fuzz

echo
echo "ctest: $passed passed, $failed failed"
