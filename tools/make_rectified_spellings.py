#!/usr/bin/env python3
"""Makes src/exercise/rectified_spellings.tsv: the pairs of a traditional
French spelling and its rectified spelling of 1990, one inflected form a line.

The two French Hunspell dictionaries Debian ships differ on exactly these
words: hunspell-fr-classical (the traditional spelling, with some rectified
forms it already accepts) and hunspell-fr-revised (the rectified spelling).
The two packages conflict, so this script does not install them: it takes
both with `apt-get download`, unpacks them with `dpkg -x` into a temporary
folder, expands every entry of each dictionary into its inflected forms with
their gender and number (from the suffix rules of the .aff files, whose flags
are two characters long, which `unmunch` cannot read), and pairs:

- each form the traditional dictionary has and the rectified one has not
  (maître, aiguë, événement, nénuphar) with the form of the rectified
  dictionary that is the same word (same letters once accents, hyphens, "ph"
  and doubled consonants are set aside), of the same kind of word, gender and
  number (maitre, aigüe, évènement, nénufar);
- each plural the rectified dictionary gives to a compound that the
  traditional one keeps invariable (des gratte-ciels for des gratte-ciel):
  such a pair holds in the plural only, since "gratte-ciel" is also the
  singular of both spellings.

Each line: traditional form, TAB, rectified form, TAB, "pl" or "sg" when the
pair holds in that number only, else "-". Lines are sorted; the file is
UTF-8. Run it again to regenerate the table; never edit the table by hand.

    tools/make_rectified_spellings.py [--keep DIR]
"""

import argparse
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
from collections import defaultdict
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
OUTPUT = REPO / "src" / "exercise" / "rectified_spellings.tsv"
PACKAGES = {"classical": "hunspell-fr-classical", "revised": "hunspell-fr-revised"}

# Kinds of word the pairs keep: nouns, adjectives, verbs, adverbs and the
# like. Their forms are compared by what the rules say of them.
NUMBER_WORDS = {"sg", "pl", "inv"}
GENDER_WORDS = {"mas", "fem", "epi"}


def fetch(folder):
    """Downloads and unpacks both dictionaries; returns {name: (aff, dic)}."""
    found = {}
    for name, package in PACKAGES.items():
        subprocess.run(["apt-get", "download", package], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
        deb = next(Path(folder).glob(package + "_*.deb"))
        root = Path(folder) / name
        subprocess.run(["dpkg", "-x", str(deb), str(root)], check=True)
        base = root / "usr" / "share" / "hunspell"
        found[name] = (base / "fr.aff", base / "fr.dic")
    return found


def flags_of(text):
    """The two-character flags of a flag string (FLAG long)."""
    return [text[i:i + 2] for i in range(0, len(text) - 1, 2)]


def condition_regex(condition):
    if condition == ".":
        return None
    return re.compile("(?:" + condition + ")$")


def read_suffixes(aff):
    """{flag: [(strip, add, regex, morph fields)]} of the SFX rules."""
    rules = defaultdict(list)
    with open(aff, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 5 or parts[0] != "SFX":
                continue
            flag, strip, add, condition = parts[1], parts[2], parts[3], parts[4]
            add = add.split("/")[0]
            strip = "" if strip == "0" else strip
            add = "" if add == "0" else add
            rules[flag].append((strip, add, condition_regex(condition), parts[5:]))
    return rules


def features(fields):
    """The parts of speech (or a verb's tenses and persons: "po:ipre po:3sg"),
    the gender and the number of morphological fields."""
    pos, gender, number = set(), None, None
    for field in fields:
        if field.startswith("po:"):
            pos.add(field[3:])
        elif field.startswith("is:") and field[3:] in GENDER_WORDS:
            gender = field[3:]
        elif field.startswith("is:") and field[3:] in NUMBER_WORDS:
            number = field[3:]
    return pos, gender, number


def kind(entry_pos):
    """What kind of word an entry is: its parts of speech, every verb as one."""
    return frozenset("verbe" if p.startswith("v") and "_" in p else p for p in entry_pos)


def expand(aff, dic):
    """{form: [(stem, pos, gender, number, other)]} of every lower-case entry."""
    rules = read_suffixes(aff)
    forms = defaultdict(list)
    with open(dic, encoding="utf-8") as f:
        next(f)  # the entry count
        for line in f:
            parts = line.rstrip("\n").split()
            if not parts:
                continue
            stem, _, flagtext = parts[0].partition("/")
            if not stem or not stem[0].islower() or "'" in stem:
                continue
            entry_pos, entry_gender, entry_number = features(parts[1:])
            entry_kind = kind(entry_pos)
            flags = flags_of(flagtext)
            suffix_flags = [fl for fl in flags if fl in rules]
            if "()" not in flags:  # a stem that is a word by itself
                forms[stem].append((stem, entry_kind, entry_gender, entry_number, frozenset()))
            for flag in suffix_flags:
                for strip, add, regex, morph in rules[flag]:
                    if strip and not stem.endswith(strip):
                        continue
                    if regex is not None and not regex.search(stem):
                        continue
                    form = (stem[:len(stem) - len(strip)] if strip else stem) + add
                    inflection, gender, number = features(morph)
                    forms[form].append((stem, entry_kind, gender or entry_gender, number or entry_number,
                                        frozenset(inflection)))
    return forms


def skeleton(word, strict):
    """The letters that stay once the rectifications' changes are set aside:
    accents and hyphens (strict), and also "ph", "eoi", "oign" and doubled
    letters (not strict; tried only when the strict one finds no partner,
    since it also makes "goûtons" look like "gouttons")."""
    w = unicodedata.normalize("NFD", word.lower())
    w = "".join(c for c in w if not unicodedata.combining(c))
    w = w.replace("œ", "oe").replace("æ", "ae").replace("-", "").replace(" ", "")
    if strict:
        return w
    w = w.replace("ph", "f").replace("eoi", "oi").replace("oign", "ogn")
    return re.sub(r"(.)\1+", r"\1", w)


def compatible(a, b, strict=True):
    """Two readings are forms of the same word (their stems' skeletons
    agree), of the same kind of word, inflection, gender and number."""
    stem_a, kind_a, gender_a, number_a, inflection_a = a
    stem_b, kind_b, gender_b, number_b, inflection_b = b
    if skeleton(stem_a, strict) != skeleton(stem_b, strict):
        return False
    if not (kind_a & kind_b) or inflection_a != inflection_b:
        return False
    if gender_a and gender_b and "epi" not in (gender_a, gender_b) and gender_a != gender_b:
        return False
    if number_a and number_b and "inv" not in (number_a, number_b) and number_a != number_b:
        return False
    return True


# The changes of a letter the rectifications make: the circumflex of i and u
# dropped, é written è and the other way round, an accent given to a
# borrowed word's e, the diaeresis moved from e or i onto the u before it.
ALLOWED_CHANGES = {("î", "i"), ("û", "u"), ("é", "è"), ("è", "é"), ("e", "é"), ("e", "è"),
                   ("ë", "e"), ("ï", "i"), ("u", "ü")}
CIRCUMFLEXES = set("âêîôû")


def plausible(t, r, strict):
    """Whether the rectified form differs from the traditional one only by
    the rectifications' kind of change: letter by letter once hyphens and
    blanks are set aside (strict), or at least without a circumflex that the
    traditional form did not have."""
    if not strict:
        return sum(c in CIRCUMFLEXES for c in r) <= sum(c in CIRCUMFLEXES for c in t)
    a = [c for c in t if c not in "- "]
    b = [c for c in r if c not in "- "]
    if len(a) != len(b):
        return False
    return all(x == y or (x.lower(), y.lower()) in ALLOWED_CHANGES for x, y in zip(a, b))


def restriction(traditional, rectified, strict):
    """"pl" or "sg" when the pair holds in that number only: the traditional
    form is invariable where the rectified one has a number ("un
    sèche-cheveu" is no variant of "des sèche-cheveux"); else "-"."""
    numbers = set()
    for a in traditional:
        for b in rectified:
            if compatible(a, b, strict):
                if a[3] != "inv" or b[3] in (None, "inv"):
                    return "-"
                numbers.add(b[3])
    return numbers.pop() if len(numbers) == 1 else "-"


class Speller:
    """A dictionary through libhunspell, to check each form of the table."""

    def __init__(self, aff, dic):
        self.lib = ctypes.CDLL("libhunspell-1.7.so.0")
        self.lib.Hunspell_create.restype = ctypes.c_void_p
        self.lib.Hunspell_create.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.lib.Hunspell_spell.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        self.handle = self.lib.Hunspell_create(str(aff).encode(), str(dic).encode())

    def knows(self, word):
        return self.lib.Hunspell_spell(self.handle, word.encode("utf-8")) != 0


def pairs(classical, revised, speller_c, speller_r):
    table = set()
    by_skeleton = {True: defaultdict(list), False: defaultdict(list)}
    for form in revised:
        for strict in (True, False):
            by_skeleton[strict][skeleton(form, strict)].append(form)
    traditional_only = [f for f in classical if f not in revised]
    for t in traditional_only:
        for strict in (True, False):
            partners = [r for r in by_skeleton[strict].get(skeleton(t, strict), [])
                        if r != t and plausible(t, r, strict)
                        and any(compatible(a, b, strict) for a in classical[t] for b in revised[r])]
            for r in partners:
                table.add((t, r, restriction(classical[t], revised[r], strict)))
            if partners:
                break
    # Compounds the rectified spelling gives a plural mark: "des gratte-ciels"
    # and "des aftershaves" for "des gratte-ciel" and "des after-shave".
    by_strict = defaultdict(list)
    for form in classical:
        by_strict[skeleton(form, True)].append(form)
    for r, readings in revised.items():
        if r in classical or r[-1:] not in ("s", "x") or not any(b[3] == "pl" for b in readings):
            continue
        for t in by_strict.get(skeleton(r[:-1], True), []):
            if plausible(t, r[:-1], True) and any(a[3] == "inv" for a in classical[t]) and \
                    any(compatible(a, b) for a in classical[t] for b in readings):
                table.add((t, r, "pl"))
    # Compounds whose rectified singular drops the mark the traditional
    # spelling keeps in both numbers: "un compte-goutte" for "un
    # compte-gouttes", "un sèche-cheveu" for "un sèche-cheveux".
    for r, readings in revised.items():
        if r in classical or not any(b[3] == "sg" for b in readings):
            continue
        for ending in ("s", "x"):
            t = r + ending
            if t in classical and any(a[3] == "inv" and a[1] & b[1] and a[2] in (b[2], "epi", None)
                                      for a in classical[t] for b in readings):
                table.add((t, r, "sg"))
    # Every form as each dictionary says: the traditional form is a word of
    # the traditional spelling, the rectified form a word of the rectified one.
    return sorted(p for p in table if speller_c.knows(p[0]) and speller_r.knows(p[1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--keep", help="unpack the dictionaries into this folder and keep it")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as temporary:
        folder = args.keep or temporary
        os.makedirs(folder, exist_ok=True)
        found = fetch(folder)
        classical = expand(*found["classical"])
        revised = expand(*found["revised"])
        table = pairs(classical, revised, Speller(*found["classical"]), Speller(*found["revised"]))
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as out:
        for t, r, number in table:
            out.write(f"{t}\t{r}\t{number}\n")
    print(f"{len(table)} pairs written to {OUTPUT.relative_to(REPO)}", file=sys.stderr)


if __name__ == "__main__":
    main()
