#!/usr/bin/env bash
# Installs the Debian packages MOTAVIA needs to build and run (and, with
# --tests, to run its whole test suite), when they are missing. Uses sudo when
# not run as root.
#
#   tools/install-deps.sh            what ./run needs
#   tools/install-deps.sh --tests    that, and the servers and tools the tests start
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
    qt6-speech-dev qt6-speech-speechd-plugin           # reading aloud: Qt TextToSpeech and its engine
    qt6-declarative-dev                                # QtQmlIntegration, which Qt TextToSpeech's header includes
    speech-dispatcher speech-dispatcher-espeak-ng      # the speech server and its French voice
)
if [ "${1:-}" = --tests ]; then
    packages+=(
        desktop-file-utils appstream  # the installed-program test validates the menu entry and AppStream data
        samba smbclient smbnetfs      # the shared-folder test: a private Samba server and two FUSE mounts
        # the screen-reader tests: a private desktop (X server, window manager, D-Bus, the
        # accessibility bus), the Orca screen reader and a speech server, keys typed by xdotool
        xvfb openbox x11-utils xdotool dbus-daemon dbus-bin dbus-x11 at-spi2-core python3-pyatspi
        orca speech-dispatcher speech-dispatcher-espeak-ng
    )
fi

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
