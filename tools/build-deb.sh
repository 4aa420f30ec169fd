#!/usr/bin/env bash
# Builds the Debian package of MOTAVIA and checks it.
#
# Usage: tools/build-deb.sh [--keep]
#
#   --keep   keep the temporary folder (build tree, extracted package, logs)
#            and print where it is.
#
# Steps:
#  1. installs what is missing to build and check a package (dpkg-dev,
#     debhelper, lintian, ...) and the package's Build-Depends from
#     debian/control; uses sudo when not run as root;
#  2. copies the checkout (the files git tracks plus new files it does not
#     ignore; no .git, no build folders) into a temporary folder and runs
#     dpkg-buildpackage -us -uc -b there, so the checkout gets no build output;
#  3. puts the .deb into dist/ at the root of the checkout;
#  4. runs lintian on it and prints every line; fails on any error (E:);
#  5. unpacks the .deb into a temporary root, validates the menu entry and
#     the AppStream data found there, runs the unpacked `motavia --version`
#     and `motavia --diagnostic` (which must find the modules and content of
#     the unpacked tree), then starts the unpacked program headless, with an
#     empty home folder, on a new working folder, and checks that it copied
#     every shipped content file into it;
#  6. prints a summary: package file, size, lintian result.
# Building compiles the whole program and its tests: allow 10 to 20 minutes.
set -euo pipefail

keep=0
for arg in "$@"; do
    case "$arg" in
        --keep) keep=1 ;;
        -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
        *) echo "Option inconnue : $arg (voir $0 --help)" >&2; exit 2 ;;
    esac
done

repo="$(cd "$(dirname "$0")/.." && pwd)"
dist="$repo/dist"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

# ---------------------------------------------------------------------------
echo "== Outils de construction du paquet =="
tools=(build-essential dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream git)
missing=()
for p in "${tools[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
updated=0
if ((${#missing[@]})); then
    echo "Installation des paquets manquants : ${missing[*]}"
    apt_get update -qq
    updated=1
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Build-Depends of debian/control (dpkg-checkbuilddeps says whether any is missing).
if ! (cd "$repo" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    echo "Installation des dépendances de construction de debian/control"
    if ((!updated)); then apt_get update -qq; fi
    apt_get build-dep -y -qq "$repo"
fi

# ---------------------------------------------------------------------------
tmp="$(mktemp -d "${TMPDIR:-/tmp}/motavia-deb.XXXXXX")"
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    if ((keep)); then echo "Dossier temporaire gardé : $tmp"; else rm -rf "$tmp"; fi
}
trap cleanup EXIT

version="$(cd "$repo" && dpkg-parsechangelog -S Version)"
src="$tmp/motavia-$version"
mkdir -p "$src"
echo "== Copie des sources dans $src =="
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files that still exist, plus new files git does not ignore.
    (cd "$repo" && git ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' f; do
              case "$f" in dist/*|build/*|build-*/*|obj-*/*) continue ;; esac
              if [ -e "$f" ]; then printf '%s\0' "$f"; fi
          done \
        | tar --null --files-from=- -cf - ) | tar -xf - -C "$src"
else
    (cd "$repo" && tar --exclude=./.git --exclude='./build' --exclude='./build-*' \
        --exclude=./dist --exclude='./obj-*' -cf - .) | tar -xf - -C "$src"
fi

echo "== dpkg-buildpackage (journal : $tmp/build.log) =="
if ! (cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$tmp/build.log" 2>&1; then
    tail -n 80 "$tmp/build.log"
    echo "ÉCHEC : dpkg-buildpackage (journal complet : $tmp/build.log)" >&2
    keep=1
    exit 1
fi
grep -E '^[0-9]+% tests passed|^The following tests|^[[:space:]]+[0-9]+ - ' "$tmp/build.log" || true

arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb_name="motavia_${version}_${arch}.deb"
mkdir -p "$dist"
cp "$tmp/$deb_name" "$dist/"
deb="$dist/$deb_name"
echo "Paquet : $deb"

# ---------------------------------------------------------------------------
echo "== lintian =="
lintian_out="$(lintian --display-info --pedantic "$deb" 2>&1 || true)"
if [ -n "$lintian_out" ]; then printf '%s\n' "$lintian_out"; else echo "(rien à signaler)"; fi
count() { printf '%s\n' "$lintian_out" | grep -c "^$1: " || true; }
lintian_summary="$(count E) erreur(s), $(count W) avertissement(s), $(count I) info(s), $(count P) remarque(s) pédantique(s)"
if [ "$(count E)" -ne 0 ]; then
    echo "ÉCHEC : lintian signale des erreurs" >&2
    exit 1
fi

# ---------------------------------------------------------------------------
echo "== Contrôle du paquet dépaqueté =="
root="$tmp/root"
dpkg -x "$deb" "$root"
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

# Only the program goes into bin/: the tests are built, never installed.
[ "$(ls "$root/usr/bin")" = "motavia" ] || fail "usr/bin contient autre chose que motavia : $(ls "$root/usr/bin")"
for f in usr/share/applications/org.motavia.Motavia.desktop \
         usr/share/metainfo/org.motavia.Motavia.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.motavia.Motavia.svg \
         usr/share/icons/hicolor/48x48/apps/org.motavia.Motavia.png \
         usr/share/icons/hicolor/256x256/apps/org.motavia.Motavia.png \
         usr/share/man/man1/motavia.1.gz \
         usr/share/doc/motavia/copyright; do
    [ -f "$root/$f" ] || fail "fichier absent du paquet : $f"
done
ls "$root"/usr/lib/*/motavia/libmotavia_sound.so "$root"/usr/lib/*/motavia/libmotavia_charts.so >/dev/null \
    || fail "modules son et graphiques absents du paquet"
desktop-file-validate "$root/usr/share/applications/org.motavia.Motavia.desktop"
appstreamcli validate-tree --no-net "$root"

# The program finds its modules and content relative to itself: run it from
# the unpacked tree, LD_LIBRARY_PATH untouched, with a home of its own.
home="$tmp/home"
mkdir -p "$home" "$tmp/xdg"
run_env=(env -u MOTAVIA_DIR -u XDG_CONFIG_HOME HOME="$home" XDG_CONFIG_DIRS="$tmp/xdg" QT_QPA_PLATFORM=offscreen)

echo "--- motavia --version"
set +e
version_out="$("${run_env[@]}" timeout 20 "$root/usr/bin/motavia" --version 2>&1)"
version_rc=$?
set -e
printf '%s\n' "$version_out"
if [ "$version_rc" -eq 124 ]; then fail "motavia --version ne s'est pas terminé (fenêtre ouverte ?)"; fi
[ "$version_rc" -eq 0 ] || fail "motavia --version : statut $version_rc"
printf '%s\n' "$version_out" | grep -qF "${version%%-*}" || fail "motavia --version n'affiche pas ${version%%-*}"

echo "--- motavia --diagnostic"
set +e
diag="$("${run_env[@]}" timeout 20 "$root/usr/bin/motavia" --diagnostic 2>&1)"
diag_rc=$?
set -e
printf '%s\n' "$diag"
[ "$diag_rc" -eq 0 ] || fail "motavia --diagnostic : statut $diag_rc (quelque chose est introuvable)"
for module in sound charts; do
    printf '%s\n' "$diag" | grep -q "^Module .* : $root/usr/lib/.*/motavia/libmotavia_$module\.so (chargé)$" \
        || fail "le module libmotavia_$module.so n'est pas pris dans le paquet dépaqueté"
done
printf '%s\n' "$diag" | grep -q "^Contenu fourni : $root/usr/share/motavia/content " \
    || fail "le contenu fourni du paquet dépaqueté n'est pas trouvé"

echo "--- motavia --dossier (démarrage sans écran, quelques secondes)"
work="$tmp/travail"
"${run_env[@]}" "$root/usr/bin/motavia" --dossier "$work" >"$tmp/app.log" 2>&1 &
app_pid=$!
content="$root/usr/share/motavia/content"
[ -d "$content" ] || fail "contenu fourni absent du paquet : usr/share/motavia/content"
for _ in $(seq 1 30); do
    [ -f "$work/Fichier1.txt" ] && [ -f "$work/TITNIV1.rtf" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.5
done
sleep 2
if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid" && rc=0 || rc=$?
    app_pid=""
    cat "$tmp/app.log"
    fail "le programme s'est arrêté tout seul (statut $rc)"
fi
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
copied=0
while IFS= read -r -d '' f; do
    name="${f#"$content"/}"
    [ -f "$work/$name" ] || { cat "$tmp/app.log"; fail "pas copié dans le dossier de travail : $name"; }
    copied=$((copied + 1))
done < <(find "$content" -type f -print0)
[ ! -e "$home/Motavia" ] || fail "le programme a créé ~/Motavia malgré --dossier"
echo "Dossier de travail rempli : $copied fichiers fournis copiés."

# ---------------------------------------------------------------------------
echo "== Résumé =="
echo "Paquet  : $deb"
echo "Taille  : $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") octets)"
echo "lintian : $lintian_summary"
