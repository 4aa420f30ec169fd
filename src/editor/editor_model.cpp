/*
 * Holds the edits of a level's word list page by page until they are written, and words the French
 * messages that go with them. The level code comes from readLevelCode(), levelRefusal() says why
 * it cannot be used, and editorWindowOf() gives the record shape and page size for an EditorModel.
 * The model keeps a working copy, m_file, and the last list read or written, m_saved; next() takes
 * a typed page into m_file and moves the offset, and save() writes the whole list once the last
 * page is reached. Both turn a page down through refusal(), while the warnings of checkSave() do
 * not block.
 */
#include "editor/editor_model.h"

#include <algorithm>
#include <array>

#include "catalogue/name_rules.h"
#include "catalogue/status_text.h"
#include "exercise/level_rules.h"
#include "platform/text_codec.h"

namespace motavia::editor {

using catalogue::RecordShape;

namespace {

// Warnings listed in one message; the rest are counted.
constexpr std::size_t kWarningsShown = 8;
// A code that is no level is quoted in a message up to this many characters.
constexpr std::size_t kQuotedCodeLength = 30;

std::string inQuotes(std::string_view text) { return "«\u202F" + names::forMessage(text) + "\u202F»"; }

// What in `text` the file cannot hold, in words ("un retour à la ligne", "le
// caractère « ☺ »"); nullopt when every character can be written on one line.
std::optional<std::string> unstorable(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::optional<char32_t> cp = codec::nextCodePoint(text, pos);
        if (!cp) return "un caractère illisible";
        // A line feed inside a box would be read back as the end of a line and shift every later
        // field of the file by one.
        if (*cp == U'\r' || *cp == U'\n') return "un retour à la ligne";
        if (!codec::toCp1252(*cp)) {
            std::string shown;
            codec::appendUtf8(shown, *cp);
            return "le caractère " + inQuotes(shown);
        }
    }
    return std::nullopt;
}

// "« a », « b » ou « c »"
std::string choices(std::span<const std::string_view> texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += i + 1 == texts.size() ? " ou " : ", ";
        out += inQuotes(texts[i]);
    }
    return out;
}

// The comparison is exact: a label with another case or a trailing blank does not count as read.
bool reads(exercise::CategoryRule rule, std::string_view text) {
    const auto read = exercise::categoriesRead(rule);
    return std::find(read.begin(), read.end(), text) != read.end();
}

}  // namespace

// --- The three editor windows ----------------------------------------------

std::optional<EditorWindow> editorWindowOf(std::string_view visibleCode) {
    const auto shape = catalogue::recordShape(visibleCode);
    if (!shape) return std::nullopt;
    // Shape B is settled first, so the level number only splits the shape A levels: 14 still gets
    // pages of 10, 15 gets pages of 5. Both sizes divide the 50 items, so the last page is a full
    // one.
    if (*shape == RecordShape::B) return EditorWindow{"frmChange21", RecordShape::B, 5};
    if (catalogue::levelNumber(visibleCode) <= 14) return EditorWindow{"frmChange11", RecordShape::A, 10};
    return EditorWindow{"frmChange20", RecordShape::A, 5};
}

// --- The boxes of an item ----------------------------------------------------

std::string_view boxName(Field field) {
    switch (field) {
        case Field::Category: return "Genre";
        case Field::TargetLabel: return "Nombre";
        case Field::Phrase: return "lblDép";
        case Field::Template: return "lblFin";
        case Field::Expected: return "lblRépJ";
    }
    return {};
}

std::string_view fieldTitle(Field field, RecordShape shape) {
    switch (field) {
        case Field::Category: return shape == RecordShape::A ? "catégorie" : "classe de départ";
        case Field::TargetLabel: return "classe à écrire";
        case Field::Phrase: return shape == RecordShape::A ? "GN de départ" : "phrase de départ";
        case Field::Template: return "réponse à compléter";
        case Field::Expected: return "réponse attendue";
    }
    return {};
}

// --- The level code ----------------------------------------------------------

LevelCode readLevelCode(const std::filesystem::path& folder) {
    LevelCode level;
    const textfile::Lines lines = textfile::readLines(textfile::inFolder(folder, kLevelFile));
    level.status = lines.status;
    // The first line is taken as it stands, blanks included. An empty file or an empty first line
    // leaves the level unnamed with status Ok, which levelRefusal() tells apart from a file that
    // could not be read.
    if (lines.status == textfile::Status::Ok && !lines.lines.empty() && !lines.lines.front().empty()) {
        level.code = lines.lines.front();
        level.named = true;
    }
    return level;
}

std::optional<std::string> levelRefusal(const LevelCode& level) {
    const std::string end = " Choisissez le niveau à modifier dans la fenêtre du choix du niveau.";
    // Has to come before the check of named, which is false for an unreadable file too and would
    // report it as missing or empty.
    if (textfile::unreadable(level.status))
        return "Le fichier " + std::string(kLevelFile) +
               ", qui désigne le niveau à modifier, n'a pas pu être lu\u202F: " +
               textfile::failureCause(level.status) + end;
    if (!level.named)
        return "Aucun niveau n'est choisi\u202F: le fichier " + std::string(kLevelFile) +
               " est introuvable ou vide." + end;
    if (catalogue::isVisibleCode(level.code)) return std::nullopt;
    std::string shown = level.code;
    if (codec::charCount(shown) > kQuotedCodeLength) {
        std::size_t cut = 0;
        // Steps over whole characters, so that the cut does not fall inside a multi-byte one; the
        // count above makes sure there are 30 to step over.
        for (std::size_t n = 0; n < kQuotedCodeLength; ++n) codec::nextCodePoint(shown, cut);
        shown = shown.substr(0, cut) + "…";
    }
    return "Le fichier " + std::string(kLevelFile) + " ne désigne aucun niveau (il contient " +
           inQuotes(shown) + ")\u202F: aucune liste de mots n'est ouverte." + end;
}

// --- Caption -----------------------------------------------------------------

std::string erasedText(std::string_view code) {
    // The number is the run of digits the code starts with (none gives 0);
    // level codes have one or two.
    constexpr std::size_t kMostDigits = 9;
    // Nine digits at most keep the sum below within a 32-bit long: 999999999 + 20 = 1000000019.
    long number = 0;
    for (std::size_t i = 0; i < code.size() && i < kMostDigits && code[i] >= '0' && code[i] <= '9'; ++i)
        number = number * 10 + (code[i] - '0');
    std::string text = " " + std::to_string(number + 20);
    if (!code.empty()) {
        const std::size_t lastStart = codec::previousCharStart(code, code.size());
        std::size_t pos = lastStart;
        const std::optional<char32_t> last = codec::nextCodePoint(code, pos);
        // 'A' is 65, so a final digit is not repeated: "12" gives " 32" and "12A" gives " 32A".
        // The character is copied with all its bytes.
        if (last && *last > 64) text += code.substr(lastStart);
    }
    return text;
}

std::string caption(std::string_view code) {
    // erasedText() brings its own leading blank, hence none after "ou". For a code without a title
    // the caption ends at the blanks.
    return "Visualiser les mots du niveau " + std::string(code) + " ou" + erasedText(code) + "     " +
           catalogue::title(code, catalogue::TitleUse::WordListEditor).value_or("");
}

// --- The file ----------------------------------------------------------------

WordListFileRead readWordListFile(std::string_view code, const std::filesystem::path& folder) {
    // Only the status and the file are handed on, not the count of complete records: a list cut
    // short shows up as empty fields.
    wordlist::Read read = wordlist::read(code, folder);
    return {read.status, std::move(read.parsed.file)};
}

// --- The editor ----------------------------------------------------------------

EditorModel::EditorModel(std::string code, EditorWindow window, WordListFile file)
    : m_code(std::move(code)), m_window(window), m_file(std::move(file)) {
    // rows() and withTyped() index the items without a check, so there must be 50 of them. The
    // resize comes before the copy to m_saved; otherwise a list padded here would count as changed
    // from the start.
    m_file.items.resize(wordlist::kItemCount);
    m_saved = m_file;
}

std::string EditorModel::levelLabel() const { return "Niveau " + m_code + " " + std::to_string(page()); }

std::vector<Item> EditorModel::rows() const {
    // Relies on m_offset not passing the start of the last page, which next() ensures by leaving
    // the Editing state there.
    const auto first = m_file.items.begin() + m_offset;
    return {first, first + m_window.itemsPerPage};
}

// Builds the list as it would be with this page typed in, leaving m_file alone so that checks and
// comparisons commit nothing. Only the fields of the window's shape are replaced: for shape A the
// target label, like the separator, stays as read.
WordListFile EditorModel::withTyped(const Typed& typed) const {
    WordListFile file = m_file;
    file.instruction = typed.instruction;
    for (int r = 0; r < m_window.itemsPerPage; ++r) {
        const auto row = static_cast<std::size_t>(r);
        Item& item = file.items[static_cast<std::size_t>(m_offset + r)];
        // A row missing from typed becomes empty fields rather than keeping the old ones.
        for (const Field field : fieldsOf(m_window.shape))
            fieldOf(item, field) = row < typed.rows.size() ? fieldOf(typed.rows[row], field) : std::string();
    }
    return file;
}

// Works in two passes: first that every field of the page is filled, then that the file can store
// the instruction and each field. The first problem found is the one reported; an empty
// instruction is accepted.
std::optional<std::string> EditorModel::refusal(const Typed& typed, bool saving) const {
    const std::string before = saving ? "avant d'enregistrer." : "avant de passer aux suivants.";
    const auto fields = fieldsOf(m_window.shape);
    for (int r = 0; r < m_window.itemsPerPage; ++r) {
        const auto row = static_cast<std::size_t>(r);
        const bool empty = row >= typed.rows.size() ||
                           std::any_of(fields.begin(), fields.end(),
                                       [&](Field f) { return fieldOf(typed.rows[row], f).empty(); });
        if (empty) return "Au moins une case est vide\u202F! Veuillez compléter " + before;
    }
    const std::string fileName = this->fileName();
    const auto refused = [&](const std::string& where, const std::string& what) {
        return where + " contient " + what + ", que le fichier " + fileName +
               " ne peut pas enregistrer. Veuillez corriger cette case " + before;
    };
    if (const auto what = unstorable(typed.instruction)) return refused("La consigne", *what);
    for (int r = 0; r < m_window.itemsPerPage; ++r) {
        for (const Field field : fields) {
            // typed.rows needs no bounds check here, since the first loop has already returned for
            // a missing row. With an offset of 10, r = 2 is named question 13.
            if (const auto what = unstorable(fieldOf(typed.rows[static_cast<std::size_t>(r)], field)))
                return refused("La case " + inQuotes(fieldTitle(field, m_window.shape)) + " de la question " +
                                   std::to_string(m_offset + r + 1),
                               *what);
        }
    }
    return std::nullopt;
}

// Looks at all the items, not just the page on screen, so problems on earlier pages are listed
// again. One question can add up to three entries: two labels and the completion. A code without
// level settings gives no warnings.
std::vector<std::string> EditorModel::warnings(const WordListFile& file) const {
    std::vector<std::string> found;
    const exercise::LevelSettings* level = exercise::findLevel(m_code);
    if (!level) return found;
    const auto categories = exercise::categoriesRead(level->category);
    for (std::size_t i = 0; i < file.items.size(); ++i) {
        const Item& item = file.items[i];
        const std::string question = "question " + std::to_string(i + 1) + "\u202F: ";
        std::vector<Field> labels{Field::Category};
        // Only this rule has the target label checked, against the same categories as the starting
        // label.
        if (level->category == exercise::CategoryRule::FromRecord) labels.push_back(Field::TargetLabel);
        for (const Field field : labels) {
            if (!reads(level->category, fieldOf(item, field)))
                found.push_back(question + "la " + std::string(fieldTitle(field, m_window.shape)) + " " +
                                inQuotes(fieldOf(item, field)) +
                                " n'est pas une de celles que ce niveau lit (" + choices(categories) + ")");
        }
        if (!exercise::completion(level->dots, item.answerTemplate, item.expected))
            found.push_back(question + "la réponse à compléter " + inQuotes(item.answerTemplate) +
                            " ne mène pas à la réponse attendue " + inQuotes(item.expected));
    }
    return found;
}

std::optional<std::string> EditorModel::next(const Typed& typed) {
    if (m_state != State::Editing) return std::nullopt;
    // A refused page leaves both m_file and the offset as they were, so the same page can be
    // corrected and sent again.
    if (auto refused = refusal(typed, false)) return refused;
    m_file = withTyped(typed);
    m_offset += m_window.itemsPerPage;
    // Reaching the last page ends the use of next(): from here save() takes in what is typed.
    if (page() == pageCount()) m_state = State::LastPage;
    return std::nullopt;
}

SaveCheck EditorModel::checkSave(const Typed& typed) const {
    SaveCheck check;
    check.refusal = refusal(typed, true);
    if (check.refusal) return check;
    // The page on screen is not in m_file yet, so the warnings are worked out on a copy that
    // includes it.
    const std::vector<std::string> found = warnings(withTyped(typed));
    if (found.empty()) return check;
    std::string text = "Ces questions rendraient le niveau " + m_code + " injouable ou faux\u202F:";
    // With 11 warnings, 8 are listed and the line after them counts the other 3.
    for (std::size_t i = 0; i < found.size() && i < kWarningsShown; ++i) text += "\n- " + found[i];
    if (found.size() > kWarningsShown)
        text += "\n- et " + std::to_string(found.size() - kWarningsShown) + " autre(s) remarque(s).";
    check.warning = text + "\nEnregistrer quand même\u202F?";
    return check;
}

textfile::Status EditorModel::save(const Typed& typed, const std::filesystem::path& folder) {
    // The earlier pages must have gone through next() first. After a successful save the state is
    // Saved, so a second call ends here too.
    if (m_state != State::LastPage) return textfile::Status::WriteError;
    // An empty box gives this status as well, because refusal() covers both cases; checkSave()
    // supplies the wording.
    if (refusal(typed, true)) return textfile::Status::NotEncodable;
    m_file = withTyped(typed);
    const textfile::Status status = wordlist::write(m_code, m_file, folder);
    // On failure the state stays LastPage and m_saved is untouched, so save() can be called again
    // and changed() still compares with the last list read or written.
    if (status != textfile::Status::Ok) return status;
    m_saved = m_file;
    m_state = State::Saved;
    return status;
}

// The whole list is compared, so edits taken in by next() on earlier pages count, while text
// changed and then put back does not.
bool EditorModel::changed(const Typed& typed) const { return withTyped(typed) != m_saved; }

}  // namespace motavia::editor
