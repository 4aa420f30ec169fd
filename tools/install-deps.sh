#!/usr/bin/env bash
# Installs the Debian packages MOTAVIA needs to build, run and test, when they
# are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libqt6opengl6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2
    hunspell-fr libhunspell-dev
    libsodium-dev
    qt6-charts-dev
    poppler-utils cups cups-client
    qt6-translations-l10n
    desktop-file-utils appstream
    samba smbclient smbnetfs
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installation des paquets manquants : ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
