// The table of every level: codes in both modes, exercise window, word-list
// file, the window and button that reach it, the title pane beside that
// button, the instruction its window shows and the titles other windows use.
//
// Codes are compared as exact text: "12A" is a code, "12a" and "12 A" are not.
// All strings are UTF-8.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace motavia::catalogue {

// How the items of a word-list file are stored: shape A in five lines
// (separator, category, starting phrase, answer template, expected answer),
// shape B in six (separator, starting label, target label, starting phrase,
// answer template, expected answer).
enum class RecordShape { A, B };

struct Level {
    std::string_view visible;      // "1" ... "20E"
    std::string_view erased;       // "23" ... "40E"; empty for levels 1 and 2
    std::string_view reachedFrom;  // window holding its button: "frmDébut", "frmSuite", "frmNiveau12" ...
    std::string_view button;       // that button's name: "cmd3", "cmd1" ...
    int titlePane;                 // n of "TITNIVn.rtf"
    RecordShape recordShape;       // of its word-list file: B for 19E and 20E, A for all others
    std::string_view instruction;  // caption of the exercise window (both modes)
    std::string_view title;        // title of the visible level
    std::string_view erasedTitle;  // title of the erased level; empty for levels 1 and 2
};

// Windows that show level titles and may use another text than the table's.
enum class TitleUse {
    CompleteResultsWindow,
    CompleteResultsPrintout,
    ClassPrintout,
    WordListEditor,
};

// A group of levels 11 to 20 as the second page offers it. Groups with
// sub-levels have a level page of their own.
struct Group {
    int number;                    // 11 ... 20
    std::string_view letters;      // sub-level letters in order ("ABC"); empty for a single level
    int suitePane;                 // pane beside its button on the second page (TITNIVn.rtf)
    int headerPane;                // header pane of its level page; 0 when it has none
    std::string_view pageCaption;  // caption of its level page; empty when it has none
};

// All 45 levels, in the order of the table (1, 2, ... 11, 12A, 12B, ... 20E).
std::span<const Level> levels();

// The ten groups 11 to 20 in order.
std::span<const Group> groups();

// The level whose visible code is `code`; nullptr for any other text.
const Level* findVisible(std::string_view code);

// The level whose visible or erased code is `code`; nullptr for any other text.
const Level* find(std::string_view code);

bool isVisibleCode(std::string_view code);
bool isErasedCode(std::string_view code);

// Erased code of a visible code; nullopt for "1", "2" and non-codes.
std::optional<std::string> erasedCode(std::string_view visible);

// Visible code of an erased code (number minus 20, same letter); nullopt for non-codes.
std::optional<std::string> visibleCode(std::string_view erased);

// "frmNiveau" + visible code; nullopt for non-codes.
std::optional<std::string> exerciseWindow(std::string_view visible);

// "Fichier" + visible code + ".txt"; nullopt for non-codes.
std::optional<std::string> wordListFile(std::string_view visible);

// Record shape of the word-list file of a visible code; nullopt for non-codes.
std::optional<RecordShape> recordShape(std::string_view visible);

// "TITNIV" + n + ".rtf" of the pane beside the level's button; nullopt for non-codes.
std::optional<std::string> titlePaneFile(std::string_view visible);

// "TITNIV" + n + ".rtf" for any pane number.
std::string titlePaneFileName(int n);

// Title of a visible or erased code as `use` shows it (with the variants of
// the printouts and the word-list editor); nullopt for non-codes.
std::optional<std::string> title(std::string_view code, TitleUse use);

// The title of the table itself for a visible or erased code.
std::optional<std::string> title(std::string_view code);

// Sub-level letters of a group ("ABC" for 12), empty for single levels and
// for numbers that are no group.
std::string_view subLevelLetters(int group);

// The group entry for a number 11 ... 20; nullptr otherwise.
const Group* findGroup(int number);

// Caption of a level button: on the start window and the second page the
// number alone ("3", "23"); on a level page number, blank, letter ("12 A", "32 A").
// nullopt for non-codes and for levels 1 and 2 in erased-phrase mode.
std::optional<std::string> buttonCaption(std::string_view visible, bool erasedMode);

// The level number of a code ("12A" -> 12); 0 for non-codes.
int levelNumber(std::string_view code);

}  // namespace motavia::catalogue
