#!/bin/sh
# Renders the README's pictures of the editor (also the references of the editor snapshot
# tests). Usage: tools/render-editor/render-readme-pictures.sh [build-dir]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build}/tools/render-editor/render-editor

"$tool" --output "$root/docs/editor-narrow.png"
"$tool" --output "$root/docs/editor-lfo.png" --set lfo1T_hpf=0.8 --set lfo2T_lpr=0.3 --set lfo1_shape=0
"$tool" --output "$root/docs/editor-zoom-200.png" --zoom 200
"$tool" --output "$root/docs/editor-response.png" --response --set lfo1T_hpf=0.7 --set lfo1T_lpf=0.3 \
    --set hp_reso=0.6 --set lp_reso=0.7 --set hp_mode=0.3333 --play 1 --noise
