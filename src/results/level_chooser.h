// The teacher's level chooser: 88 buttons, one per level code in both modes,
// that open the word-list editor of a level, or show or print the current
// pupil's complete results for it. What a button does is read from the three
// check marks of the start window's menus at the moment of the click, so the
// teacher may switch uses while the chooser stays open.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/text_file.h"
#include "editor/editor_model.h"
#include "session/menu_state.h"

namespace motavia::results {

// The one-line files through which the chooser hands a level code to the
// window it opens (that window reads it when it opens).
inline constexpr std::string_view kEditorHandOver = editor::kLevelFile;              // a visible code
inline constexpr std::string_view kCompleteResultsHandOver = "NIVEAU_RES_COMP.txt";  // the button's code

inline constexpr std::size_t kChooserButtons = 88;
inline constexpr std::size_t kChooserRows = 10;

// A heading standing among the buttons of a row.
enum class Heading { None, Visible, Erased };  // "GN Départ visible" / "GN Départ effacé"

struct ChooserRow {
    std::vector<std::string> codes;   // the buttons, left to right
    Heading heading = Heading::None;  // rows 3 and 8 hold a heading ...
    std::size_t headingAt = 0;        // ... after this many of their buttons
};

// The ten rows: the visible codes in five rows (1 to 10; 11 to 14D; 15A to 17;
// 18A to 18J; 19A to 20E), then the erased codes in the same five shapes.
std::vector<ChooserRow> chooserRows();

// The 88 codes in button order (row by row, left to right): the index of a
// code here is the index of its button.
std::vector<std::string> chooserCodes();

// The visible code of a button's code: itself for a visible code, minus 20
// with the same letter for an erased one ("34D" -> "14D"); nullopt for
// anything that is not a level code.
std::optional<std::string> visibleCodeOf(std::string_view code);

// The word-list editor window of a visible code: "frmChange11" for 1 to 14D,
// "frmChange21" for 19E and 20E (items of six lines), "frmChange20" for the
// other levels from 15A to 20D; nullopt for non-codes and erased codes.
std::optional<std::string> editorWindow(std::string_view visible);

// The use the check marks give, tested in the order "change", "read", "print";
// nullopt when none of the three is checked.
std::optional<session::ChooserUse> chooserUse(const session::MenuState& menus);

// What the line above the buttons says for a use.
std::string_view useCaption(session::ChooserUse use);

// What a click on the button of `code` does with the marks as they are.
struct ChooserClick {
    enum class Action {
        None,           // no use checked (or not a level code): nothing happens
        EditWordList,   // write `code` (visible) to NIVEAU.txt, open `editor`
        ReadComplete,   // write `code` to NIVEAU_RES_COMP.txt, open the complete results
        PrintComplete,  // print the current pupil's complete results of `code`; no file
    };
    Action action = Action::None;
    std::string code;      // the code handed on
    std::string handOver;  // the file it is written to; empty when none
    std::string editor;    // EditWordList: the editor window of `code`
    bool operator==(const ChooserClick&) const = default;
};
ChooserClick chooserClick(const session::MenuState& menus, std::string_view code);

// Writes the click's hand-over file in `folder` ("" = the current directory):
// its code on one line, the file rewritten whole. Ok when the click has no file.
textfile::Status writeHandOver(const std::filesystem::path& folder, const ChooserClick& click);

}  // namespace motavia::results
