#!/usr/bin/env bash
# Renders the program's icon, packaging/icons/org.motavia.Motavia.svg, into the
# PNG sizes of the hicolor theme: packaging/icons/<size>/org.motavia.Motavia.png
# for 48, 64, 128 and 256 pixels. The PNGs are committed, so building the
# program or its package never needs rsvg; run this again after changing the SVG.
#
# Usage: tools/make_icons.sh
# Needs rsvg-convert (Debian package librsvg2-bin), installed here when missing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
icons="$repo/packaging/icons"
svg="$icons/org.motavia.Motavia.svg"

if ! command -v rsvg-convert >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends librsvg2-bin
fi

for size in 48 64 128 256; do
    mkdir -p "$icons/$size"
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
        --output "$icons/$size/org.motavia.Motavia.png" "$svg"
    echo "$icons/$size/org.motavia.Motavia.png"
done
