#!/usr/bin/env bash
# Reads a French phrase aloud through the program's speech module on a real
# speech server: a speech-dispatcher started here, for this test alone, with
# a private configuration. This machine has no sound server, so the server
# writes through ALSA to its null device (with the default PulseAudio output
# the speech would start and never end). The probe checks that the engine
# lists a French voice, speaks, and is ready again.
#
# Usage: real_engine_test.sh <speech probe program>
# Exits 77 (reported as skipped by CTest) when speech-dispatcher, its
# espeak-ng module or Qt's speech-dispatcher plugin is not installed; never
# passes without having spoken.
set -euo pipefail
probe="$1"

skip() {
    echo "IGNORÉ : $*"
    exit 77
}
command -v speech-dispatcher >/dev/null || skip "speech-dispatcher n'est pas installé"
[ -d /etc/speech-dispatcher ] || skip "/etc/speech-dispatcher est introuvable"
modules="$(dirname "$(command -v speech-dispatcher)")/../lib/speech-dispatcher-modules"
[ -x "$modules/sd_espeak-ng" ] || skip "le module espeak-ng de speech-dispatcher n'est pas installé"
compgen -G "/usr/lib/*/qt6/plugins/texttospeech/libqtexttospeech_speechd.so" >/dev/null ||
    skip "le greffon speech-dispatcher de Qt (qt6-speech-speechd-plugin) n'est pas installé"

root="$(mktemp -d)"
server_pid=""
finish() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        for _ in $(seq 20); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap finish EXIT

export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset SPEECHD_ADDRESS SPEECHD_HOST SPEECHD_PORT
# The system's configuration, with the sound going to ALSA's null device.
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
config="$XDG_CONFIG_HOME/speech-dispatcher"
sed -i '/^[[:space:]]*AudioOutputMethod/d' "$config/speechd.conf"
printf 'AudioOutputMethod "alsa"\n' >>"$config/speechd.conf"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

# Our own server, in the foreground of its own process, so that its pid is ours.
speech-dispatcher --run-single --timeout 0 --config-dir "$config" --pid-file "$root/speechd.pid" \
    --log-dir "$root" >"$root/server.log" 2>&1 &
server_pid=$!
socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -S "$socket" ]; then
    cat "$root/server.log" || true
    echo "ÉCHEC : speech-dispatcher n'a pas ouvert $socket en 5 s"
    exit 1
fi

# Under AddressSanitizer, its check of each strstr() call reads the whole
# string again: the speech library parses the server's list of thousands of
# voices with strstr() and would take minutes. That check is left out here
# (a system library's parsing; the rest of the sanitizers stays on).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strstr=0"
# Qt's speech-dispatcher plugin never frees one list the speech library
# returns (its output modules): a leak of that library's, not of ours.
printf 'leak:libspeechd.so\n' >"$root/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/lsan.supp"
status=0
timeout 30 "$probe" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- journal de speech-dispatcher"
    cat "$root/server.log" "$root"/*.log 2>/dev/null | tail -40 || true
    echo "ÉCHEC : la lecture à voix haute n'a pas abouti (statut $status)"
    exit 1
fi
echo "OK : une phrase lue en français, et le moteur de nouveau prêt"
