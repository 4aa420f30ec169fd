#!/usr/bin/env bash
# One working folder on a real SMB share, used by two computers at once: a
# private Samba server, started here on the loopback interface, and two FUSE
# mounts of its share through smbnetfs, one for each "computer". Through them,
# two processes of the share probe (linked with the program's core) make
# register changes and record series at the same time; the share's real
# folder is then checked: every name and every line kept, nothing left behind.
#
# Usage: smb_share_test.sh <share probe> [additions per computer, default 50]
# Exits 77 (reported as skipped by CTest) where smbd or FUSE cannot run here.
set -euo pipefail
probe="$1"
count="${2:-50}"

skip() {
    echo "IGNORÉ : $*"
    exit 77
}
fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
command -v smbd >/dev/null || skip "smbd n'est pas installé (paquet samba)"
command -v smbclient >/dev/null || skip "smbclient n'est pas installé"
command -v smbnetfs >/dev/null || skip "smbnetfs n'est pas installé"
[ -c /dev/fuse ] || skip "/dev/fuse manque"
[ "$(id -u)" -eq 0 ] || skip "le port 445 demande les droits de root"
unmount=""
for u in fusermount3 fusermount; do command -v "$u" >/dev/null && unmount="$u -u" && break; done
[ -n "$unmount" ] || unmount="umount"

root="$(mktemp -d)"
smbd_pid=""
full_disk=""
mounts=()
finish() {
    [ -n "$full_disk" ] && umount "$root/pleine" 2>/dev/null
    for m in "${mounts[@]}"; do $unmount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; done
    if [ -n "$smbd_pid" ]; then
        kill "$smbd_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$smbd_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$smbd_pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap finish EXIT

mkdir -p "$root"/{share,lecture,pleine,run,lock,state,cache,private,log}
cat >"$root/smb.conf" <<CONF
[global]
  interfaces = lo
  bind interfaces only = yes
  smb ports = 445
  pid directory = $root/run
  lock directory = $root/lock
  state directory = $root/state
  cache directory = $root/cache
  private dir = $root/private
  ncalogin socket directory = $root/run
  log file = $root/log/smbd.log
  server role = standalone server
  map to guest = Bad User
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
[motavia]
  path = $root/share
  guest ok = yes
  read only = no
  force user = $(id -un)
[lecture]
  path = $root/lecture
  guest ok = yes
  read only = yes
  force user = $(id -un)
[pleine]
  path = $root/pleine
  guest ok = yes
  read only = no
  force user = $(id -un)
CONF
# The full share lives on a small disk of its own, when one can be mounted.
if mount -t tmpfs -o size=256k motavia-pleine "$root/pleine" 2>/dev/null; then full_disk=yes; fi
printf 'CM1\r\n' >"$root/lecture/CLASSES.txt"
# Another server on the port (another run of this test) would serve its own
# folders under the same address.
if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then skip "le port 445 est déjà pris sur cette machine"; fi
marker="motavia-$$-$RANDOM"
touch "$root/share/$marker"
smbd -s "$root/smb.conf" -D || skip "smbd ne démarre pas"
for _ in $(seq 50); do
    [ -s "$root/run/smbd-smb.conf.pid" ] && break
    [ -s "$root/run/smbd.pid" ] && break
    sleep 0.1
done
smbd_pid="$(cat "$root"/run/*.pid 2>/dev/null | head -1)"
[ -n "$smbd_pid" ] || skip "smbd n'a pas laissé son numéro de processus"
ok=""
for _ in $(seq 50); do
    if smbclient -N //127.0.0.1/motavia -c ls 2>/dev/null | grep -q "$marker"; then ok=yes; break; fi
    sleep 0.1
done
[ -n "$ok" ] || skip "le partage ne répond pas (port 445 déjà pris ?) : $(tail -3 "$root/log/smbd.log" 2>/dev/null)"
rm "$root/share/$marker"

# Two computers: two mounts, each with its own configuration.
for n in 1 2; do
    mkdir -p "$root/home$n/.smb" "$root/mnt$n"
    printf 'host 127.0.0.1 visible=true\nauth "guest" ""\n' >"$root/home$n/.smb/smbnetfs.conf"
    chmod 600 "$root/home$n/.smb/smbnetfs.conf"
    HOME="$root/home$n" smbnetfs "$root/mnt$n" || skip "smbnetfs ne monte pas le partage"
    mounts+=("$root/mnt$n")
done
for n in 1 2; do
    ok=""
    for _ in $(seq 100); do [ -d "$root/mnt$n/127.0.0.1/motavia" ] && ok=yes && break; sleep 0.1; done
    [ -n "$ok" ] || skip "le partage n'apparaît pas dans le montage $n"
done
share1="$root/mnt1/127.0.0.1/motavia"
share2="$root/mnt2/127.0.0.1/motavia"

# The second computer runs in a process-number space of its own, so that the
# program tells it from the first one as it would a real second computer.
second=()
if unshare --pid --fork --mount-proc true 2>/dev/null; then second=(unshare --pid --fork --mount-proc); fi

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

echo "-- registres : un ordinateur, $((2 * count)) ajouts"
mkdir "$root/share/seul" "$root/share/deux" "$root/share/series"
t0="$(seconds)"
"$probe" registers "$share1/seul" A "$((2 * count))"
t1="$(seconds)"
single="$(elapsed "$t0" "$t1")"
"$probe" check-registers "$root/share/seul" "$((2 * count))" A || fail "un seul ordinateur perd des noms"

echo "-- registres : deux ordinateurs, $count ajouts chacun, en même temps"
t0="$(seconds)"
"$probe" registers "$share1/deux" A "$count" >"$root/a.out" &
a=$!
"${second[@]}" "$probe" registers "$share2/deux" B "$count" >"$root/b.out" &
b=$!
wait "$a" || true
wait "$b" || true
t1="$(seconds)"
pair="$(elapsed "$t0" "$t1")"
cat "$root/a.out" "$root/b.out"
registers_ok=yes
"$probe" check-registers "$root/share/deux" "$count" A B || registers_ok=""
echo "temps : un ordinateur ${single} s, deux ordinateurs ${pair} s"

echo "-- séries : deux ordinateurs enregistrent en même temps"
"$probe" series "$share1/series" "Léa" "$count" &
a=$!
"${second[@]}" "$probe" series "$share2/series" "Paul" "$count" &
b=$!
series_ok=yes
wait "$a" || series_ok=""
wait "$b" || series_ok=""
"$probe" check-series "$root/share/series" "$count" "Léa" "Paul" || series_ok=""

echo "-- un ordinateur arrêté net (kill -9) pendant qu'il tient le verrou"
mkdir "$root/share/arret"
"$probe" hold "$share1/arret" >"$root/hold.out" &
holder=$!
for _ in $(seq 100); do grep -q held "$root/hold.out" 2>/dev/null && break; sleep 0.1; done
grep -q held "$root/hold.out" || fail "le premier ordinateur n'a pas pris le verrou"
kill -9 "$holder"
wait "$holder" 2>/dev/null || true
killed_ok=yes
"${second[@]}" "$probe" patient "$share2/arret" C 5 || killed_ok=""
"$probe" check-registers "$root/share/arret" 5 C || killed_ok=""

echo "-- noms qui ne diffèrent que par les majuscules"
mkdir "$root/share/casse"
case_ok=yes
"$probe" case "$share1/casse" || case_ok=""

echo "-- pannes : partage en lecture seule, disque plein, serveur arrêté"
failures_ok=yes
# Each refusal is reported (never counted as added or recorded), the files
# stored stay as they were, and nothing is left half-written.
refused() { grep -q "added=0 refused=$1 " "$2" || { cat "$2"; failures_ok=""; }; }
"$probe" registers "$root/mnt1/127.0.0.1/lecture" R 3 >"$root/ro.out" || true
cat "$root/ro.out"
refused 3 "$root/ro.out"
[ "$(cat "$root/lecture/CLASSES.txt")" = $'CM1\r' ] || failures_ok=""
[ "$(ls "$root/lecture")" = CLASSES.txt ] || { ls "$root/lecture"; failures_ok=""; }
if "$probe" series "$root/mnt1/127.0.0.1/lecture" Zoé 2 >"$root/ro-series.out"; then failures_ok=""; fi
grep -q "recorded=0 failed=2" "$root/ro-series.out" || { cat "$root/ro-series.out"; failures_ok=""; }
if [ -n "$full_disk" ]; then
    full="$root/mnt1/127.0.0.1/pleine"
    # A results file that fills its page of the disk to the last byte: the
    # next line needs a page that the full disk no longer has.
    { head -c 4094 /dev/zero | tr '\0' x; printf '\r\n'; } >"$root/pleine/Zoé.txt"
    cp "$root/pleine/Zoé.txt" "$root/zoe.before"
    dd if=/dev/zero of="$root/pleine/remplissage" bs=4k 2>/dev/null || true
    if "$probe" series "$full" Zoé 2 >"$root/full.out"; then failures_ok=""; fi
    cat "$root/full.out"
    grep -q "recorded=0 failed=2" "$root/full.out" || failures_ok=""
    cmp -s "$root/pleine/Zoé.txt" "$root/zoe.before" || { echo "Zoé.txt abîmé sur le disque plein"; failures_ok=""; }
    "$probe" registers "$full" P 2 >"$root/full-reg.out" || true
    refused 2 "$root/full-reg.out"
    leftover="$(ls "$root/pleine" | grep -v -x -e Zoé.txt -e remplissage || true)"
    [ -z "$leftover" ] || { echo "restes sur le disque plein : $leftover"; failures_ok=""; }
else
    echo "(disque plein non essayé : pas de montage tmpfs possible ici)"
fi
cp "$root/share/deux/CLASSES.txt" "$root/classes.before"
kill "$smbd_pid"
for _ in $(seq 50); do kill -0 "$smbd_pid" 2>/dev/null || break; sleep 0.1; done
smbd_pid=""
pkill -f "smbd -s $root/smb.conf" 2>/dev/null || true
timeout 120 "$probe" registers "$share1/deux" S 1 >"$root/gone.out" || true
cat "$root/gone.out"
refused 1 "$root/gone.out"
cmp -s "$root/share/deux/CLASSES.txt" "$root/classes.before" || { echo "CLASSES.txt changé sans serveur"; failures_ok=""; }

[ -n "$registers_ok" ] || fail "des noms ajoutés par deux ordinateurs sont perdus, refusés ou doublés"
[ -n "$series_ok" ] || fail "des séries enregistrées par deux ordinateurs sont perdues ou abîmées"
[ -n "$failures_ok" ] || fail "une panne du partage est passée pour une réussite, ou a abîmé un fichier"
[ -n "$case_ok" ] || fail "« Zoé » et « ZOÉ », un seul fichier sur le partage, ne sont pas reconnus comme tels"
[ -n "$killed_ok" ] || fail "le verrou d'un ordinateur arrêté net bloque les autres ou perd des noms"
# Printed for whoever watches the share's speed, never a reason to fail: a
# loaded machine makes any time longer.
ratio="$(awk -v p="$pair" -v s="$single" 'BEGIN { printf "%.2f", p / s }')"
echo "rapport deux ordinateurs / un seul : $ratio"
echo "Le dossier partagé garde tout."
