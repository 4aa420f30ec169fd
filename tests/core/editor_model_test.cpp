/*
 * Drives the word-list editor's model as a window would, without opening one, and checks the file
 * it writes byte by byte. A model is opened from a level's file or from nothing, shows the fifty
 * items page by page, stores a page when next accepts it, and writes the whole file only from the
 * last page. The helpers build the same file format independently of the editor, so its output can
 * be compared with theirs. The tests also cover the choice of window and page size, the caption,
 * the level code read from NIVEAU.txt, refusals, warnings and the detection of unsaved changes.
 */
#include "editor/editor_model.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "full_disk.h"
#include "temp_folder.h"

namespace motavia::editor {
namespace {

using catalogue::RecordShape;
using motavia::testing::bytesOf;
using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using Lines = std::vector<std::string>;

// The lines in Windows-1252, each ended by CR LF.
std::string crlf(const Lines& lines) {
    // The tests write their text in UTF-8 while the files hold Windows-1252, so expected bytes
    // have to pass through here. The conversion result is used unchecked: lines given to this
    // helper must contain only characters that Windows-1252 has.
    std::string bytes;
    for (const std::string& line : lines) bytes += *textfile::utf8ToCp1252(line) + "\r\n";
    return bytes;
}

// A playable item of level 14D (gender, the dots removed, caret at the end).
Item jobItem(int n) {
    // The number makes each item different, so a row shown on the wrong page or saved in the wrong
    // place is noticed.
    const std::string k = " " + std::to_string(n);
    // The second value, the target label, stays empty because shape A has no line for it in the
    // file.
    return {"masculin", "", "un boulanger" + k, "une .....", "une boulangère" + k};
}

// A playable item of level 19E (labels from the record, "..... " gaps).
Item sentenceItem(int n) {
    // Here the number stands inside the sentences, in the given part of the template as well, so
    // the gaps still lead to the expected answer.
    const std::string k = std::to_string(n);
    return {"masc sing", "fém plur", "Le chat " + k + " est noir.", "Les ..... " + k + " sont ..... .",
            "Les chattes " + k + " sont noires."};
}

// A file's lines: the instruction, then each item after its separator.
Lines listLines(const std::string& instruction, const std::vector<Item>& items, RecordShape shape,
                const std::vector<std::string>& separators) {
    // A shape A record takes 5 lines, its separator and four fields, so a full file has 1 + 50 x 5
    // = 251 lines. Shape B adds the target label: 1 + 50 x 6 = 301.
    Lines lines{instruction};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Separators are used in turn and start over when they run out; a single one serves all
        // records. The list must not be empty, since its size is the divisor.
        lines.push_back(separators[i % separators.size()]);
        for (const Field field : fieldsOf(shape)) lines.push_back(fieldOf(items[i], field));
    }
    return lines;
}

// Item numbers start at 1 and vector positions at 0: items[40] is the one made with 41, the first
// question of the last page when a page holds ten.
std::vector<Item> items(Item (*make)(int)) {
    std::vector<Item> all;
    for (int n = 1; n <= 50; ++n) all.push_back(make(n));
    return all;
}

// The code must be one that has a window, because the optional is dereferenced unchecked. A
// missing file is fine and gives a model with empty boxes; only a file that cannot be read fails
// the expectation.
EditorModel open(const std::string& code, const std::filesystem::path& folder) {
    const EditorWindow window = *editorWindowOf(code);
    WordListFileRead read = readWordListFile(code, folder);
    EXPECT_NE(read.status, textfile::Status::ReadError);
    return EditorModel(code, window, std::move(read.file));
}

// What the boxes show, as the window would hand them back untouched.
Typed shown(const EditorModel& m) { return {m.instruction(), m.rows()}; }

// Leaves every page before the last unchanged.
void walkToLastPage(EditorModel& m) {
    while (m.state() == State::Editing) ASSERT_EQ(m.next(shown(m)), std::nullopt) << m.levelLabel();
}

using motavia::testing::FullDisk;

// --- Windows, caption, level code ----------------------------------------------

TEST(EditorWindows, EachLevelHasItsWindowShapeAndPageSize) {
    const struct {
        const char* code;
        std::optional<EditorWindow> window;
    } cases[] = {
        {"1", EditorWindow{"frmChange11", RecordShape::A, 10}},
        {"11", EditorWindow{"frmChange11", RecordShape::A, 10}},
        {"14D", EditorWindow{"frmChange11", RecordShape::A, 10}},
        {"15A", EditorWindow{"frmChange20", RecordShape::A, 5}},
        {"18J", EditorWindow{"frmChange20", RecordShape::A, 5}},
        {"20D", EditorWindow{"frmChange20", RecordShape::A, 5}},
        {"19E", EditorWindow{"frmChange21", RecordShape::B, 5}},
        {"20E", EditorWindow{"frmChange21", RecordShape::B, 5}},
        {"38C", std::nullopt},  // an erased code is handed over as its visible code
        {"0", std::nullopt},
        {"", std::nullopt},
        {"14d", std::nullopt},
        {"../Fichier3", std::nullopt},
    };
    // Compares whole optionals, so a row with nullopt demands that no window is found at all.
    // "14d" shows that the letter's case counts.
    for (const auto& c : cases) EXPECT_EQ(editorWindowOf(c.code), c.window) << c.code;
    // Goes beyond the table: a level added to the catalogue must also have a window, and one whose
    // shape agrees with the way its file is read.
    for (const catalogue::Level& level : catalogue::levels()) {
        const auto window = editorWindowOf(level.visible);
        ASSERT_TRUE(window) << level.visible;
        EXPECT_EQ(window->shape, level.recordShape) << level.visible;
        // Pages have to be full, as the model has no shorter last page: 50 items make 5 pages of
        // ten or 10 pages of five.
        EXPECT_EQ(wordlist::kItemCount % window->itemsPerPage, 0);
    }
}

// The erased code is the visible number plus 20 with its letter kept, after a leading blank: "12A"
// gives " 32A". An empty code counts as 0 and gives " 20".
TEST(EditorCaption, ErasedTextAndTitle) {
    const struct {
        const char* code;
        const char* erased;
    } cases[] = {{"3", " 23"}, {"12A", " 32A"}, {"1", " 21"},  {"2", " 22"},
                 {"0", " 20"}, {"20E", " 40E"}, {"10", " 30"}, {"", " 20"}};
    for (const auto& c : cases) EXPECT_EQ(erasedText(c.code), c.erased) << c.code;

    EXPECT_EQ(caption("12A"),
              "Visualiser les mots du niveau 12A ou 32A     Ecrire les noms d'animaux domestiques "
              "au masculin ou au féminin");
    EXPECT_EQ(caption("13"),
              "Visualiser les mots du niveau 13 ou 33     Ecrire les noms de membres de la famille "
              "au masculin ou au féminin");
    // Level 0 has no title, so the caption ends with the blanks that would have come before it.
    EXPECT_EQ(caption("0"), "Visualiser les mots du niveau 0 ou 20     ");
}

// Only the first line of NIVEAU.txt counts, with or without a line end, and it is taken as it
// stands: "3 " keeps its blank and is refused. A missing or empty file reads as "0".
TEST(EditorLevelCode, OnlyAVisibleCodeOpensAFile) {
    const struct {
        const char* bytes;  // nullptr: no NIVEAU.txt
        const char* code;
        bool opens;
        // Tells apart cases that share a code: a missing file and a file holding "0" both read as
        // "0", but only the second message quotes the contents.
        const char* said;
    } cases[] = {
        {"14D\r\n", "14D", true, ""},
        {"19E\r\nrest\r\n", "19E", true, ""},
        {"18C", "18C", true, ""},
        {nullptr, "0", false, "introuvable ou vide"},
        {"", "0", false, "introuvable ou vide"},
        {"38C\r\n", "38C", false, "(il contient «\u202F38C\u202F»)"},
        {"../CLASSES\r\n", "../CLASSES", false, "(il contient «\u202F../CLASSES\u202F»)"},
        {"3 \r\n", "3 ", false, "(il contient «\u202F3 \u202F»)"},
        {"0\r\n", "0", false, "(il contient «\u202F0\u202F»)"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        if (c.bytes) putBytes(folder / "NIVEAU.txt", c.bytes);
        const LevelCode level = readLevelCode(folder.path());
        EXPECT_EQ(level.code, c.code) << c.code;
        const auto refusal = levelRefusal(level);
        EXPECT_EQ(!refusal.has_value(), c.opens) << c.code;
        if (refusal) {
            // The quoted code lets the teacher see what the file holds, and the sentence checked
            // next says what to do about it.
            EXPECT_NE(refusal->find(c.said), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("Choisissez le niveau"), std::string::npos) << *refusal;
        }
    }
    // Something that cannot be read stands at the name.
    TempFolder folder;
    // A folder in the file's place is a read failure and has a message of its own, different from
    // the one for a missing file.
    std::filesystem::create_directory(folder / "NIVEAU.txt");
    const auto refusal = levelRefusal(readLevelCode(folder.path()));
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("n'a pas pu être lu"), std::string::npos) << *refusal;
}

// --- Pages ---------------------------------------------------------------------

TEST(EditorPages, FiveOrTenPagesAndTheButtonsState) {
    const struct {
        const char* code;
        std::vector<std::string> labels;
    } cases[] = {
        {"14D", {"Niveau 14D 1", "Niveau 14D 2", "Niveau 14D 3", "Niveau 14D 4", "Niveau 14D 5"}},
        {"15A",
         {"Niveau 15A 1", "Niveau 15A 2", "Niveau 15A 3", "Niveau 15A 4", "Niveau 15A 5", "Niveau 15A 6",
          "Niveau 15A 7", "Niveau 15A 8", "Niveau 15A 9", "Niveau 15A 10"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const EditorWindow window = *editorWindowOf(c.code);
        // The same items serve both levels because 14D and 15A share shape A; only the page size
        // differs.
        std::vector<Item> all = items(jobItem);
        putBytes(folder / *catalogue::wordListFile(c.code),
                 crlf(listLines("Consigne.", all, window.shape, {""})));
        EditorModel m = open(c.code, folder.path());
        ASSERT_EQ(static_cast<std::size_t>(m.pageCount()), c.labels.size());
        for (std::size_t p = 0; p < c.labels.size(); ++p) {
            EXPECT_EQ(m.levelLabel(), c.labels[p]);
            // Position of the page's first item in the file. For 15A the third page has p = 2 and
            // starts at 2 x 5 = 10, which is question 11.
            EXPECT_EQ(m.pageOffset(), static_cast<int>(p) * window.itemsPerPage);
            // The last page is entered in state LastPage directly, by the next call made on the
            // page before it.
            EXPECT_EQ(m.state(), p + 1 < c.labels.size() ? State::Editing : State::LastPage) << c.labels[p];
            // The rows show the items of the page.
            ASSERT_EQ(m.rows().size(), static_cast<std::size_t>(window.itemsPerPage));
            EXPECT_EQ(m.rows().front(), all[static_cast<std::size_t>(m.pageOffset())]);
            // On the last turn of the loop this call is made on the last page, where it is
            // accepted but moves nowhere.
            EXPECT_EQ(m.next(shown(m)), std::nullopt);
        }
        // "Suivants" does nothing more on the last page.
        EXPECT_EQ(m.state(), State::LastPage);
        EXPECT_EQ(m.levelLabel(), c.labels.back());
    }
}

TEST(EditorPages, AnEmptyBoxIsRefusedBlanksAreNot) {
    TempFolder folder;
    EditorModel m = open("14D", folder.path());  // no file: every box empty
    Typed typed{"Écris le nom.", {}};
    for (int n = 1; n <= 10; ++n) typed.rows.push_back(jobItem(n));
    // One empty box out of forty is enough to keep the page from being left.
    typed.rows[7].expected.clear();
    EXPECT_EQ(m.next(typed),
              "Au moins une case est vide\u202F! Veuillez compléter avant de passer aux suivants.");
    EXPECT_EQ(m.levelLabel(), "Niveau 14D 1");
    // A refused page is not stored in part: the first row was complete and is still absent from
    // the model.
    EXPECT_EQ(m.rows()[0], Item{});  // nothing stored
    EXPECT_EQ(m.instruction(), "");

    typed.rows[7].expected = "   ";  // blanks are text
    typed.rows[2].category = " ";
    // The items' target label is empty too, yet the page passes: only the fields that the level's
    // shape has are required.
    EXPECT_EQ(m.next(typed), std::nullopt);
    EXPECT_EQ(m.levelLabel(), "Niveau 14D 2");
    EXPECT_EQ(m.content().items[7].expected, "   ");
    EXPECT_EQ(m.content().items[2].category, " ");
    // The instruction typed on page 1 is shown again here, so it is the empty rows that cause this
    // refusal.
    EXPECT_EQ(m.next(shown(m)),  // page 2 of a missing file is empty
              "Au moins une case est vide\u202F! Veuillez compléter avant de passer aux suivants.");
}

TEST(EditorPages, TheInstructionTypedOnThePageIsKeptAndSaved) {
    TempFolder folder;
    putBytes(folder / "Fichier14D.txt",
             crlf(listLines("Ancienne consigne.", items(jobItem), RecordShape::A, {""})));
    EditorModel m = open("14D", folder.path());
    Typed typed = shown(m);
    // There is one instruction for the whole file, shown on each page. What is typed on one page
    // must therefore come back on the next, or walking on would overwrite it with the old text.
    typed.instruction = "Nouvelle consigne, tapée à la page 1.";
    ASSERT_EQ(m.next(typed), std::nullopt);
    EXPECT_EQ(m.instruction(), "Nouvelle consigne, tapée à la page 1.");  // shown again on page 2
    walkToLastPage(m);
    ASSERT_EQ(m.save(shown(m), folder.path()), textfile::Status::Ok);
    EXPECT_EQ(textfile::readLines(folder / "Fichier14D.txt").lines.front(),
              "Nouvelle consigne, tapée à la page 1.");
}

// --- Saving ---------------------------------------------------------------------

// Saved without a change: the same lines, but every separator becomes the
// 50th one, lines after the 50th record go and the last line gets its end.
TEST(EditorSave, UnchangedFileKeepsItsLinesWithTheLastSeparator) {
    TempFolder folder;
    const std::vector<Item> all = items(jobItem);
    Lines stored = listLines("Écris le nom de métier au féminin.", all, RecordShape::A, {"", "*", "-"});
    // Index 1 + 49 x 5 = 246, and the 50th record takes separator 49 % 3 = 1 of the three, the
    // star. Checked here because the rest of the test rests on it.
    ASSERT_EQ(stored[246], "*");  // the 50th record's separator
    stored.insert(stored.end(), {"ligne en trop", "encore une"});
    std::string bytes = crlf(stored);
    // Takes off the final CR and LF, one byte each.
    bytes.resize(bytes.size() - 2);  // no end after the last line
    putBytes(folder / "Fichier14D.txt", bytes);

    EditorModel m = open("14D", folder.path());
    EXPECT_EQ(m.content().separator, "*");
    walkToLastPage(m);
    const SaveCheck check = m.checkSave(shown(m));
    EXPECT_FALSE(check.refusal);
    // The warning is dereferenced only when the expectation fails, that is, when there is one to
    // print.
    EXPECT_FALSE(check.warning) << *check.warning;
    ASSERT_EQ(m.save(shown(m), folder.path()), textfile::Status::Ok);
    EXPECT_EQ(m.state(), State::Saved);
    EXPECT_EQ(bytesOf(folder / "Fichier14D.txt"),
              crlf(listLines("Écris le nom de métier au féminin.", all, RecordShape::A, {"*"})));
    // 1 + 50 x 5: the two extra lines are gone.
    EXPECT_EQ(textfile::readLines(folder / "Fichier14D.txt").lines.size(), 251u);
    // "&Enregistrer" is done: nothing more is written.
    EXPECT_EQ(m.save(shown(m), folder.path()), textfile::Status::WriteError);
}

TEST(EditorSave, MissingFileIsCreatedWhole) {
    TempFolder folder;
    EditorModel m = open("19E", folder.path());
    // A missing file gives the same content as a default WordListFile, so the pages start empty
    // without a special case.
    EXPECT_EQ(m.content(), WordListFile{});
    for (int page = 0; page < m.pageCount(); ++page) {
        Typed typed{"Écris la phrase.", {}};
        // Numbers items across pages: on the tenth page the offset is 45 and the rows become items
        // 46 to 50.
        for (int r = 1; r <= 5; ++r) typed.rows.push_back(sentenceItem(m.pageOffset() + r));
        if (m.state() == State::Editing) {
            // Pages one to nine go through next and the tenth through save, which stores that page
            // itself before writing.
            ASSERT_EQ(m.next(typed), std::nullopt);
        } else {
            EXPECT_EQ(m.checkSave(typed).warning, std::nullopt);
            ASSERT_EQ(m.save(typed, folder.path()), textfile::Status::Ok);
        }
    }
    // With no earlier file there is no separator to carry over, so an empty line stands before
    // each record.
    const std::string expected =
        crlf(listLines("Écris la phrase.", items(sentenceItem), RecordShape::B, {""}));
    EXPECT_EQ(bytesOf(folder / "Fichier19E.txt"), expected);
    EXPECT_EQ(textfile::splitLines(expected).size(), 301u);
    // Reads the file back as well, which shows that reading and writing agree on the order of the
    // fields.
    EXPECT_EQ(readWordListFile("19E", folder.path()).file.items, items(sentenceItem));
}

// A line break or a character Windows-1252 has not would break the file: the
// page is not left, nothing is written, and the message names the place.
TEST(EditorSave, TextTheFileCannotHoldIsRefused) {
    const struct {
        int row;  // -1: the instruction
        // Not used when the row is -1; those cases still have to give a value because the table is
        // filled by position.
        Field field;
        // The last text ends in a byte that begins a UTF-8 character and nothing follows it. It
        // cannot be quoted in the message, which therefore speaks of an unreadable character.
        const char* text;
        const char* what;
    } cases[] = {
        {-1, Field::Category, "Écris\nle nom.", "un retour à la ligne"},
        {-1, Field::Category, "Écris\r\nle nom.", "un retour à la ligne"},
        {3, Field::Expected, "une boulangère\n", "un retour à la ligne"},
        {0, Field::Phrase, "un ☺", "le caractère «\u202F☺\u202F»"},
        {9, Field::Category, "mascul\xC3", "un caractère illisible"},
    };
    // Runs the table twice: on page 1, where next refuses, and on the last page, where checkSave
    // does. The two messages differ only in their ending and in the question number.
    for (const bool saving : {false, true}) {
        for (const auto& c : cases) {
            TempFolder folder;
            const std::string before = crlf(listLines("Consigne.", items(jobItem), RecordShape::A, {""}));
            putBytes(folder / "Fichier14D.txt", before);
            EditorModel m = open("14D", folder.path());
            if (saving) walkToLastPage(m);
            Typed typed = shown(m);
            std::string where = "La consigne";
            if (c.row < 0) {
                typed.instruction = c.text;
            } else {
                // fieldOf returns a reference into the row, so the assignment changes the typed
                // text itself.
                fieldOf(typed.rows[static_cast<std::size_t>(c.row)], c.field) = c.text;
                where = "La case «\u202F" + std::string(fieldTitle(c.field, RecordShape::A)) +
                        "\u202F» de la question " + std::to_string(m.pageOffset() + c.row + 1);
            }
            const std::optional<std::string> refusal = saving ? m.checkSave(typed).refusal : m.next(typed);
            ASSERT_TRUE(refusal) << c.text;
            EXPECT_EQ(*refusal,
                      where + " contient " + c.what +
                          ", que le fichier Fichier14D.txt ne peut pas enregistrer. Veuillez corriger "
                          "cette case " +
                          (saving ? "avant d'enregistrer." : "avant de passer aux suivants."));
            if (saving) {
                // save makes the check itself and does not count on the caller having asked
                // checkSave first. A refused save leaves the state at LastPage, so the text can be
                // corrected and saved.
                EXPECT_EQ(m.save(typed, folder.path()), textfile::Status::NotEncodable);
                EXPECT_EQ(m.state(), State::LastPage);
            } else {
                EXPECT_EQ(m.levelLabel(), "Niveau 14D 1");
            }
            // The old file must be intact to the byte, not merely still there.
            EXPECT_EQ(bytesOf(folder / "Fichier14D.txt"), before);
        }
    }
}

TEST(EditorSave, RefusalsOnTheLastPageNameTheQuestionOfTheFile) {
    TempFolder folder;
    EditorModel m = open("20E", folder.path());
    // Nine turns for ten pages: the last page has to stay open for the checks below.
    for (int page = 1; page < m.pageCount(); ++page) {
        Typed typed{"Consigne.", {}};
        for (int r = 1; r <= 5; ++r) typed.rows.push_back(sentenceItem(m.pageOffset() + r));
        ASSERT_EQ(m.next(typed), std::nullopt);
    }
    Typed typed{"Consigne.", {}};
    for (int r = 1; r <= 5; ++r) typed.rows.push_back(sentenceItem(45 + r));
    // The tab comes before the arrow, yet the arrow is the character named: Windows-1252 has a tab
    // and no arrow. Row index 1 on the page starting at 45 is question 47.
    typed.rows[1].targetLabel = "fém\tplur→";
    EXPECT_EQ(
        m.checkSave(typed).refusal.value_or("").rfind(
            "La case «\u202Fclasse à écrire\u202F» de la question 47 contient le caractère «\u202F→\u202F»",
            0),
        0u);
    // Now both faults are present. The empty box is reported first, although it is in question 50
    // and the arrow in question 47.
    typed.rows[4].phrase.clear();
    EXPECT_EQ(m.checkSave(typed).refusal,
              "Au moins une case est vide\u202F! Veuillez compléter avant d'enregistrer.");
    EXPECT_EQ(m.save(typed, folder.path()), textfile::Status::NotEncodable);
    // No file existed before, so a refused save must not leave one behind, not even an empty one.
    EXPECT_FALSE(textfile::exists(folder / "Fichier20E.txt"));
}

// Items that would make the level unplayable or wrong are told before the
// save; the teacher may still save them.
TEST(EditorSave, WarnsAboutItemsTheLevelCannotPlay) {
    TempFolder folder;
    std::vector<Item> all = items(jobItem);
    // The given part of a template has to match the answer: "la ....." cannot lead to "une
    // boulangère 3", whatever is written in the gap.
    all[2].answerTemplate = "la .....";   // the answer starts with "une"
    all[40].category = "Masculin";        // not a category 14D reads
    all[41].expected = "une boulangère";  // fine: the gap takes it all
    putBytes(folder / "Fichier14D.txt", crlf(listLines("Consigne.", all, RecordShape::A, {""})));
    EditorModel m = open("14D", folder.path());
    walkToLastPage(m);
    const SaveCheck check = m.checkSave(shown(m));
    // A warning is not a refusal: it is returned apart, and save does not look at it.
    EXPECT_FALSE(check.refusal);
    ASSERT_TRUE(check.warning);
    const std::string& text = *check.warning;
    EXPECT_EQ(text.rfind("Ces questions rendraient le niveau 14D injouable ou faux\u202F:\n", 0), 0u) << text;
    EXPECT_NE(text.find("- question 3\u202F: la réponse à compléter «\u202Fla .....\u202F» ne mène pas à la "
                        "réponse attendue «\u202F"
                        "une boulangère 3\u202F»"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("- question 41\u202F: la catégorie «\u202FMasculin\u202F» n'est pas une de celles "
                        "que ce niveau lit («\u202F"
                        "masculin\u202F» ou «\u202Fféminin\u202F»)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("question 42"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nEnregistrer quand même\u202F?"));
    // Overruled: saved as typed.
    ASSERT_EQ(m.save(shown(m), folder.path()), textfile::Status::Ok);
    // The doubtful items come back unchanged: nothing was corrected or left out on the way to the
    // file.
    EXPECT_EQ(readWordListFile("14D", folder.path()).file.items, all);

    // Levels that read labels from the record check both; long lists are cut.
    TempFolder other;
    std::vector<Item> sentences = items(sentenceItem);
    // Twelve items with a label the level does not know give twelve remarks. Eight are written out
    // and the line checked last counts the other 12 - 8 = 4.
    for (int i = 0; i < 12; ++i) sentences[static_cast<std::size_t>(i)].targetLabel = "fém pluriel";
    putBytes(other / "Fichier19E.txt", crlf(listLines("Consigne.", sentences, RecordShape::B, {""})));
    EditorModel s = open("19E", other.path());
    walkToLastPage(s);
    const auto warning = s.checkSave(shown(s)).warning.value_or("");
    EXPECT_NE(warning.find("- question 1\u202F: la classe à écrire «\u202Ffém pluriel\u202F» n'est pas une "
                           "de celles que ce niveau "
                           "lit («\u202Fmasc sing\u202F», «\u202Ffém sing\u202F», «\u202Fmasc plur\u202F» ou "
                           "«\u202Ffém plur\u202F»)"),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find("- et 4 autre(s) remarque(s)."), std::string::npos) << warning;
}

TEST(EditorSave, AFailedSaveKeepsTheOldFileAndMayBeTriedAgain) {
    TempFolder folder;
    const std::string before = crlf(listLines("Consigne.", items(jobItem), RecordShape::A, {""}));
    putBytes(folder / "Fichier14D.txt", before);
    EditorModel m = open("14D", folder.path());
    walkToLastPage(m);
    Typed typed = shown(m);
    typed.rows[0].phrase = "un pâtissier";
    {
        // The disk counts as full only while this object lives, so the block must end before the
        // second attempt.
        const FullDisk full;
        EXPECT_EQ(m.save(typed, folder.path()), textfile::Status::WriteError);
    }
    // After a failed write the model stays on the last page instead of going to Saved, otherwise
    // the second save below would be turned away.
    EXPECT_EQ(m.state(), State::LastPage);
    EXPECT_EQ(bytesOf(folder / "Fichier14D.txt"), before);
    // Counts the folder's entries instead of looking for a given name, so a leftover is found
    // whatever it is called.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u);  // no temporary left behind
    // The failed save must not make the typed text the new point of comparison, or closing the
    // editor would lose it without a question.
    EXPECT_TRUE(m.changed(typed));

    ASSERT_EQ(m.save(typed, folder.path()), textfile::Status::Ok);
    // The first row of the last page: 40 items come before it.
    EXPECT_EQ(readWordListFile("14D", folder.path()).file.items[40].phrase, "un pâtissier");
}

// What "&Annuler" asks about: a change typed on this page or stored from an
// earlier one; after a save, only what was typed since.
TEST(EditorSave, ChangedComparesWithTheFileAsReadOrLastSaved) {
    TempFolder folder;
    putBytes(folder / "Fichier14D.txt", crlf(listLines("Consigne.", items(jobItem), RecordShape::A, {""})));
    EditorModel m = open("14D", folder.path());
    EXPECT_FALSE(m.changed(shown(m)));
    Typed typed = shown(m);
    // A single added blank is a change, as it would alter the bytes of the file.
    typed.instruction += " ";
    EXPECT_TRUE(m.changed(typed));
    typed = shown(m);
    typed.rows[9].answerTemplate = "une ..... ";
    EXPECT_TRUE(m.changed(typed));
    ASSERT_EQ(m.next(typed), std::nullopt);
    // The boxes now show page 2 as it was read, so this can be true only because stored pages are
    // compared with the file too.
    EXPECT_TRUE(m.changed(shown(m)));  // stored on page 1, still not written
    walkToLastPage(m);
    ASSERT_EQ(m.save(shown(m), folder.path()), textfile::Status::Ok);
    // A successful save moves the point of comparison: the text just written now counts as
    // unchanged.
    EXPECT_FALSE(m.changed(shown(m)));
    typed = shown(m);
    typed.rows[0].category = "féminin";
    EXPECT_TRUE(m.changed(typed));

    // A missing file with nothing typed has no change to lose.
    TempFolder empty;
    // Declared const, which shows that asking for the contents and for changes alters nothing in
    // the model.
    const EditorModel fresh = open("3", empty.path());
    EXPECT_FALSE(fresh.changed(shown(fresh)));
}

TEST(EditorFile, ReadsWhatAShortFileHoldsAndLeavesTheRestEmpty) {
    Lines lines = listLines("Consigne.", items(jobItem), RecordShape::A, {"sep"});
    // 1 + 10 + 3 = 14 lines: the instruction, two whole records of five lines, then a separator, a
    // category and a phrase.
    lines.resize(1 + 5 * 2 + 3);  // two records, then a separator and two fields
    const WordListFile file = wordlist::parse(lines, RecordShape::A).file;
    EXPECT_EQ(file.items[1], jobItem(2));
    // The phrase is the second field read, not the target label, because shape A passes over that
    // member. The fields that were cut off stay empty.
    EXPECT_EQ(file.items[2], (Item{"masculin", "", "un boulanger 3", "", ""}));
    EXPECT_EQ(file.items[3], Item{});
    EXPECT_EQ(file.separator, "sep");
    // With no lines at all the result is the default file, with an empty instruction and
    // separator, instead of an error.
    EXPECT_EQ(wordlist::parse({}, RecordShape::B).file, WordListFile{});
}

}  // namespace
}  // namespace motavia::editor
