#!/usr/bin/env bash
# Installs what is missing, builds the Release bundle and installs it for the current user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRIN_LTO=ON -DKESTRIN_BUILD_TESTS=OFF -DKESTRIN_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target KestrinTavreloFilter_VST3

bundle="$build/KestrinTavreloFilter_artefacts/Release/VST3/Kestrin Tavrelo Filter.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Kestrin Tavrelo Filter.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed the VST3 plug-in to $HOME/.vst3/Kestrin Tavrelo Filter.vst3"
