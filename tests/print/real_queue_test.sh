#!/usr/bin/env bash
# Prints a pupil's results through the program's default-printer path on a
# real print queue: a private CUPS scheduler, started here, with one queue
# whose backend keeps each job's document in a folder, made the default
# printer. The document the queue received is read back with pdftotext.
#
# Usage: real_queue_test.sh <print probe program>
# Exits 77 (reported as skipped by CTest) when no scheduler can be started
# here; never passes without having printed.
set -euo pipefail
probe="$1"

skip() {
    echo "IGNORÉ : $*"
    exit 77
}
command -v cupsd >/dev/null || skip "cupsd n'est pas installé"
command -v lpadmin >/dev/null || skip "lpadmin n'est pas installé"
command -v pdftotext >/dev/null || skip "pdftotext n'est pas installé"
[ -d /usr/lib/cups ] || skip "/usr/lib/cups est introuvable"

root="$(mktemp -d)"
cupsd_pid=""
finish() {
    if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; fi
    rm -rf "$root"
}
trap finish EXIT

mkdir -p "$root"/{conf/ppd,spool,cache,state,log,out,bin/backend,work}
chmod 1777 "$root/out" "$root/spool"
# The system's filters and helpers, with a backend of our own beside the system's.
for part in /usr/lib/cups/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$root/bin/$(basename "$part")"
done
cat >"$root/bin/backend/motavia-file" <<'BACKEND'
#!/bin/sh
# Keeps each job's document as job-<id>.out in the folder named by the device address.
if [ $# -eq 0 ]; then
    echo 'direct motavia-file "Unknown" "Motavia test file"'
    exit 0
fi
folder="${DEVICE_URI#motavia-file:}"
if [ -n "${6:-}" ]; then cat "$6"; else cat; fi >"$folder/job-$1.tmp"
mv "$folder/job-$1.tmp" "$folder/job-$1.out"
BACKEND
chmod 0700 "$root/bin/backend/motavia-file"

cat >"$root/conf/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
ServerBin $root/bin
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/spool
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
CONF

cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$root/cups.sock"
for _ in $(seq 100); do
    [ -S "$CUPS_SERVER" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || skip "le planificateur CUPS n'a pas pu démarrer : $(tail -3 "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tr '\n' ' ')"
    sleep 0.1
done
[ -S "$CUPS_SERVER" ] || skip "le planificateur CUPS ne répond pas"
# A queue without a driver passes the program's PDF through unchanged.
lpadmin -p MotaviaTest -E -v "motavia-file:$root/out" -m raw 2>/dev/null ||
    skip "la file d'impression n'a pas pu être créée"
lpadmin -d MotaviaTest

# A working folder with one pupil and two series.
printf 'CM1\r\nZo\xe9\r\n' >"$root/work/DEFAUT.txt"
printf 'CM1\r\n' >"$root/work/CLASSES.txt"
printf 'Zo\xe9\r\n' >"$root/work/ELEVESCM1.txt"
printf '   3         80         02/12/2026\r\n   12A        100         03/12/2026\r\n' >"$root/work/Zoé.txt"

QT_QPA_PLATFORM=offscreen "$probe" "$root/work"

for _ in $(seq 300); do
    compgen -G "$root/out/job-*.out" >/dev/null && break
    sleep 0.1
done
job="$(compgen -G "$root/out/job-*.out" | head -1 || true)"
if [ -z "$job" ]; then
    echo "ÉCHEC : la file d'impression n'a reçu aucun document"
    tail -20 "$root/log/error_log" 2>/dev/null || true
    exit 1
fi
text="$(pdftotext -layout "$job" -)"
echo "$text"
expect() {
    if ! grep -qE "$1" <<<"$text"; then
        echo "ÉCHEC : « $1 » manque dans le document imprimé"
        exit 1
    fi
}
expect "Motavia"
expect "Résultats de Zoé"
expect "Niveau +Score +Date"
expect "3 +80 +02/12/2026"
expect "12A +100 +03/12/2026"
echo "RÉUSSI : le document est passé par la file d'impression par défaut"
