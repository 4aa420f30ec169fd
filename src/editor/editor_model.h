// The teacher's word-list editor without its window: which window edits a
// level and how (record shape, items per page), the level code handed over in
// NIVEAU.txt, the caption, the walk through the pages with the checks made on
// leaving each one, and the file a save writes.
//
// The teacher walks forward through the pages with "Suivants", saves on the
// last one, and may leave at any moment without writing anything. Every box
// of a page must hold some text (blanks count) before the page is left; a
// line break or a character Windows-1252 cannot store is refused, since it
// would shift or break the lines of the file. Items that would make the level
// unplayable or wrong only raise a warning the teacher may overrule.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "catalogue/word_list_file.h"

namespace motavia::editor {

using wordlist::Field;
using wordlist::fieldOf;
using wordlist::fieldsOf;
using wordlist::Item;
using WordListFile = wordlist::File;

// --- The three editor windows ----------------------------------------------

struct EditorWindow {
    std::string_view name;  // "frmChange11", "frmChange20", "frmChange21"
    catalogue::RecordShape shape;
    int itemsPerPage;  // 10 or 5
    bool operator==(const EditorWindow&) const = default;
};

// "frmChange11" (shape A, ten items a page) for 1 to 14D, "frmChange21"
// (shape B, five a page) for 19E and 20E, "frmChange20" (shape A, five a page)
// for the other levels from 15A; nullopt for anything that is no visible code.
std::optional<EditorWindow> editorWindowOf(std::string_view visibleCode);

// --- The boxes of an item ----------------------------------------------------

// The name of a field's boxes without the row index: "Genre", "Nombre",
// "lblDép", "lblFin", "lblRépJ".
std::string_view boxName(Field field);

// What the teacher calls a field, for messages: "catégorie", "GN de départ"...
std::string_view fieldTitle(Field field, catalogue::RecordShape shape);

// --- The level code ----------------------------------------------------------

// The file through which the level chooser names the level to edit.
inline constexpr std::string_view kLevelFile = "NIVEAU.txt";

struct LevelCode {
    std::string code = "0";  // line 1 of NIVEAU.txt; "0" when it is missing or empty
    bool named = false;      // line 1 was read and is not empty
    textfile::Status status = textfile::Status::Ok;
};

// Reads line 1 of NIVEAU.txt in `folder` ("" = the current directory).
LevelCode readLevelCode(const std::filesystem::path& folder);

// Why the editor cannot open on what NIVEAU.txt holds, in French; nullopt for
// a visible level code. Only a visible code ever makes a file name.
std::optional<std::string> levelRefusal(const LevelCode& level);

// --- Caption -----------------------------------------------------------------

// " " + (the code's leading digits as a number + 20) + the code's last
// character when its code is above 64: "3" -> " 23", "12A" -> " 32A",
// "1" -> " 21", "0" -> " 20".
std::string erasedText(std::string_view code);

// "Visualiser les mots du niveau " + code + " ou" + erased text + five blanks
// + the level's title as the editor shows it (empty for a code no level has).
std::string caption(std::string_view code);

// --- The file ----------------------------------------------------------------

struct WordListFileRead {
    textfile::Status status = textfile::Status::Ok;  // Missing: an empty file to fill
    WordListFile file;
};

// Reads the word-list file of a visible code in `folder` (see
// catalogue/word_list_file.h): a file that ends early leaves the rest empty.
WordListFileRead readWordListFile(std::string_view code, const std::filesystem::path& folder);

// --- The editor ----------------------------------------------------------------

enum class State {
    Editing,   // a page before the last: "Suivants"
    LastPage,  // the last page, not saved: "&Enregistrer"
    Saved,     // saved: "&Quitter"
};

// What the boxes of the current page hold when a button is pressed.
struct Typed {
    std::string instruction;
    std::vector<Item> rows;  // one per row of the page; shape A leaves targetLabel empty
};

// The checks of "&Enregistrer": a refusal (nothing is stored or written) or
// a warning the teacher may overrule.
struct SaveCheck {
    std::optional<std::string> refusal;
    std::optional<std::string> warning;  // ends with "Enregistrer quand même ?"
};

class EditorModel {
public:
    // `code` is a visible level code, `window` its editor, `file` as read.
    EditorModel(std::string code, EditorWindow window, WordListFile file);

    const std::string& code() const { return m_code; }
    const EditorWindow& window() const { return m_window; }
    State state() const { return m_state; }
    int pageOffset() const { return m_offset; }  // items before the current page
    int page() const { return m_offset / m_window.itemsPerPage + 1; }
    int pageCount() const { return wordlist::kItemCount / m_window.itemsPerPage; }
    std::string levelLabel() const;  // "Niveau 14D 1"
    std::string caption() const { return editor::caption(m_code); }
    std::string fileName() const { return catalogue::wordListFile(m_code).value_or(std::string()); }

    // The instruction as the teacher last left it, and the items of the
    // current page as stored: what the page shows.
    const std::string& instruction() const { return m_file.instruction; }
    std::vector<Item> rows() const;
    const WordListFile& content() const { return m_file; }

    // "Suivants": the refusal to show, or nullopt when the page was stored
    // and the next one is current. Does nothing on the last page.
    std::optional<std::string> next(const Typed& typed);

    // "&Enregistrer", first step: refusals, then warnings about items that
    // would make the level unplayable or wrong.
    SaveCheck checkSave(const Typed& typed) const;

    // "&Enregistrer", second step: stores the page and rewrites the whole file
    // in `folder`. Ok makes the state Saved; on any failure the old file is
    // left whole and the state stays LastPage. A refused page writes nothing
    // (NotEncodable).
    textfile::Status save(const Typed& typed, const std::filesystem::path& folder);

    // True when the boxes as typed, with the pages already stored, hold
    // something the file does not (after a save: something typed since).
    bool changed(const Typed& typed) const;

private:
    std::optional<std::string> refusal(const Typed& typed, bool saving) const;
    WordListFile withTyped(const Typed& typed) const;
    std::vector<std::string> warnings(const WordListFile& file) const;

    std::string m_code;
    EditorWindow m_window;
    WordListFile m_file;   // as edited
    WordListFile m_saved;  // as read, or as last written
    int m_offset = 0;
    State m_state = State::Editing;
};

}  // namespace motavia::editor
