#include "catalogue/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace motavia::catalogue {

namespace {

// One row per level, from 1 to 20E. The record shape is that of the level's
// word-list file: the two sentence levels 19E and 20E give each item its own
// pair of labels (shape B). The instruction is the exercise window's
// caption; the titles are those of the results, printing and editing windows.
// Long texts are split into adjacent literals at a blank, the blank staying at
// the end of the first piece.
constexpr std::array<Level, 45> kLevels{{
    {"1", "", "frmDébut", "cmd1", 1, RecordShape::A, "Ecrire le déterminant en changeant le genre",
     "Ecrire le déterminant en changeant le genre", ""},
    {"2", "", "frmDébut", "cmd2", 2, RecordShape::A, "Ecrire le déterminant en changeant le nombre",
     "Ecrire le déterminant en changeant le nombre", ""},
    {"3", "23", "frmDébut", "cmd3", 3, RecordShape::A,
     "Ecrire les noms communs au singulier ou au pluriel (règle générale)",
     "Ecrire les noms communs au pluriel ou au singulier (s)",
     "GN Départ effacé   Ecrire les noms communs au pluriel ou au singulier (s)"},
    {"4", "24", "frmDébut", "cmd4", 4, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par s, x ou z au pluriel",
     "Ecrire les noms communs terminés par s, x ou z au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par s, x ou z au pluriel"},
    {"5", "25", "frmDébut", "cmd5", 5, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par au ou eau au pluriel",
     "Ecrire les noms communs terminés par au ou eau au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par au ou eau au pluriel"},
    {"6", "26", "frmDébut", "cmd6", 6, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par ou au pluriel",
     "Ecrire les noms communs terminés par ou au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par ou au pluriel"},
    {"7", "27", "frmDébut", "cmd7", 7, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par eu au pluriel",
     "Ecrire les noms communs terminés par eu au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par eu au pluriel"},
    {"8", "28", "frmDébut", "cmd8", 8, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par al au pluriel",
     "Ecrire les noms communs terminés par al au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par al au pluriel"},
    {"9", "29", "frmDébut", "cmd9", 9, RecordShape::A,
     "Ecrire les noms communs terminés au singulier par ail au pluriel",
     "Ecrire les noms communs terminés par ail au pluriel",
     "GN Départ effacé   Ecrire les noms communs terminés par ail au pluriel"},
    {"10", "30", "frmDébut", "cmd10", 10, RecordShape::A,
     "Ecrire les noms communs au pluriel (toutes règles)",
     "Ecrire les noms communs au pluriel (toutes règles)",
     "GN Départ effacé   Ecrire les noms communs au pluriel (toutes règles)"},
    {"11", "31", "frmSuite", "cmd11", 14, RecordShape::A,
     "Ecrire les groupes nominaux (déterminant + nom commun) au pluriel (toutes règles)",
     "Ecrire les groupes nominaux au pluriel (toutes règles)",
     "GN Départ effacé   Ecrire les groupes nominaux au singulier ou au pluriel (toutes règles)"},
    {"12A", "32A", "frmNiveau12", "cmd1", 16, RecordShape::A,
     "Ecrire les noms d'animaux domestiques au féminin ou au masculin",
     "Ecrire les noms d'animaux domestiques au masculin ou au féminin",
     "GN Départ effacé   Ecrire les noms d'animaux domestiques au masculin ou au féminin"},
    {"12B", "32B", "frmNiveau12", "cmd2", 17, RecordShape::A,
     "Ecrire les noms d'animaux sauvages au féminin ou au masculin",
     "Ecrire les noms d'animaux sauvages au masculin ou au féminin",
     "GN Départ effacé   Ecrire les noms d'animaux sauvages au masculin ou au féminin"},
    {"12C", "32C", "frmNiveau12", "cmd3", 18, RecordShape::A,
     "Ecrire les noms d'animaux au féminin ou au masculin",
     "Ecrire les noms d'animaux au masculin ou au féminin",
     "GN Départ effacé   Ecrire les noms d'animaux au masculin ou au féminin"},
    {"13", "33", "frmSuite", "cmd13", 19, RecordShape::A,
     "Ecrire les noms des personnes de la famille au masculin ou au féminin",
     "Ecrire les noms des membres de la famille au masculin ou au féminin",
     "GN Départ effacé   Ecrire les noms de membres de la famille au masculin ou au féminin"},
    {"14A", "34A", "frmNiveau14", "cmd1", 21, RecordShape::A,
     "Changer le genre des noms de métiers qui sont invariables ou pour lesquels on ajoute un e au féminin",
     "Ecrire les noms de métiers invariables ou avec un e ajouté au féminin",
     "GN Départ effacé   Ecrire les noms de métiers invariables ou avec un e ajouté au féminin"},
    {"14B", "34B", "frmNiveau14", "cmd2", 22, RecordShape::A,
     "Changer le genre des noms qui se terminent au féminin par euse ou trice",
     "Ecrire les noms de métiers dont le féminin se termine par euse ou trice",
     "GN Départ effacé   Ecrire les noms de métiers dont le féminin se termine par euse ou trice"},
    {"14C", "34C", "frmNiveau14", "cmd3", 23, RecordShape::A,
     "Changer le genre des noms de métiers qui se terminent au féminin par ère, enne ou onne",
     "Ecrire les noms de métiers dont le féminin se termine par ère ou nne",
     "GN Départ effacé   Ecrire les noms de métiers dont le féminin se termine par ère ou nne"},
    {"14D", "34D", "frmNiveau14", "cmd4", 24, RecordShape::A, "Changer le genre des noms de tous les métiers",
     "Ecrire tous les noms de métiers au masculin ou au féminin",
     "GN Départ effacé   Ecrire tous les noms de métiers au masculin ou au féminin"},
    {"15A", "35A", "frmNiveau15", "cmd1", 30, RecordShape::A,
     "Ecrire au pluriel les groupes nominaux composés d'un déterminant, d'un nom commun et d'un adjectif "
     "qualificatif",
     "Ecrire au pluriel les GN avec adjectifs qualificatifs(règle générale)",
     "GN Départ effacé   Ecrire au pluriel les GN avec adjectifs qualificatifs(règle générale)"},
    {"15B", "35B", "frmNiveau15", "cmd2", 31, RecordShape::A,
     "Ecrire au pluriel les GN avec déterminant, nom (pluriel irrégulier) et adjectif qualificatif",
     "Ecrire au pluriel les GN (noms avec plur. particulier, adj.avec plur. en s)",
     "GN Départ effacé   Ecrire au pluriel les GN (noms avec plur. particulier, adj.avec plur. en s)"},
    {"15C", "35C", "frmNiveau15", "cmd3", 32, RecordShape::A,
     "Ecrire au pluriel les GN avec déterminant, nom commun et 2 adjectifs qualificatifs",
     "Ecrire au pluriel les GN avec 2 adjectifs qualificatifs (règle générale)",
     "GN Départ effacé   Ecrire au pluriel les GN avec 2 adjectifs qualificatifs (règle générale)"},
    {"16A", "36A", "frmNiveau16", "cmd1", 35, RecordShape::A,
     "Ecrire au pluriel les GN composés d'un déterminant, d'un nom commun et d'un adjectif qualificatif "
     "terminé par s, x, eu ou eau",
     "Ecrire au pluriel les GN avec adj. qual. terminés au singulier par s, x, eau, eu",
     "GN Départ effacé   Ecrire au pluriel les GN avec adj. qual. terminés au singulier par s, x, eau, eu"},
    {"16B", "36B", "frmNiveau16", "cmd2", 36, RecordShape::A,
     "Ecrire au pluriel les GN avec déterminant, nom et adjectif qualificatif terminé par al ou par ou",
     "Ecrire au pluriel les GN avec adj. qual. terminés au singulier par al ou par ou",
     "GN Départ effacé   Ecrire au pluriel les GN avec adj. qual. terminés au singulier par al ou par ou"},
    {"17", "37", "frmSuite", "cmd17", 26, RecordShape::A,
     "Ecrire au pluriel les GN avec déterminant, nom et      adjectif qualificatif de couleur",
     "Ecrire les adjectifs qualificatifs indiquant une couleur au masculin ou au féminin",
     "GN Départ effacé   Ecrire les adjectifs qualificatifs indiquant une couleur au masculin ou au féminin"},
    {"18A", "38A", "frmNiveau18", "cmd1", 37, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par une voyelle au masculin",
     "Ecrire le féminin des adjectifs qualificatifs terminés par une voyelle au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par une voyelle au masculin"},
    {"18B", "38B", "frmNiveau18", "cmd2", 39, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par c, d, f ou g au masculin",
     "Ecrire le féminin des adjectifs qualificatifs terminés par c, d, f ou g au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par c, d, f ou g au "
     "masculin"},
    {"18C", "38C", "frmNiveau18", "cmd3", 40, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre l au masculin (al, el, il, ol ou "
     "ul)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par l au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par l au masculin"},
    {"18D", "38D", "frmNiveau18", "cmd4", 41, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre n au masculin (an, en, nl, on ou "
     "un)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par n au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par n au masculin"},
    {"18E", "38E", "frmNiveau18", "cmd5", 42, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre r au masculin (er, ir, eur)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par r au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par r au masculin"},
    {"18F", "38F", "frmNiveau18", "cmd6", 43, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre s au masculin (as, is, os, us)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par s au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par s au masculin"},
    {"18G", "38G", "frmNiveau18", "cmd7", 44, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre t au masculin (at, et, it, nt, "
     "ot, rt, ut)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par t au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par t au masculin"},
    {"18H", "38H", "frmNiveau18", "cmd8", 45, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre x au masculin (ax, aux, eux, ix, "
     "oux)",
     "Ecrire le féminin des adjectifs qualificatifs terminés par x au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par x au masculin"},
    {"18I", "38I", "frmNiveau18", "cmd9", 46, RecordShape::A,
     "Ecrire au féminin les adjectifs qualificatifs (singulier ou pluriel) terminés par une lettre "
     "quelconque",
     "Ecrire le féminin des adjectifs qualificatifs terminés par une lettre quelconque au masculin",
     "GN Départ effacé   Ecrire le féminin des adjectifs qualificatifs terminés par une lettre quelconque "
     "au masculin"},
    {"18J", "38J", "frmNiveau18", "cmd10", 47, RecordShape::A,
     "Ecrire au féminin les groupes nominaux avec adjectifs qualificatifs quelconques",
     "Ecrire les GN avec adjectifs qualificatifs terminés au féminin",
     "GN Départ effacé   Ecrire au féminin les GN avec adjectifs qualificatifs"},
    {"19A", "39A", "frmNiveau19", "cmd1", 48, RecordShape::A,
     "Changer le genre d'un adjectif qualificatif attribut du sujet",
     "Changer le genre d'un adjectif qualificatif attribut du sujet",
     "GN Départ effacé   Changer le genre d'un adjectif qualificatif attribut du sujet"},
    {"19B", "39B", "frmNiveau19", "cmd2", 49, RecordShape::A,
     "Changer le nombre d'un adjectif qualificatif attribut du sujet",
     "Changer le nombre d'un adjectif qualificatif attribut du sujet",
     "GN Départ effacé   Changer le nombre d'un adjectif qualificatif attribut du sujet"},
    {"19C", "39C", "frmNiveau19", "cmd3", 50, RecordShape::A,
     "Ecrire au masculin ou au féminin une phrase avec adjectif qualificatif attribut du sujet",
     "Ecrire au masculin ou au féminin une phrase avec adj. qual. attribut du sujet",
     "GN Départ effacé   Ecrire au masculin ou au féminin une phrase avec adj. qual. attribut du sujet"},
    {"19D", "39D", "frmNiveau19", "cmd4", 51, RecordShape::A,
     "Ecrire au pluriel une phrase avec adjectif qualificatif",
     "Ecrire au pluriel une phrase avec adj. qual. attribut du sujet",
     "GN Départ effacé   Ecrire au pluriel une phrase avec adj. qual. attribut du sujet"},
    {"19E", "39E", "frmNiveau19", "cmd5", 52, RecordShape::B,
     "Ecrire au pluriel une phrase avec adjectif qualificatif",
     "Changer le genre et le nombre d'une phrase avec adj. qual. attribut du sujet",
     "GN Départ effacé   Changer le genre et le nombre d'une phrase avec adj. qual. attribut du sujet"},
    {"20A", "40A", "frmNiveau20", "cmd1", 28, RecordShape::A,
     "Ecrire au pluriel le groupe nominal avec nom composé",
     "Ecrire au pluriel un groupe nominal avec nom composé (A à D)",
     "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (A à D)"},
    {"20B", "40B", "frmNiveau20", "cmd2", 29, RecordShape::A,
     "Ecrire au pluriel le groupe nominal avec nom composé",
     "Ecrire au pluriel un groupe nominal avec nom composé (E à M)",
     "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (E à M)"},
    {"20C", "40C", "frmNiveau20", "cmd3", 53, RecordShape::A,
     "Ecrire au pluriel le groupe nominal avec nom composé",
     "Ecrire au pluriel un groupe nominal avec nom composé (N à Q)",
     "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (N à Q)"},
    {"20D", "40D", "frmNiveau20", "cmd4", 54, RecordShape::A,
     "Ecrire au pluriel le groupe nominal avec nom composé",
     "Ecrire au pluriel un groupe nominal avec nom composé (R à Z)",
     "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (R à Z)"},
    {"20E", "40E", "frmNiveau20", "cmd5", 55, RecordShape::B,
     "Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet.",
     "Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet.",
     "GN Départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet."},
}};

// Numbers 11 to 20 as the second page offers them. Single levels have no
// letters and no page of their own; the pane beside their button is the
// title pane of the level itself.
constexpr std::array<Group, 10> kGroups{{
    {11, "", 14, 0, ""},
    {12, "ABC", 11, 15, "MOTAVIA   2007         Niveau 12 ou 32       Choix du sous-niveau"},
    {13, "", 19, 0, ""},
    {14, "ABCD", 12, 20, "MOTAVIA   2007         Niveau 14 ou 34       Choix du sous-niveau"},
    {15, "ABC", 13, 13, "MOTAVIA   2007         Niveau 15 ou 35       Choix du sous-niveau"},
    {16, "AB", 25, 25, "MOTAVIA   2007         Niveau 16 ou 36       Choix du sous-niveau"},
    {17, "", 26, 0, ""},
    {18, "ABCDEFGHIJ", 33, 38, "MOTAVIA   2007         Niveau 18 ou 38       Choix du sous-niveau"},
    {19, "ABCDE", 27, 27, "MOTAVIA   2007         Niveau 19 ou 39       Choix du sous-niveau"},
    {20, "ABCDE", 34, 34, "MOTAVIA   2007         Niveau 20        Choix du sous-niveau"},
}};

// Windows that show another title than the table's for a given code.
struct TitleVariant {
    std::string_view code;
    TitleUse use;
    std::string_view text;
};

constexpr std::string_view kTitle11Long =
    "Ecrire les groupes nominaux au singulier ou au pluriel (toutes règles)";
constexpr std::string_view kTitle13Short =
    "Ecrire les noms de membres de la famille au masculin ou au féminin";

constexpr std::array<TitleVariant, 6> kTitleVariants{{
    {"11", TitleUse::CompleteResultsPrintout, kTitle11Long},
    {"11", TitleUse::ClassPrintout, kTitle11Long},
    {"12C", TitleUse::ClassPrintout, "Ecrire les noms de certains animaux au masculin ou au féminin"},
    {"13", TitleUse::CompleteResultsPrintout, kTitle13Short},
    {"13", TitleUse::WordListEditor, kTitle13Short},
    {"40E", TitleUse::ClassPrintout,
     "GN départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet."},
}};

const Level* findErased(std::string_view code) {
    if (code.empty()) {
        return nullptr;
    }
    auto it = std::find_if(kLevels.begin(), kLevels.end(),
                           [code](const Level& level) { return level.erased == code; });
    return it == kLevels.end() ? nullptr : &*it;
}

// The leading digits of a code that is known to be valid.
int leadingNumber(std::string_view code) {
    int number = 0;
    std::from_chars(code.data(), code.data() + code.size(), number);
    return number;
}

// The sub-level letter of a valid code, empty when it has none.
std::string_view trailingLetter(std::string_view code) {
    auto letterPos = code.find_first_not_of("0123456789");
    return letterPos == std::string_view::npos ? std::string_view{} : code.substr(letterPos);
}

}  // namespace

std::span<const Level> levels() { return kLevels; }

std::span<const Group> groups() { return kGroups; }

const Level* findVisible(std::string_view code) {
    auto it = std::find_if(kLevels.begin(), kLevels.end(),
                           [code](const Level& level) { return level.visible == code; });
    return it == kLevels.end() ? nullptr : &*it;
}

const Level* find(std::string_view code) {
    if (const Level* level = findVisible(code)) {
        return level;
    }
    return findErased(code);
}

bool isVisibleCode(std::string_view code) { return findVisible(code) != nullptr; }

bool isErasedCode(std::string_view code) { return findErased(code) != nullptr; }

std::optional<std::string> erasedCode(std::string_view visible) {
    const Level* level = findVisible(visible);
    if (level == nullptr || level->erased.empty()) {
        return std::nullopt;
    }
    return std::string(level->erased);
}

std::optional<std::string> visibleCode(std::string_view erased) {
    const Level* level = findErased(erased);
    if (level == nullptr) {
        return std::nullopt;
    }
    return std::string(level->visible);
}

std::optional<std::string> exerciseWindow(std::string_view visible) {
    const Level* level = findVisible(visible);
    if (level == nullptr) {
        return std::nullopt;
    }
    return "frmNiveau" + std::string(level->visible);
}

std::optional<std::string> wordListFile(std::string_view visible) {
    const Level* level = findVisible(visible);
    if (level == nullptr) {
        return std::nullopt;
    }
    return "Fichier" + std::string(level->visible) + ".txt";
}

std::optional<RecordShape> recordShape(std::string_view visible) {
    const Level* level = findVisible(visible);
    if (level == nullptr) {
        return std::nullopt;
    }
    return level->recordShape;
}

std::optional<std::string> titlePaneFile(std::string_view visible) {
    const Level* level = findVisible(visible);
    if (level == nullptr) {
        return std::nullopt;
    }
    return titlePaneFileName(level->titlePane);
}

std::string titlePaneFileName(int n) { return "TITNIV" + std::to_string(n) + ".rtf"; }

std::optional<std::string> title(std::string_view code, TitleUse use) {
    auto variant = std::find_if(kTitleVariants.begin(), kTitleVariants.end(),
                                [&](const TitleVariant& v) { return v.code == code && v.use == use; });
    if (variant != kTitleVariants.end()) {
        return std::string(variant->text);
    }
    return title(code);
}

std::optional<std::string> title(std::string_view code) {
    if (const Level* level = findVisible(code)) {
        return std::string(level->title);
    }
    if (const Level* level = findErased(code)) {
        return std::string(level->erasedTitle);
    }
    return std::nullopt;
}

std::string_view subLevelLetters(int group) {
    const Group* entry = findGroup(group);
    return entry == nullptr ? std::string_view{} : entry->letters;
}

const Group* findGroup(int number) {
    auto it = std::find_if(kGroups.begin(), kGroups.end(),
                           [number](const Group& group) { return group.number == number; });
    return it == kGroups.end() ? nullptr : &*it;
}

std::optional<std::string> buttonCaption(std::string_view visible, bool erasedMode) {
    const Level* level = findVisible(visible);
    if (level == nullptr) {
        return std::nullopt;
    }
    std::string_view code = erasedMode ? level->erased : level->visible;
    if (code.empty()) {
        return std::nullopt;  // levels 1 and 2 have no button in erased-phrase mode
    }
    std::string_view letter = trailingLetter(code);
    if (letter.empty()) {
        return std::string(code);
    }
    return std::to_string(leadingNumber(code)) + " " + std::string(letter);
}

int levelNumber(std::string_view code) { return find(code) == nullptr ? 0 : leadingNumber(code); }

}  // namespace motavia::catalogue
