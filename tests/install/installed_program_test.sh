#!/usr/bin/env bash
# The program as a school installs it: `cmake --install` of the build tree into
# a temporary root, then the installed program started from an unrelated
# folder with a fresh home folder. It must make ~/Motavia, copy the shipped
# content there, show the level titles of that content, find its two modules
# relative to itself, and answer --version and --help without a display. The
# menu entry and the AppStream data must pass their validators.
#
# Usage: installed_program_test.sh <build folder> <window text probe module>
set -euo pipefail
build="$1"
probe="$2"

fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate manque (paquet desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli manque (paquet appstream)"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$tmp/install.log" || {
    cat "$tmp/install.log"
    fail "cmake --install"
}
program="$root/usr/bin/motavia"
[ -x "$program" ] || fail "pas de programme installé dans usr/bin"

# A clean user: a new home folder, no settings of the machine, no folder
# given, started from somewhere unrelated. The sanitizer build's runtime must
# accept the preloaded probe.
mkdir -p "$tmp/home" "$tmp/xdg" "$tmp/ailleurs"
cd "$tmp/ailleurs"
run() {
    env -i PATH="$PATH" HOME="$tmp/home" XDG_CONFIG_DIRS="$tmp/xdg" LANG=C.UTF-8 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}

echo "-- --version et --help sans écran"
version="$(run "$program" --version)"
[[ "$version" =~ ^Motavia\ [0-9]+\.[0-9]+ ]] || fail "--version a écrit « $version »"
run "$program" --help | grep -q -- "--dossier" || fail "--help ne parle pas de --dossier"
status=0
run "$program" --inconnue 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "une option inconnue donne le code $status au lieu de 2"
grep -q "option inconnue" "$tmp/err" || fail "une option inconnue n'est pas dite : $(cat "$tmp/err")"

echo "-- les modules et le contenu, trouvés par le programme installé"
run "$program" --diagnostic >"$tmp/diag" || { cat "$tmp/diag"; fail "--diagnostic ne trouve pas tout"; }
cat "$tmp/diag"
grep -q "Module du son : $root/usr/lib/.*motavia/libmotavia_sound.so (chargé)" "$tmp/diag" ||
    fail "le module du son n'est pas pris dans l'installation"
grep -q "Module des graphiques : $root/usr/lib/.*motavia/libmotavia_charts.so (chargé)" "$tmp/diag" ||
    fail "le module des graphiques n'est pas pris dans l'installation"
grep -q "Module de la lecture à voix haute : $root/usr/lib/.*motavia/libmotavia_speech.so (chargé)" "$tmp/diag" ||
    fail "le module de la lecture à voix haute n'est pas pris dans l'installation"
grep -q "Contenu fourni : $root/usr/share/motavia/content " "$tmp/diag" || fail "le contenu installé n'est pas trouvé"
[ ! -e "$tmp/home/Motavia" ] || fail "--diagnostic a créé le dossier de travail"

echo "-- premier démarrage"
run QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 60 "$program" >"$tmp/shown" 2>"$tmp/start.err" ||
    { cat "$tmp/start.err"; fail "le programme ne s'est pas affiché"; }
grep -q "^window frmDébut$" "$tmp/shown" || fail "la fenêtre de départ n'a pas été peinte"
grep -q "^icon set$" "$tmp/shown" || fail "la fenêtre n'a pas d'icône"
work="$tmp/home/Motavia"
[ -d "$work" ] || fail "~/Motavia n'a pas été créé"
shipped="$(find "$root/usr/share/motavia/content" -type f | wc -l)"
copied="$(find "$work" -maxdepth 1 -type f ! -name MOTAVIA.manifest ! -name SEUIL.txt | wc -l)"
[ "$copied" -eq "$shipped" ] || fail "$copied fichiers copiés sur $shipped"
[ -s "$work/MOTAVIA.manifest" ] || fail "pas de manifeste"
[ ! -e "$tmp/ailleurs/SEUIL.txt" ] || fail "SEUIL.txt écrit dans le dossier de départ"
[ -e "$work/SEUIL.txt" ] || fail "SEUIL.txt pas écrit dans le dossier de travail"
empty_panes="$(grep -c -P '^pane RTB\(\d\)\t$' "$tmp/shown" || true)"
panes="$(grep -c -P '^pane RTB\(\d\)\t' "$tmp/shown" || true)"
[ "$panes" -eq 10 ] && [ "$empty_panes" -eq 0 ] || { cat "$tmp/shown"; fail "les dix titres ne sont pas affichés"; }
grep -q -P '^pane RTBCONS\t.+' "$tmp/shown" || fail "la consigne de départ n'est pas affichée"

echo "-- un fichier modifié par l'enseignant reste le sien"
printf 'liste de la maîtresse\r\n' >"$work/Fichier1.txt"
run QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 60 "$program" >/dev/null 2>&1 || fail "deuxième démarrage"
[ "$(cat "$work/Fichier1.txt")" = $'liste de la maîtresse\r' ] || fail "Fichier1.txt a été remplacé"

echo "-- le menu et les données AppStream"
desktop="$(find "$root/usr/share/applications" -name '*.desktop')"
[ -n "$desktop" ] || fail "pas de fichier .desktop installé"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
metainfo="$(find "$root/usr/share/metainfo" -name '*.xml')"
[ -n "$metainfo" ] || fail "pas de données AppStream installées"
appstreamcli validate --no-net --pedantic "$metainfo" || appstreamcli validate --no-net "$metainfo" ||
    fail "appstreamcli validate"
[ -f "$root/usr/share/man/man1/motavia.1" ] || [ -f "$root/usr/share/man/man1/motavia.1.gz" ] ||
    fail "pas de page de manuel"
find "$root/usr/share/icons/hicolor" -name 'org.motavia.Motavia.*' | grep -q . || fail "pas d'icône"
echo "Le programme installé fonctionne."
