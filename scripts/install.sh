#!/usr/bin/env bash
# Installs what is missing, builds the Release bundles and the renderer, installs the VST3 and
# the LV2 for the current user and renders a short demo through the installed VST3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Lets ccache reuse objects between checkouts in different folders.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRIN_LTO=ON -DKESTRIN_BUILD_TESTS=OFF -DKESTRIN_BUILD_BENCH=OFF \
    -DKESTRIN_BUILD_TOOLS=ON
cmake --build "$build" -j "$(nproc)" --target KestrinTavreloFilter_VST3 KestrinTavreloFilter_LV2 tavrelo-render \
    KestrinTavreloFilter_VST3_presets

artefacts="$build/KestrinTavreloFilter_artefacts/Release"

# Replaces an installed bundle as a whole, so no file of an older build stays behind.
install_bundle() {
    local bundle=$1 folder=$2
    mkdir -p "$folder"
    rm -rf "$folder/$(basename "$bundle")"
    cp -R "$bundle" "$folder/"
}

vst3="$HOME/.vst3/Kestrin Tavrelo Filter.vst3"
lv2="$HOME/.lv2/Kestrin Tavrelo Filter.lv2"
install_bundle "$artefacts/VST3/Kestrin Tavrelo Filter.vst3" "$HOME/.vst3"
echo "Installed the VST3 plug-in to $vst3"
# The factory presets where VST3 hosts look for them; the LV2 bundle carries its own.
vst3_presets="$HOME/.vst3/presets/Kestrin/Kestrin Tavrelo Filter"
mkdir -p "$vst3_presets"
cp "$build"/vst3-presets/*.vstpreset "$vst3_presets/"
echo "Installed $(ls "$build"/vst3-presets/*.vstpreset | wc -l) VST3 presets to $vst3_presets"
install_bundle "$artefacts/LV2/Kestrin Tavrelo Filter.lv2" "$HOME/.lv2"
echo "Installed the LV2 plug-in to $lv2"

renderer="$HOME/.local/bin/tavrelo-render"
mkdir -p "$(dirname "$renderer")"
install -m 755 "$build/tools/render/tavrelo-render" "$renderer"
echo "Installed the renderer to $renderer (tavrelo-render --help tells how to use it)"

# Four bars of noise at 120 bpm: the lowpass swept once a bar by a tempo-locked LFO, the
# Stepsweep lifting the highpass and dipping the lowpass on its steps.
demo="$root/out/demo.wav"
mkdir -p "$(dirname "$demo")"
"$renderer" --plugin "$vst3" -o "$demo" --quiet --signal noise --length 8 --bpm 120 \
    --set lp_freq=1.2kHz --set lp_reso=25% --set lp_mode="24 dB/oct" \
    --set lfo1_sync=Tempo --set lfo1_mode="1 bar" --set lfo1_shape=Sine --set lfo1T_lpf=+60 \
    --set seq1_hpf=+45 --set seq2_lpf=-25 --set seq3_hpf=+30 --set seq4_lpf=+35
echo "Rendered a demo through the installed VST3 to $demo"
