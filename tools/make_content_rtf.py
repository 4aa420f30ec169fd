#!/usr/bin/env python3
"""Writes the short rich-text documents of the start window and the level pages.

The texts are held below as a table, in UTF-8, so that they are easy to read
and correct. Running the script writes, in the folder content/ beside this
tools/ folder and nowhere else:

    TITNIV1.rtf ... TITNIV55.rtf   title panes beside the level buttons,
                                   beside the group buttons and above the
                                   sub-level buttons of the level pages
    ConsDéb.rtf                    start window, while no pupil is chosen
    RTFGNDEPART.RTF                start window, erased-phrase mode
    DOCUMENTATION.rtf              the teachers' guide
    Règle1.rtf ... Règle160.rtf    the rule files of the lesson pages, and
    PLURIEL NOMS COMPOSES   ...    the compound-noun lists: their texts are
                                   in tools/lessons/*.txt (format below)
    DOCUMENTATION.rtf              the teachers' guide ("Documentation" menu)

Each file is 8-bit RTF (Windows-1252): every byte is ASCII, letters outside
ASCII are written as \\'hh escapes. Existing files of these names are
replaced; no other file is touched.

Small markup inside the texts:
    {...}       key ending: bold, red (a letter the rule adds or changes)
    [...]       an ending the word already had and keeps: bold, teal
    <o>...</o>  the spelling of the 1990 rectifications beside the
                traditional one: shown "(ou ...)", grey italics
    <i>...</i>  italics (examples)
    <b>...</b>  bold
A blank before : ; ! ? and inside « » becomes a non-breaking space (a
narrow one in the teachers' guide).

Lesson files (tools/lessons/*.txt, UTF-8). A line "== <file name>" starts a
file; each following line is a kind of line, blanks, then its text; lines
starting with # are comments:
    taille 11       size in points of the file's text (12 unless given)
    titre T         title: bold, dark red, centred
    texte T         a sentence of the rule
    exemple T       an example: italics, dark blue
    paire A | B     a pair shown "A → B" (singular → plural, masculine →
                    feminine): A dark blue, B dark green
    paires A | B ; C | D    several pairs on one line
    mots T          a line of words
    rectif T        the spelling of the 1990 rectifications of the pair
                    above: "ou T (orthographe rectifiée)", indented
    vide            an empty line
The same markup as above holds inside the texts.

Usage:
    python3 tools/make_content_rtf.py            write the files
    python3 tools/make_content_rtf.py --print    print the plain texts only
"""

import pathlib
import re
import sys

# ---------------------------------------------------------------------------
# Look

HEADER = (
    r"{\rtf1\ansi\ansicpg1252\deff0"
    r"{\fonttbl{\f0\froman\fcharset0 Times New Roman;}}"
    r"{\colortbl ;\red0\green0\blue139;\red192\green0\blue0;\red0\green100\blue0;}"
)
DARK_BLUE, RED, DARK_GREEN = 1, 2, 3

# style name -> (size in half-points, bold, italic, colour index or 0, alignment
#                [, paragraph indents in RTF controls [, bullet]])
STYLES = {
    "titre":    (24, True,  False, DARK_BLUE,  "ql"),  # first line of a pane
    "consigne": (24, False, False, 0,          "ql"),  # second line of a pane
    "c-titre":  (22, True,  False, DARK_GREEN, "qc"),  # start-window instruction
    "c-texte":  (22, False, False, 0,          "qc"),
    "g-titre":  (26, True,  False, RED,        "qc"),  # erased-phrase mode pane
    "g-texte":  (24, False, False, 0,          "qc"),
    "g-note":   (22, False, True,  DARK_BLUE,  "qc"),
    # The teachers' guide.
    "d-titre":   (48, True,  False, RED,        "qc"),   # program name
    "d-sous":    (32, True,  False, DARK_BLUE,  "qc"),   # "Guide de l'enseignant"
    "d-note":    (24, False, True,  0,          "qc"),   # line under the title, last line
    "d-section": (30, True,  False, RED,        "ql"),   # numbered heading
    "d-rubr":    (26, True,  False, DARK_BLUE,  "ql"),   # heading inside a section
    "d-texte":   (24, False, False, 0,          "qj"),   # paragraph
    "d-puce":    (24, False, False, 0,          "ql", r"\li454\fi-204", True),  # bulleted item
    "d-vide":    (24, False, False, 0,          "ql"),   # empty line: a gap
}

# ---------------------------------------------------------------------------
# Texts

def pane(title, instruction):
    return [("titre", title), ("consigne", instruction)]

SOUS_NIVEAUX_ICI = "Choisis un sous-niveau ci-dessous."

TEXTS = {
    # Levels 1 to 10, beside the buttons of the start window.
    "TITNIV1.rtf": pane(
        "Le déterminant : masculin ou féminin",
        "Écris le déterminant en changeant le genre : <i>un</i> ou <i>une</i>, <i>le</i> ou <i>la</i>…"),
    "TITNIV2.rtf": pane(
        "Le déterminant : singulier ou pluriel",
        "Écris le déterminant en changeant le nombre : <i>le</i> ou <i>les</i>, <i>un</i> ou <i>des</i>…"),
    "TITNIV3.rtf": pane(
        "Le pluriel des noms : on ajoute un {s}",
        "Écris le nom au pluriel ou au singulier : <i>un chat, des chat{s}</i>."),
    "TITNIV4.rtf": pane(
        "Le pluriel des noms terminés par {-s}, {-x} ou {-z}",
        "Écris le nom au pluriel : <i>une souris, des souris ; un nez, des nez</i>."),
    "TITNIV5.rtf": pane(
        "Le pluriel des noms terminés par {-au} ou {-eau}",
        "Écris le nom au pluriel : <i>un tuyau, des tuyau{x} ; un bateau, des bateau{x}</i>."),
    "TITNIV6.rtf": pane(
        "Le pluriel des noms terminés par {-ou}",
        "Écris le nom au pluriel : <i>un clou, des clou{s} ; un chou, des chou{x}</i>."),
    "TITNIV7.rtf": pane(
        "Le pluriel des noms terminés par {-eu}",
        "Écris le nom au pluriel : <i>un jeu, des jeu{x} ; un pneu, des pneu{s}</i>."),
    "TITNIV8.rtf": pane(
        "Le pluriel des noms terminés par {-al}",
        "Écris le nom au pluriel : <i>un cheval, des chev{aux} ; un bal, des bal{s}</i>."),
    "TITNIV9.rtf": pane(
        "Le pluriel des noms terminés par {-ail}",
        "Écris le nom au pluriel : <i>un rail, des rail{s} ; un travail, des trav{aux}</i>."),
    "TITNIV10.rtf": pane(
        "Le pluriel des noms : toutes les règles",
        "Écris le nom au pluriel ({-s}, {-x}, {-aux}…) : toutes les règles sont mélangées."),

    # Second page: single levels 11, 13 and 17.
    "TITNIV14.rtf": pane(
        "Le pluriel des groupes nominaux : toutes les règles",
        "Écris le déterminant et le nom au pluriel ou au singulier : <i>le jeu, les jeu{x}</i>."),
    "TITNIV19.rtf": pane(
        "Les noms des membres de la famille",
        "Change le genre du nom : <i>un oncle, une tante ; un cousin, une cousin{e}</i>."),
    "TITNIV26.rtf": pane(
        "Les adjectifs de couleur",
        "Accorde l'adjectif de couleur : <i>des yeux bleu{s}</i>, mais <i>des yeux marron</i>."),

    # Group of the animals: pane on the second page, page header, sub-levels.
    "TITNIV11.rtf": pane(
        "Le masculin et le féminin des noms d'animaux",
        "Trois sous-niveaux à choisir : A, B ou C."),
    "TITNIV15.rtf": pane(
        "Le masculin et le féminin des noms d'animaux",
        SOUS_NIVEAUX_ICI),
    "TITNIV16.rtf": pane(
        "Les noms d'animaux domestiques",
        "Change le genre du nom : <i>un chat, une chat{te} ; un coq, une poule</i>."),
    "TITNIV17.rtf": pane(
        "Les noms d'animaux sauvages",
        "Change le genre du nom : <i>un lion, une lion{ne} ; un loup, une louve</i>."),
    "TITNIV18.rtf": pane(
        "Les noms d'animaux domestiques ou sauvages",
        "Change le genre du nom : <i>un cheval, une jument ; un tigre, une tigre{sse}</i>."),

    # Group of the trades.
    "TITNIV12.rtf": pane(
        "Le masculin et le féminin des noms de métiers",
        "Quatre sous-niveaux à choisir : A, B, C ou D."),
    "TITNIV20.rtf": pane(
        "Le masculin et le féminin des noms de métiers",
        SOUS_NIVEAUX_ICI),
    "TITNIV21.rtf": pane(
        "Noms de métiers invariables ou avec un {-e} ajouté au féminin",
        "Change le genre du nom : <i>un pilote, une pilote ; un marchand, une marchand{e}</i>."),
    "TITNIV22.rtf": pane(
        "Noms de métiers dont le féminin se termine par {-euse} ou {-trice}",
        "Change le genre du nom : <i>un coiffeur, une coiff{euse} ; un acteur, une ac{trice}</i>."),
    "TITNIV23.rtf": pane(
        "Noms de métiers dont le féminin se termine par {-ère}, {-enne} ou {-onne}",
        "Change le genre du nom : <i>un fermier, une fermi{ère} ; un patron, une patr{onne}</i>."),
    "TITNIV24.rtf": pane(
        "Tous les noms de métiers",
        "Écris le nom au masculin ou au féminin : toutes les règles sont mélangées."),

    # Group of the noun phrases with adjectives (pane and header at once).
    "TITNIV13.rtf": pane(
        "Le pluriel des groupes nominaux avec adjectif qualificatif",
        "Trois sous-niveaux à choisir : A, B ou C."),
    "TITNIV30.rtf": pane(
        "Déterminant, nom et adjectif : la règle générale",
        "Écris le groupe nominal au pluriel : <i>une robe verte, des robe{s} verte{s}</i>."),
    "TITNIV31.rtf": pane(
        "Nom au pluriel particulier et adjectif au pluriel en {-s}",
        "Écris le groupe nominal au pluriel : <i>un cheval noir, des chev{aux} noir{s}</i>."),
    "TITNIV32.rtf": pane(
        "Déterminant, nom et deux adjectifs : la règle générale",
        "Écris le groupe nominal au pluriel : <i>le petit chien noir, les petit{s} chien{s} noir{s}</i>."),

    # Group of the adjectives with a special plural (pane and header at once).
    "TITNIV25.rtf": pane(
        "Le pluriel des adjectifs en {-s}, {-x}, {-eau}, {-eu}, {-al} ou {-ou}",
        "Deux sous-niveaux à choisir : A ou B."),
    "TITNIV35.rtf": pane(
        "Adjectifs terminés au singulier par {-s}, {-x}, {-eau} ou {-eu}",
        "Écris le groupe nominal au pluriel : <i>le nouveau livre, les nouveau{x} livre{s}</i>."),
    "TITNIV36.rtf": pane(
        "Adjectifs terminés au singulier par {-al} ou par {-ou}",
        "Écris au pluriel : <i>un ami loyal, des ami{s} loy{aux} ; un chat fou, des chat{s} fou{s}</i>."),

    # Group of the feminine of adjectives.
    "TITNIV33.rtf": pane(
        "Le féminin des adjectifs qualificatifs",
        "Dix sous-niveaux à choisir, de A à J."),
    "TITNIV38.rtf": pane(
        "Le féminin des adjectifs qualificatifs",
        SOUS_NIVEAUX_ICI),
    "TITNIV37.rtf": pane(
        "Adjectifs terminés par une voyelle au masculin",
        "Écris l'adjectif au féminin : <i>joli, joli{e} ; bleu, bleu{e} ; rouge, rouge</i>."),
    "TITNIV39.rtf": pane(
        "Adjectifs terminés par {-c}, {-d}, {-f} ou {-g} au masculin",
        "Écris l'adjectif au féminin : <i>blanc, blan{che} ; neuf, neu{ve} ; long, long{ue}</i>."),
    "TITNIV40.rtf": pane(
        "Adjectifs terminés par la lettre {l} au masculin (-al, -el, -il, -ol, -ul)",
        "Écris l'adjectif au féminin : <i>normal, normal{e} ; cruel, cruel{le} ; gentil, gentil{le}</i>."),
    "TITNIV41.rtf": pane(
        "Adjectifs terminés par la lettre {n} au masculin (-an, -en, -in, -on, -un)",
        "Écris l'adjectif au féminin : <i>bon, bon{ne} ; ancien, ancien{ne} ; plein, plein{e}</i>."),
    "TITNIV42.rtf": pane(
        "Adjectifs terminés par la lettre {r} au masculin (-er, -ir, -eur)",
        "Écris l'adjectif au féminin : <i>léger, lég{ère} ; noir, noir{e} ; menteur, ment{euse}</i>."),
    "TITNIV43.rtf": pane(
        "Adjectifs terminés par la lettre {s} au masculin (-as, -is, -os, -us)",
        "Écris l'adjectif au féminin : <i>gris, gris{e} ; gros, gros{se} ; bas, bas{se}</i>."),
    "TITNIV44.rtf": pane(
        "Adjectifs terminés par la lettre {t} au masculin (-at, -et, -it, -nt, -ot, -rt, -ut)",
        "Écris l'adjectif au féminin : <i>petit, petit{e} ; muet, muet{te} ; sot, sot{te}</i>."),
    "TITNIV45.rtf": pane(
        "Adjectifs terminés par la lettre {x} au masculin (-ax, -aux, -eux, -ix, -oux)",
        "Écris l'adjectif au féminin : <i>heureux, heureu{se} ; faux, fau{sse} ; doux, dou{ce}</i>."),
    "TITNIV46.rtf": pane(
        "Adjectifs terminés par une lettre quelconque",
        "Écris l'adjectif au féminin, singulier ou pluriel : toutes les règles sont mélangées."),
    "TITNIV47.rtf": pane(
        "Le féminin des groupes nominaux avec adjectifs",
        "Écris tout le groupe nominal au féminin : <i>un petit lion, une petit{e} lion{ne}</i>."),

    # Group of the attribute adjective (pane and header at once).
    "TITNIV27.rtf": pane(
        "L'adjectif qualificatif attribut du sujet",
        "Cinq sous-niveaux à choisir, de A à E."),
    "TITNIV48.rtf": pane(
        "Le genre de l'adjectif attribut du sujet",
        "Change le genre de l'adjectif : <i>il est content, elle est content{e}</i>."),
    "TITNIV49.rtf": pane(
        "Le nombre de l'adjectif attribut du sujet",
        "Change le nombre de l'adjectif : <i>il est content, ils sont content{s}</i>."),
    "TITNIV50.rtf": pane(
        "Une phrase avec attribut du sujet, au masculin ou au féminin",
        "Change le genre de la phrase : <i>le loup est gris, la louve est gris{e}</i>."),
    "TITNIV51.rtf": pane(
        "Une phrase avec attribut du sujet, au pluriel",
        "Écris la phrase au pluriel : <i>le chat est noir, les chat{s} sont noir{s}</i>."),
    "TITNIV52.rtf": pane(
        "Une phrase avec attribut du sujet : genre et nombre",
        "Change le genre et le nombre : <i>le chat est noir, les chat{tes} sont noir{es}</i>."),

    # Group of the compound nouns (pane and header at once).
    "TITNIV34.rtf": pane(
        "Le pluriel des noms composés",
        "Cinq sous-niveaux à choisir, de A à E."),
    "TITNIV28.rtf": pane(
        "Le pluriel des noms composés (de A à D)",
        "Écris le groupe nominal au pluriel : <i>un arc-en-ciel, des arc{s}-en-ciel</i>."),
    "TITNIV29.rtf": pane(
        "Le pluriel des noms composés (de E à M)",
        "Écris le groupe nominal au pluriel : <i>un grand-père, des grand{s}-père{s}</i>."),
    "TITNIV53.rtf": pane(
        "Le pluriel des noms composés (de N à Q)",
        "Écris le groupe nominal au pluriel : <i>un oiseau-mouche, des oiseau{x}-mouche{s}</i>."),
    "TITNIV54.rtf": pane(
        "Le pluriel des noms composés (de R à Z)",
        "Écris le groupe nominal au pluriel : <i>un tire-bouchon, des tire-bouchon{s}</i>."),
    "TITNIV55.rtf": pane(
        "Une phrase avec un nom composé et un adjectif attribut",
        "Écris la phrase au pluriel : <i>le chou-fleur est bon, les chou{x}-fleur{s} sont bon{s}</i>."),

    # Start window, in the place of the "Suite" button while no pupil is chosen.
    "ConsDéb.rtf": [
        ("c-texte", "Dans le menu « Elèves », choisis d'abord ta classe (« Entrée et choix de la classe »), "
                    "puis ton nom (« Entrée et choix des noms d'élèves »)."),
        ("c-titre", "Ensuite, les boutons des niveaux fonctionneront."),
    ],

    # Start window, erased-phrase mode, over the rows of levels 1 and 2.
    "RTFGNDEPART.RTF": [
        ("g-titre", "GN Départ effacé : fais travailler ta mémoire !"),
        ("g-texte", "Quand tu cliques sur « Effacer les ..... et le GN Départ », le GN Départ disparaît."),
        ("g-texte", "Lis-le bien et retiens-le avant de cliquer : tu devras écrire la réponse de mémoire."),
        ("g-note", "Les niveaux 1 et 2 ne sont pas proposés dans ce mode."),
    ],
}

# ---------------------------------------------------------------------------
# The teachers' guide, shown by the "Documentation" menu. A heading starts a
# section (a numbered one, or a sub-heading inside it); a line starting with
# "- " is a bulleted item; any other line is a paragraph. A paragraph after
# another paragraph or after a list is set apart by an empty line.


def guide(sections):
    out = [
        ("d-titre", "MOTAVIA"),
        ("d-sous", "Guide de l'enseignant"),
        ("d-note", "L'accord en genre et en nombre dans le groupe nominal, du CE1 au CM2"),
    ]
    for heading, lines in sections:
        out.append(("d-vide", ""))
        out.append(("d-section" if heading[0].isdigit() else "d-rubr", heading))
        for number, line in enumerate(lines):
            if line.startswith("- "):
                out.append(("d-puce", line[2:]))
            else:
                if number > 0:
                    out.append(("d-vide", ""))
                out.append(("d-texte", line))
    out.append(("d-vide", ""))
    out.append(("d-note", "Bon travail avec vos élèves !"))
    return out


GUIDE = guide([
    ("1. À quoi sert MOTAVIA ?", [
        "MOTAVIA entraîne les élèves de l'école élémentaire à l'orthographe grammaticale : l'accord "
        "en genre et en nombre à l'intérieur du groupe nominal, du déterminant jusqu'à l'adjectif "
        "attribut du sujet et aux noms composés.",
        "Chaque question présente un groupe nominal, ou une courte phrase, appelé GN Départ. "
        "L'élève doit l'écrire dans l'autre genre ou dans l'autre nombre : <i>un chat</i> devient "
        "<i>des chats</i>, <i>un lion</i> devient <i>une lionne</i>. Il sait aussitôt s'il a "
        "réussi ; s'il se trompe, il a droit à un second essai et peut relire la règle.",
        "Les élèves travaillent seuls, à leur rythme. Vous suivez leurs progrès grâce aux résultats "
        "que le logiciel enregistre à la fin de chaque série, et vous pouvez adapter les listes de "
        "mots à votre classe.",
        "Dans ce guide, un texte entre guillemets est toujours écrit tel que le logiciel l'affiche : "
        "un menu, un bouton, un message.",
    ]),
    ("2. Installer et démarrer MOTAVIA", [
        "Sur un ordinateur Debian, le logiciel s'installe avec son paquet (construit par "
        "<b>tools/build-deb.sh</b> depuis les sources) : <b>sudo apt install "
        "./motavia_1.0.0_amd64.deb</b>. Il se trouve ensuite dans le menu des applications, rubrique "
        "Éducation, ou se lance par la commande <b>motavia</b>. Installez-le de la même façon sur "
        "chaque poste de la classe.",
    ]),
    ("Le dossier de travail", [
        "MOTAVIA range tout ce qu'il lit et tout ce qu'il écrit dans un seul dossier, le dossier de "
        "travail. Sans autre réglage, c'est le dossier <b>Motavia</b> de votre dossier personnel. Un "
        "autre dossier se choisit, du plus fort au plus faible, par la commande <b>motavia --dossier</b> "
        "suivie du dossier, par la variable MOTAVIA_DIR, par la ligne <b>dossier=</b> du fichier "
        "<b>~/.config/motavia/motavia.conf</b> (pour vous seul) ou du fichier "
        "<b>/etc/xdg/motavia/motavia.conf</b> (pour tous les utilisateurs de l'ordinateur). La "
        "commande <b>motavia --diagnostic</b> dit quel dossier est pris, et pourquoi.",
        "Le logiciel crée ce dossier s'il manque. À chaque démarrage, il y copie les listes de mots et "
        "les pages fournies qui n'y sont pas, et met à jour celles que personne n'a modifiées ; il ne "
        "remplace jamais un fichier que vous avez modifié. Voici ce que vous y trouverez :",
        "- <b>CLASSES.txt</b> : la liste des classes ;",
        "- <b>ELEVES</b> suivi du nom de la classe et de <b>.txt</b> (par exemple <b>ELEVESCM1 B.txt</b>) : "
        "la liste des élèves de chaque classe ;",
        "- un fichier de résultats par élève, au nom de l'élève : <b>Léa Martin.txt</b> reçoit une ligne "
        "par série jouée (le niveau, le score sur 100 et la date) ;",
        "- les résultats complets, au nom de l'élève suivi de NIVEAU et du niveau : <b>Léa Martin "
        "NIVEAU 12A.txt</b> garde, question par question, la dernière série de ce niveau restée "
        "sous le seuil (voir la partie 6) ;",
        "- <b>SEUIL.txt</b> : le seuil des résultats complets, remis à 90 à chaque démarrage ;",
        "- <b>DEFAUT.txt</b> : la classe et l'élève par défaut, si vous en avez choisi un ;",
        "- <b>MOTDEPASSE.cfg</b> : l'empreinte de votre mot de passe, une fois que vous l'avez changé ;",
        "- les listes de mots <b>Fichier1.txt</b> à <b>Fichier20E.txt</b>, une par niveau ;",
        "- les pages au format RTF : les titres des niveaux (TITNIV…), les pages de règles "
        "(Règle1.rtf, Règle2.rtf… et les listes PLURIEL NOMS COMPOSES…) et ce guide, "
        "DOCUMENTATION.rtf ;",
        "- <b>MOTAVIA.manifest</b> : l'empreinte de chaque fichier fourni ; c'est ainsi que le "
        "logiciel reconnaît les fichiers que vous avez modifiés.",
        "Le logiciel y crée parfois de petits fichiers de travail, comme MOTAVIA.lock, qui disparaît "
        "aussitôt : n'y touchez pas. Tous ces fichiers sont des fichiers texte ordinaires ; vous "
        "pouvez les ouvrir pour les lire, mais modifiez-les plutôt avec MOTAVIA lui-même.",
    ]),
    ("Plusieurs ordinateurs, un seul dossier", [
        "Le dossier de travail peut se trouver sur un partage du réseau de l'école et servir à "
        "plusieurs ordinateurs en même temps : tous les postes voient alors les mêmes classes, les "
        "mêmes élèves et les mêmes résultats. Montez le partage au même endroit sur chaque poste (par "
        "exemple <b>/mnt/ecole</b>), puis écrivez une fois, sur chaque poste, le fichier "
        "<b>/etc/xdg/motavia/motavia.conf</b> avec ces deux lignes : <b>[General]</b> et "
        "<b>dossier=/mnt/ecole/Motavia</b>.",
        "Quand un poste modifie la liste des classes ou celle des élèves, il la verrouille un court "
        "instant ; aucun nom ajouté sur un poste n'est perdu sur un autre, et les résultats de chaque "
        "poste sont tous gardés. Le premier démarrage sur un dossier partagé neuf prend quelques "
        "secondes, le temps de copier les listes et les pages.",
        "Le seuil, en revanche, est commun à tous les postes : le dernier choisi vaut pour les "
        "exercices ouverts ensuite sur chacun d'eux, et chaque poste qui démarre le remet à 90.",
    ]),
    ("3. Les classes et les élèves", [
        "Avant de jouer, l'élève doit choisir sa classe et son nom. Tout se fait dans le menu "
        "« Elèves », sans mot de passe :",
        "- « Entrée et choix de la classe » : cliquez sur « Nouvelle classe », tapez le nom de la "
        "classe, cliquez sur « Ajouter », puis cliquez sur ce nom dans la liste et enfin sur « OK ». "
        "Une classe déjà inscrite se choisit simplement dans la liste.",
        "- « Entrée et choix des noms d'élèves » : même principe avec « Nouveau » et « Ajouter ». "
        "L'élève clique sur son nom, puis sur « OK ». Son nom et celui de sa classe s'affichent en "
        "haut à droite de la page de départ, et les boutons des niveaux deviennent actifs.",
        "Les noms servent aussi à nommer des fichiers. Le logiciel refuse donc les noms de plus de "
        # Each sign in bold on its own, so that no no-break space comes before : and ?
        "100 caractères, ceux qui contiennent l'un des signes <b>/</b> <b>\\</b> <b>:</b> <b>*</b> "
        "<b>?</b> <b>\"</b> <b><</b> <b>></b> <b>|</b> et ceux qui sont "
        "réservés à ses propres fichiers (CLASSES, DEFAUT, SEUIL, NIVEAU…). Les majuscules, les "
        "accents et les espaces comptent : <i>Léa</i> et <i>léa</i> sont deux élèves différents.",
        "<b>Attention :</b> les résultats d'un élève sont rangés sous son seul nom, quelle que soit "
        "sa classe. Deux élèves de classes différentes ne doivent donc pas porter exactement le même "
        "nom ; ajoutez au besoin l'initiale du nom de famille (<i>Léa M.</i> et <i>Léa R.</i>).",
    ]),
    ("L'élève par défaut", [
        "Sur un ordinateur qu'utilise toujours le même élève, vous pouvez lui éviter ce choix à "
        "chaque démarrage : choisissez la classe et l'élève, tapez le mot de passe, puis cliquez, "
        "dans le menu « Options », sur « Mettre l'élève choisi comme élève par défaut ». Aux "
        "démarrages suivants, la classe et l'élève s'afficheront d'eux-mêmes. « Enlever l'élève par "
        "défaut », dans le même menu, supprime ce réglage.",
        "À la fin d'une série, le bouton « Autre élève » de la fenêtre d'exercice permet aussi à un "
        "camarade de prendre la suite sur le même niveau : il choisit son nom, puis clique sur "
        "« Commencer ».",
    ]),
    ("4. Jouer un niveau", [
        "MOTAVIA compte 20 niveaux principaux. Les niveaux 1 à 10 sont sur la page de départ ; le "
        "bouton « Suite » mène aux niveaux 11 à 20, et « Début » ramène à la première page. Sept "
        "niveaux se divisent en sous-niveaux (A, B, C…), proposés sur une page à part que le bouton "
        "« Retour » referme : cela fait 45 exercices en tout. À côté de chaque bouton, un court "
        "titre rappelle ce qui est travaillé :",
        "- niveaux 1 et 2 : le genre, puis le nombre du déterminant ;",
        "- niveaux 3 à 10 : le pluriel des noms (en -s, -x ou -z, en -au ou -eau, en -ou, en -eu, en "
        "-al, en -ail, puis toutes les règles mêlées) ;",
        "- niveau 11 : le pluriel des groupes nominaux, toutes règles mêlées ;",
        "- niveaux 12 (A à C), 13 et 14 (A à D) : le masculin et le féminin des noms d'animaux, des "
        "membres de la famille et des noms de métiers ;",
        "- niveaux 15 (A à C), 16 (A et B) et 17 : le pluriel des groupes nominaux avec adjectifs, des "
        "adjectifs au pluriel particulier et des adjectifs de couleur ;",
        "- niveau 18 (A à J) : le féminin des adjectifs qualificatifs ;",
        "- niveau 19 (A à E) : l'adjectif attribut du sujet ;",
        "- niveau 20 (A à E) : le pluriel des noms composés.",
    ]),
    ("Une série de dix questions", [
        "Un clic sur le bouton d'un niveau ouvre sa fenêtre d'exercice, et la série commence aussitôt. "
        "Elle compte dix questions, tirées au hasard parmi les cinquante de la liste du niveau ; une "
        "question ne revient pas dans la même série. Pour chaque question :",
        "- l'élève lit le GN Départ et les indications (masculin, féminin, singulier, pluriel…) ;",
        "- il clique sur « Effacer les ..... » (voir la partie 5) : les points qui marquent les mots "
        "à écrire disparaissent de la case réponse ;",
        "- il écrit sa réponse, puis clique sur « Valider » (la touche Entrée ne valide pas : l'élève "
        "prend le temps de se relire) ;",
        "- il passe à la question suivante avec « Suivant ».",
        "Une bonne réponse du premier coup rapporte 10 points, du second coup 5 points : la série est "
        "notée sur 100. Le score et la barre de progression ne montent qu'avec les bonnes réponses.",
        "Après une première erreur, le message « Tu t'es trompé ! Tu peux cliquer sur Aide avant de "
        "corriger ta réponse. » s'affiche avec le bouton « Aide », qui ouvre la page de règles du "
        "niveau ; l'élève la lit, revient à la fenêtre d'exercice et corrige sa réponse. Après une "
        "seconde erreur, la bonne réponse s'affiche en rouge. Dans les niveaux où l'on écrit une "
        "phrase entière (18J, 19C, 19D, 19E et 20E), la fenêtre montre plutôt les mots faux et un "
        "bouton « Règles », qui ouvre la liste de toutes les pages de règles.",
        "La réponse doit être exacte à la lettre près : les accents, les majuscules, les espaces et la "
        "ponctuation comptent. Un espace tapé après <i>l'</i> est accepté : <i>l' arbre</i> vaut "
        "<i>l'arbre</i>. Les deux orthographes du français sont acceptées, comme le dit le paragraphe "
        "suivant.",
        "À la fin de la série, le résultat est enregistré, puis une petite fenêtre de félicitations "
        "(90 points ou plus) ou de fin de série s'affiche quelques secondes. Les boutons « Fermer » et "
        "« Autre élève » apparaissent alors. Une fenêtre fermée en cours de série n'enregistre rien.",
    ]),
    ("Les deux orthographes", [
        "Avec l'option « Accepter l'orthographe rectifiée (1990) » du menu « Options », cochée au "
        "démarrage, une réponse écrite selon l'orthographe rectifiée de 1990 compte comme juste, "
        "tout comme la même réponse en orthographe traditionnelle : <i>aigüe</i> ou <i>aiguë</i>, "
        "<i>maitre</i> ou <i>maître</i>, <i>nénufar</i> ou <i>nénuphar</i>, <i>des gratte-ciels</i> "
        "ou <i>des gratte-ciel</i>. Décochez-la si vous voulez que seule la réponse de la liste de "
        "mots, lettre pour lettre, soit acceptée.",
    ]),
    ("Les sons", [
        "Dans le menu « Fichier », « Sons » fait entendre, sans mot de passe, un petit son à chaque "
        "bonne réponse et à l'ouverture des fenêtres de félicitations et de fin. Les sons sont coupés "
        "à chaque démarrage ; en classe, pensez aux casques.",
    ]),
    ("La lecture à voix haute", [
        "Avec l'option « Lecture à voix haute » du menu « Options », la fenêtre d'exercice montre un "
        "bouton en forme de haut-parleur à côté de la consigne et un autre à côté du GN Départ : un "
        "clic fait lire le texte par l'ordinateur. La touche F2 fait aussi entendre le GN Départ. La "
        "réponse attendue n'est jamais lue. En mode « GN Départ effacé », le GN Départ ne peut être "
        "écouté qu'avant que l'élève commence à écrire.",
        "L'option est cochée au démarrage quand une voix française est installée sur l'ordinateur ; "
        "sans voix française, elle reste décochée.",
    ]),
    ("5. Deux façons de jouer", [
        "<b>GN Départ visible.</b> C'est le mode ordinaire, celui de chaque démarrage : le GN Départ "
        "reste sous les yeux de l'élève pendant qu'il écrit. L'étiquette « GN Départ visible », sur "
        "fond bleu clair, le rappelle sur la page de départ.",
        "<b>GN Départ effacé.</b> Dans ce mode, le GN Départ disparaît dès que l'élève clique sur "
        "« Effacer les ..... et le GN Départ » : il doit l'avoir bien lu et retenu, puis écrire la "
        "réponse de mémoire. C'est un entraînement plus exigeant, qui fait travailler la mémoire "
        "orthographique. Après une première erreur, le GN Départ réapparaît pour l'aider.",
        "Pour choisir ce mode, tapez le mot de passe, puis cliquez, dans le menu « Options », sur "
        "« Utiliser le BOUTON pour effacer les POINTS et les MOTS DE DEPART ». L'étiquette devient "
        "« GN Départ effacé », sur fond rouge, et les niveaux changent de numéro : 20 de plus que "
        "dans le mode ordinaire (le niveau 3 devient 23, le niveau 12A devient 32A, et ainsi de "
        "suite jusqu'à 40E). Les niveaux 1 et 2 ne sont pas proposés dans ce mode. Les résultats "
        "sont enregistrés sous ces numéros, ce qui vous permet de distinguer les deux modes. Le même "
        "choix, avec le mot de passe, ramène au mode ordinaire. Les pages de niveaux déjà ouvertes "
        "gardent leurs numéros jusqu'à ce qu'on les rouvre.",
    ]),
    ("Le bouton « Effacer les ..... »", [
        "Dans la case réponse, cinq points (.....) marquent la place de chaque mot à écrire. Avec "
        "l'option « Utiliser le bouton pour effacer les points qui remplacent les mots » (menu "
        "« Options », cochée au démarrage), l'élève doit cliquer sur ce bouton avant de pouvoir "
        "écrire : les points disparaissent et le curseur se place à l'endroit où écrire. Si vous "
        "décochez l'option, le bouton n'apparaît plus et l'élève remplace lui-même les points en "
        "écrivant ; c'est plus rapide, mais cela demande plus d'attention. En mode « GN Départ "
        "effacé », le bouton est toujours présent.",
        "Ces réglages, comme tous ceux du menu « Options », reviennent à leur valeur de départ à "
        "chaque lancement : sons coupés, bouton des points actif, GN Départ visible, seuil de 90, "
        "listes étendues visibles, orthographe rectifiée acceptée, lecture à voix haute quand une "
        "voix française est installée, pas d'aperçu avant impression.",
    ]),
    ("6. Le seuil et les résultats complets", [
        "À la fin de chaque série, une ligne s'ajoute au fichier de résultats de l'élève. Si le score "
        "est inférieur au seuil, la série entière est aussi gardée, question par question : le GN "
        "Départ, la première réponse de l'élève et la bonne réponse. Ce sont les résultats complets. "
        "Une série suivante du même niveau qui atteint le seuil les efface : vous voyez ainsi d'un "
        "coup d'œil les niveaux qui posent encore problème, et où se trouvent les erreurs.",
        "Le seuil vaut 90 à chaque démarrage. Pour le changer, tapez le mot de passe, puis "
        "choisissez, dans le menu « Options », « Enregistrer les résultats complets si le bilan est "
        "inférieur à » et la valeur voulue : 95, 90, 85, 80, 75 ou 70. Le nouveau seuil vaut pour les "
        "fenêtres d'exercice ouvertes après ce choix.",
    ]),
    ("7. Le mot de passe de l'enseignant", [
        "Les élèves n'ont accès qu'à ce qui les concerne : choisir leur classe et leur nom, jouer, "
        "lire leurs propres résultats, consulter les règles. Presque tout le reste (les options, les "
        "résultats de toute la classe, l'impression, la suppression des résultats, les listes de "
        "mots) demande le mot de passe de l'enseignant : menu « MDP », « Saisie du mot de passe ».",
        "Le mot de passe de départ est <b>MX47HTNC</b>, en majuscules. Changez-le dès la première "
        "utilisation : tapez-le une fois, puis choisissez « Changer le mot de passe » dans le menu "
        "« MDP » et tapez deux fois le nouveau. Il n'est jamais écrit en clair : le fichier "
        "MOTDEPASSE.cfg n'en garde qu'une empreinte.",
        "Le mot de passe n'ouvre les menus de l'enseignant que le temps d'une action : après un "
        "réglage, une impression, une suppression ou l'ouverture d'une liste de mots, ils se "
        "referment et il faut le taper de nouveau. Un élève qui s'installe après "
        "vous ne les trouve donc jamais ouverts. Les entrées qui concernent l'élève choisi ne "
        "s'ouvrent que si un élève est affiché, celles qui concernent toute la classe que si une "
        "classe est affichée.",
        "<b>Mot de passe oublié ?</b> Fermez MOTAVIA et supprimez le fichier MOTDEPASSE.cfg du "
        "dossier de travail : le mot de passe de départ redevient valable. Choisissez-en ensuite un "
        "nouveau.",
    ]),
    ("8. Lire, imprimer et supprimer les résultats", [
        "Toutes ces actions se trouvent dans le menu « Elèves ».",
        "- « Lecture des résultats de l'élève choisi » (sans mot de passe) : toutes les séries de "
        "l'élève affiché, dans l'ordre où il les a jouées, avec le niveau, le score sur 100 et la date. "
        "Le bouton « Graphique » montre ses scores au fil du temps, une ligne par niveau, avec le "
        "seuil en pointillés ; dans cette fenêtre, « Tableau » montre les mêmes séries en tableau.",
        "- « Lecture des résultats COMPLETS de l'élève choisi » (sans mot de passe) : une fenêtre "
        "présente les boutons de tous les niveaux ; cliquez sur un niveau pour voir, question par "
        "question, la dernière série restée sous le seuil. La réponse de l'élève est en vert si elle "
        "était juste, en rouge sinon. « Retour » ferme la fenêtre des niveaux.",
        "- « Lecture des résultats de tous les élèves pour le niveau choisi » (avec le mot de passe) : "
        "tapez un niveau, par exemple 4, 12A ou 23, puis cliquez sur « Afficher » : chaque élève de "
        "la classe apparaît avec ses séries de ce niveau. « Effacer » vide la liste avant de passer à "
        "un autre niveau.",
        "- « Tableau de la classe » (avec le mot de passe, une classe étant choisie) : une ligne par "
        "élève, une colonne par niveau joué, et dans chaque case le dernier score de l'élève à ce "
        "niveau, du rouge (sous le seuil) au vert. Cliquez sur un score pour voir les résultats "
        "complets, sur un nom pour voir le graphique de l'élève, sur un titre de colonne pour trier. "
        "« Exporter… » enregistre toutes les séries de la classe dans un fichier CSV, que vous "
        "ouvrirez avec un tableur.",
    ]),
    ("Imprimer", [
        "Trois entrées du menu « Elèves » impriment (avec le mot de passe) : « Impression des "
        "résultats de l'élève choisi », « Impression des résultats COMPLETS de l'élève choisi » (le "
        "niveau se choisit dans la fenêtre des niveaux) et « Impression des résultats de tous les "
        "élèves pour le niveau choisi » (le logiciel vous demande de taper le niveau). Le message "
        "« L'imprimante est-elle prête ? » vous laisse le temps de vérifier qu'elle est allumée et "
        "qu'elle a du papier ; l'impression part ensuite sur l'imprimante par défaut.",
        "Quand aucune imprimante n'est installée, le logiciel vous propose d'enregistrer "
        "l'impression dans un fichier PDF, que vous imprimerez plus tard depuis un autre poste.",
        "Avec l'option « Aperçu avant impression » du menu « Options » (sans mot de passe, décochée au "
        "démarrage), chaque impression s'ouvre d'abord dans une fenêtre d'aperçu : vous y voyez les "
        "pages avant de les envoyer à l'imprimante.",
    ]),
    ("Supprimer", [
        "« Suppression des résultats de l'élève choisi » et « Suppression des résultats de tous les "
        "élèves de la classe choisie » (avec le mot de passe) effacent, après confirmation, les "
        "résultats enregistrés. L'élève est aussi retiré de la liste de sa classe, et une classe qui "
        "n'a plus d'élèves disparaît de la liste des classes : c'est ce qu'on fait en fin d'année. "
        "Une suppression ne peut pas être annulée ; sauvegardez d'abord le dossier de travail "
        "(partie 11) si vous voulez en garder une trace.",
    ]),
    ("9. Modifier les listes de mots", [
        "Chaque niveau puise ses questions dans une liste de cinquante, le fichier Fichier suivi "
        "du niveau : Fichier12A.txt sert au niveau 12A et à son double 32A. Vous pouvez la lire et "
        "l'adapter à votre classe : tapez le mot de passe, choisissez, dans le menu « Fichier », "
        "« Visualiser et changer des mots d'un niveau », puis cliquez sur le niveau voulu.",
        "La fenêtre montre en haut la « Consigne de l'exercice », puis les questions, dix ou cinq par "
        "page. Pour chaque question, elle donne :",
        "- la catégorie du GN Départ (par exemple masculin, féminin, singulier ou pluriel) : "
        "écrivez-la exactement comme dans les autres questions, car c'est elle qui décide des "
        "indications montrées à l'élève ;",
        "- le GN Départ ;",
        "- le modèle de réponse, où cinq points (.....) remplacent chaque mot que l'élève doit écrire ;",
        "- la réponse attendue : vérifiez-en soigneusement l'orthographe, les accents et les espaces.",
        "La consigne se modifie sur n'importe quelle page : elle est gardée d'une page à l'autre. Le "
        "bouton « Suivants » passe à la page suivante ; aucune case ne doit rester vide, et une case "
        "ne peut contenir ni retour à la ligne ni signe que le fichier ne sait pas garder. On ne "
        "revient pas en arrière : pour corriger une page déjà passée, enregistrez, puis rouvrez le "
        "niveau.",
        "Sur la dernière page, « Enregistrer » réécrit la liste, puis « Quitter » ferme la fenêtre. "
        "Avant d'enregistrer, le logiciel vérifie chaque question et vous prévient si l'une d'elles "
        "rendrait le niveau injouable ou faux : une catégorie que ce niveau ne connaît pas, ou un "
        "modèle de réponse qui ne mène pas à la réponse attendue. Vous pouvez alors corriger, ou "
        "enregistrer quand même.",
        "« Annuler » ferme la fenêtre à tout moment sans rien enregistrer ; la touche Échap et la "
        "case de fermeture de la fenêtre font de même. Si vous avez changé quelque chose, le "
        "logiciel vous demande d'abord de confirmer.",
        "Les changements valent pour les fenêtres d'exercice ouvertes ensuite. Avant de modifier une "
        "liste, gardez-en une copie : vous pourrez toujours la remettre en place en recopiant le "
        "fichier dans le dossier de travail.",
    ]),
    ("10. Les pages de règles", [
        "Le menu « Règles » ouvre à tout moment, sans mot de passe, les pages de règles : l'accord "
        "du déterminant, le pluriel des noms, le masculin et le féminin des noms, le pluriel et le "
        "féminin des adjectifs, le pluriel des noms composés. Chaque page rappelle la règle et donne "
        "des exemples et des listes de mots. Ce sont les mêmes pages que le bouton « Aide » ouvre "
        "pendant un exercice ; l'élève peut les lire à côté de sa fenêtre d'exercice, puis les "
        "refermer avec « Fermer ».",
        "Certaines pages proposent, à côté des listes simples, des listes étendues plus longues :",
        "- les pages du féminin des adjectifs terminés par une voyelle et par c, d, f, g ou k ont "
        "toujours un bouton « Listes étendues », qui devient « Listes simples » une fois les longues "
        "listes affichées ;",
        "- la page du pluriel des noms composés offre toujours « Listes simples » : une liste par "
        "lettre de l'alphabet ; « Départ » rend à la page son premier aspect ;",
        "- les autres boutons de listes étendues n'apparaissent que si l'option « Pouvoir visualiser "
        "les listes étendues sur certaines pages de Règles » (menu « Options ») est cochée, ce qui est "
        "le cas au démarrage : « Listes étendues » des noms terminés par al et par ail et des noms "
        "composés, « Liste étendue » des métiers et des adjectifs terminés par l, n, r, s, t ou x, et "
        "les boutons « Liste étendue d'adjectifs qualificatifs… » des pages du pluriel des adjectifs.",
        "Décochez l'option pour des élèves que de longues listes dérouteraient.",
        "Les pages donnent l'orthographe traditionnelle. Quand l'orthographe rectifiée de 1990 écrit "
        "un mot autrement, elles donnent aussi cette forme, en gris : <i>aiguë (ou aigüe)</i>, "
        "<i>des gratte-ciel, ou des gratte-ciels (orthographe rectifiée)</i>.",
    ]),
    ("11. Sauvegarder le dossier de travail", [
        "Tout le travail de vos élèves tient dans le dossier de travail. Pour le sauvegarder, fermez "
        "MOTAVIA sur tous les postes qui l'utilisent, puis copiez le dossier entier, par exemple sur "
        "une clé USB ou sur un autre disque, de préférence sous un nom daté (<i>Motavia juin</i>). "
        "Faites-le régulièrement, et toujours avant de supprimer des résultats ou de modifier une "
        "liste de mots.",
        "Pour revenir à une sauvegarde, fermez MOTAVIA et recopiez les fichiers sauvegardés dans le "
        "dossier de travail. C'est aussi la façon de passer à un autre ordinateur : copiez le "
        "dossier de travail entier sur le nouvel ordinateur, là où MOTAVIA le cherche (partie 2).",
    ]),
    ("12. En cas de souci", [
        "- Les boutons des niveaux sont grisés : aucun élève n'est choisi ; passez par le menu "
        "« Elèves ».",
        "- Une entrée de menu reste grisée : elle demande le mot de passe, ou le choix préalable d'un "
        "élève ou d'une classe.",
        "- Une page ou une fenêtre d'exercice reste vide : le fichier qu'elle montre manque dans le "
        "dossier de travail ou ne peut pas être lu. Relancez MOTAVIA, qui recopie les fichiers "
        "fournis qui manquent, ou recopiez le fichier depuis une sauvegarde.",
        "- Vos élèves ne retrouvent pas leurs résultats d'un poste à l'autre : les postes n'utilisent "
        "pas le même dossier de travail ; <b>motavia --diagnostic</b>, sur chaque poste, dit lequel "
        "il prend (partie 2).",
        "- Aucune imprimante ne répond : vérifiez qu'elle est allumée et reliée à l'ordinateur ; sans "
        "imprimante, enregistrez l'impression en PDF (partie 8).",
        "- Ce guide ne s'affiche pas : le fichier DOCUMENTATION.rtf doit se trouver dans le dossier "
        "de travail.",
    ]),
])

TEXTS["DOCUMENTATION.rtf"] = GUIDE

EXPECTED_NAMES = {f"TITNIV{n}.rtf" for n in range(1, 56)} | {
    "ConsDéb.rtf", "RTFGNDEPART.RTF", "DOCUMENTATION.rtf"}

# ---------------------------------------------------------------------------
# Lesson files: rule files and compound-noun lists, read from tools/lessons/.

LESSON_HEADER = (
    r"{\rtf1\ansi\ansicpg1252\deff0\uc1"
    r"{\fonttbl{\f0\froman\fcharset0 Times New Roman;}}"
    r"{\colortbl ;\red192\green0\blue0;\red0\green0\blue128;\red0\green100\blue0;\red96\green96\blue96;"
    r"\red0\green128\blue128;}"
)
L_RED, L_BLUE, L_GREEN, L_GREY, L_TEAL = 1, 2, 3, 4, 5
RECTIFIED = "orthographe rectifiée"
ARROW = "\u2192"
PAIR_GAP = "\u2003\u2003"  # two em spaces between the pairs of one line
LESSON_KINDS = ("taille", "titre", "texte", "exemple", "paire", "paires", "mots", "rectif", "vide")


class LessonError(Exception):
    pass


def read_lessons(folder):
    """Reads every tools/lessons/*.txt: {file name: [(kind, text)]}, in file order."""
    files = {}
    for path in sorted(folder.glob("*.txt")):
        current = None
        for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            line = raw.rstrip()
            where = "%s:%d" % (path.name, number)
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("=="):
                name = line[2:].strip()
                if name in files:
                    raise LessonError("%s: %s given twice" % (where, name))
                current = files.setdefault(name, [])
                continue
            if current is None:
                raise LessonError("%s: text before the first file name" % where)
            kind, _, text = line.strip().partition(" ")
            if kind not in LESSON_KINDS:
                raise LessonError("%s: unknown kind of line %r" % (where, kind))
            text = text.strip()
            if kind in ("paire", "paires"):
                for pair in text.split(" ; "):
                    if pair.count(" | ") != 1:
                        raise LessonError("%s: a pair is two sides joined by ' | ': %r" % (where, pair))
            current.append((kind, text))
    return files


def lesson_runs(text, colour):
    """RTF of marked-up text in a colour, key endings red and bold, kept endings
    teal and bold, rectified spellings grey and italic."""
    parts = []
    for chunk, key, italic, bold, kept, rectified in runs(french_spacing(text)):
        controls = "\\cf%d" % (L_RED if key else L_TEAL if kept else L_GREY if rectified else colour)
        if key or bold or kept:
            controls += "\\b"
        if italic or rectified:
            controls += "\\i"
        parts.append("{%s %s}" % (controls, escape(chunk, unicode_ok=True)))
    return "".join(parts)


def pair_rtf(pair):
    left, right = (side.strip() for side in pair.split(" | "))
    arrow = escape(ARROW, unicode_ok=True)
    return "%s{\\cf%d  %s }%s" % (lesson_runs(left, L_BLUE), L_GREY, arrow, lesson_runs(right, L_GREEN))


def lesson_rtf(lines):
    size = 12
    body = []
    for kind, text in lines:
        if kind == "taille":
            size = float(text.replace(",", "."))
            continue
        fs = int(round(size * 2))
        if kind == "titre":
            body.append("\\pard\\qc\\sa40\\plain\\f0\\fs%d\\b %s" % (fs + 2, lesson_runs(text, L_RED)))
        elif kind == "texte":
            body.append("\\pard\\ql\\plain\\f0\\fs%d %s" % (fs, lesson_runs(text, 0)))
        elif kind == "exemple":
            body.append("\\pard\\ql\\li113\\plain\\f0\\fs%d\\i %s" % (fs, lesson_runs(text, L_BLUE)))
        elif kind in ("paire", "paires"):
            pairs = escape(PAIR_GAP, unicode_ok=True).join(pair_rtf(p) for p in text.split(" ; "))
            body.append("\\pard\\ql\\li57\\plain\\f0\\fs%d %s" % (fs, pairs))
        elif kind == "mots":
            body.append("\\pard\\ql\\li57\\plain\\f0\\fs%d %s" % (fs, lesson_runs(text, L_BLUE)))
        elif kind == "rectif":
            body.append("\\pard\\ql\\li340\\plain\\f0\\fs%d {\\cf%d ou }%s{\\cf%d\\i  (%s)}" % (
                fs, L_GREY, lesson_runs(text, L_GREEN), L_GREY, escape(RECTIFIED, unicode_ok=True)))
        elif kind == "vide":
            body.append("\\pard\\plain\\f0\\fs%d " % fs)
    return (LESSON_HEADER + "\r\n" + "\\par\r\n".join(body) + "}\r\n").encode("ascii")


def lesson_plain(lines):
    out = []
    for kind, text in lines:
        if kind == "taille":
            continue
        if kind in ("paire", "paires"):
            shown = "    ".join(" → ".join(s.strip() for s in p.split(" | ")) for p in text.split(" ; "))
        elif kind == "rectif":
            shown = "ou %s (%s)" % (text, RECTIFIED)
        else:
            shown = text
        out.append("".join(run[0] for run in runs(french_spacing(shown))))
    return "\n".join(out)


# ---------------------------------------------------------------------------
# Writing

NBSP = "\u00a0"
# The guide, written later than the panes, takes the narrow no-break space
# before : ; ! ? » and after «, written as an RTF Unicode escape since
# Windows-1252 has no such sign.
NARROW_NBSP = "\u202f"


def french_spacing(text, space=NBSP):
    text = re.sub(r" ([:;!?»])", space + r"\1", text)
    return text.replace("« ", "«" + space)


def guide_style(style):
    return style.startswith("d-")


def runs(text):
    """Splits marked-up text into (text, key, italic, bold, kept, rectified) runs."""
    # A rectified spelling is shown as an alternative: "(ou ...)".
    text = text.replace("<o>", "<o>(ou ").replace("</o>", ")</o>")
    out, key, italic, bold, kept, rectified, buf = [], False, False, False, False, False, ""
    for token in re.split(r"(\{|\}|\[|\]|</?i>|</?b>|</?o>)", text):
        if token in ("{", "}", "[", "]", "<i>", "</i>", "<b>", "</b>", "<o>", "</o>"):
            if buf:
                out.append((buf, key, italic, bold, kept, rectified))
                buf = ""
            if token in ("{", "}"):
                key = token == "{"
            elif token in ("[", "]"):
                kept = token == "["
            elif token in ("<b>", "</b>"):
                bold = token == "<b>"
            elif token in ("<o>", "</o>"):
                rectified = token == "<o>"
            else:
                italic = token == "<i>"
        else:
            buf += token
    if buf:
        out.append((buf, key, italic, bold, kept, rectified))
    return out


def escape(text, unicode_ok=False):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                byte = ch.encode("cp1252")
            except UnicodeEncodeError:
                if not unicode_ok:
                    raise  # a letter outside Windows-1252 in a text that must not have one
                code = ord(ch)
                out.append("\\u%d?" % (code - 65536 if code > 32767 else code))
                continue
            out.append("\\'%02x" % byte[0])
    return "".join(out)


def paragraph_rtf(style, text):
    size, bold, italic, colour, align, *rest = STYLES[style]
    indents = rest[0] if rest else ""
    bullet = len(rest) > 1 and rest[1]
    head = "\\pard\\%s%s\\plain\\f0\\fs%d" % (align, indents, size)
    if colour:
        head += "\\cf%d" % colour
    if bold:
        head += "\\b"
    if italic:
        head += "\\i"
    parts = [head + " "]
    if bullet:
        parts.append("\\'95\\enspace ")  # bullet, then a blank of half an em
    guide_text = guide_style(style)
    spaced = french_spacing(text, NARROW_NBSP if guide_text else NBSP)
    for chunk, key, ital, strong, _kept, _rectified in runs(spaced):
        controls = ""
        if key:
            controls += "\\cf%d\\b" % RED
        elif strong and not bold:
            controls += "\\b"
        if ital and not italic:
            controls += "\\i"
        if controls:
            parts.append("{%s %s}" % (controls, escape(chunk, unicode_ok=guide_text)))
        else:
            parts.append(escape(chunk, unicode_ok=guide_text))
    return "".join(parts)


def document_rtf(paragraphs):
    body = "\\par\r\n".join(paragraph_rtf(style, text) for style, text in paragraphs)
    data = HEADER + "\r\n" + body + "}\r\n"
    return data.encode("ascii")


def plain_text(paragraphs):
    def shown(style, text):
        bullet = "* " if len(STYLES[style]) > 6 and STYLES[style][6] else ""
        space = NARROW_NBSP if guide_style(style) else NBSP
        return bullet + "".join(run[0] for run in runs(french_spacing(text, space)))

    return "\n".join(shown(style, text) for style, text in paragraphs)


def main(argv):
    if set(TEXTS) != EXPECTED_NAMES:
        missing = sorted(EXPECTED_NAMES - set(TEXTS))
        extra = sorted(set(TEXTS) - EXPECTED_NAMES)
        sys.exit("wrong set of files: missing %s, extra %s" % (missing, extra))

    def order(name):
        m = re.fullmatch(r"TITNIV(\d+)\.rtf", name)
        return (0, int(m.group(1)), "") if m else (1, 0, name)

    try:
        lessons = read_lessons(pathlib.Path(__file__).resolve().parent / "lessons")
    except LessonError as error:
        sys.exit(str(error))
    clash = set(lessons) & set(TEXTS)
    if clash:
        sys.exit("lesson files named like other files: %s" % sorted(clash))

    def lesson_order(name):
        m = re.fullmatch(r"Règle(\d+)\.rtf", name)
        return (0, int(m.group(1)), "") if m else (1, 0, name)

    if "--print" in argv:
        for name in sorted(TEXTS, key=order):
            print("== " + name)
            print(plain_text(TEXTS[name]).replace(NBSP, "~").replace(NARROW_NBSP, "~"))
        for name in sorted(lessons, key=lesson_order):
            print("== " + name)
            print(lesson_plain(lessons[name]).replace(NBSP, "~"))
        return

    content = (pathlib.Path(__file__).resolve().parent.parent / "content").resolve()
    content.mkdir(exist_ok=True)
    for name in sorted(TEXTS, key=order):
        target = (content / name).resolve()
        if target.parent != content:
            sys.exit("refusing to write outside %s: %s" % (content, target))
        # The file name is stored in UTF-8 whatever the locale.
        path = bytes(content) + b"/" + name.encode("utf-8")
        with open(path, "wb") as f:
            f.write(document_rtf(TEXTS[name]))
    for name in sorted(lessons, key=lesson_order):
        if "/" in name or name.startswith("."):
            sys.exit("refusing to write outside %s: %s" % (content, name))
        with open(bytes(content) + b"/" + name.encode("utf-8"), "wb") as f:
            f.write(lesson_rtf(lessons[name]))
    print("%d files written in %s" % (len(TEXTS) + len(lessons), content))


if __name__ == "__main__":
    main(sys.argv[1:])
