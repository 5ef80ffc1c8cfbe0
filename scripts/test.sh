#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

jobs=$(nproc)
build=${KESTRIN_TEST_BUILD_DIR:-build/test}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_BUILD_TESTS=ON -DKESTRIN_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
