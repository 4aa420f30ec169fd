// The French typography of every text the core keeps for the screen: the
// level table's titles and captions, the lesson pages' captions, and the
// messages built by the core (refusals, failures, warnings), each made by
// the code that makes it for the windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/status_text.h"
#include "editor/editor_model.h"
#include "exercise/level_rules.h"
#include "exercise/word_list.h"
#include "french_typography.h"
#include "lessons/lesson_pages.h"
#include "results/complete_results.h"
#include "results/deletion.h"
#include "results/level_chooser.h"
#include "results/printouts.h"
#include "session/session_state.h"
#include "temp_folder.h"

namespace motavia {
namespace {

using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using motavia::testing::typographyFault;

// A text and where it comes from, for the failure message.
struct ShownText {
    // Printed in front of the fault, never checked itself. It need not be unique: both button
    // captions of a level carry the same one.
    std::string from;
    std::string text;
};
using ShownTexts = std::vector<ShownText>;

// An empty optional and an empty string are both dropped without a failure, so callers can pass
// the result of a refusal or warning function without first testing whether it said anything. The
// price is that a source gone silent goes unnoticed here, which is why the tests check the list
// itself before checking its texts.
void addShown(ShownTexts& all, std::string from, const std::optional<std::string>& text) {
    if (text && !text->empty()) all.push_back({std::move(from), *text});
}

// ADD_FAILURE does not stop the loop, so one run reports all faulty texts of the list. The fault
// comes back as an optional message: empty means the text is right.
void expectFrenchTypography(const ShownTexts& all) {
    for (const ShownText& t : all)
        if (const auto fault = typographyFault(t.text)) ADD_FAILURE() << t.from << ": " << *fault;
}

// The check itself finds the faults and lets the right texts through.
TEST(FrenchTypography, TheCheckFindsPlainSpacesAtTheSigns) {
    const struct {
        const char* text;
        // True means a fault is expected. Both U+202F and U+00A0 pass before a sign. The last two
        // rows mark a boundary: "a ? b" is a fault, while the same sign with plain spaces inside a
        // list of forbidden characters is not.
        bool fault;
    } cases[] = {
        {"Attention : x", true},
        {"Tu t'es trompé !", true},
        {"Voulez-vous le remplacer ?", true},
        {"seul ; le", true},
        {"« Autre élève", true},
        {"Autre élève »", true},
        {"Attention\u202F: x", false},
        {"Tu t'es trompé\u202F!", false},
        {"«\u202FAutre élève\u202F»", false},
        {"Bravo\u00A0!", false},
        {"Date \u202F:", false},  // the blank of a column, then the narrow space
        {"&?", false},
        {"a ? b", true},
        {"aucun des caractères / \\ : * ? \" < > | ni", false},  // signs named, not punctuation
    };
    // Just the presence of a fault is compared, not its wording. The text is streamed out because
    // the row could not be identified otherwise.
    for (const auto& c : cases) EXPECT_EQ(typographyFault(c.text).has_value(), c.fault) << c.text;
}

TEST(FrenchTypography, LevelTableTitlesAndCaptions) {
    ShownTexts all;
    // These are asked in addition to the call of title() without a use, so a title worded
    // differently for one window or printout is checked too. The list is written by hand: a new
    // TitleUse has to be added here to be covered.
    constexpr catalogue::TitleUse kUses[] = {
        catalogue::TitleUse::CompleteResultsWindow, catalogue::TitleUse::CompleteResultsPrintout,
        catalogue::TitleUse::ClassPrintout, catalogue::TitleUse::WordListEditor};
    for (const catalogue::Level& level : catalogue::levels()) {
        // Copied into a string so that it can be joined to the literals below and passed to
        // editor::caption.
        const std::string code(level.visible);
        addShown(all, "instruction of " + code, std::string(level.instruction));
        // A level can have two codes, each with its own titles. The erased one may be empty, and
        // is then skipped before any title is looked up for it.
        for (const std::string_view c : {level.visible, level.erased}) {
            if (c.empty()) continue;
            addShown(all, "title of " + std::string(c), catalogue::title(c));
            for (const catalogue::TitleUse use : kUses)
                addShown(all, "title of " + std::string(c) + " as shown elsewhere", catalogue::title(c, use));
            addShown(all, "complete-results title of " + std::string(c), results::completeResultsTitle(c));
        }
        // The button is looked up by the visible code in both cases; the flag alone asks for the
        // erased variant.
        for (const bool erased : {false, true})
            addShown(all, "button of " + code, catalogue::buttonCaption(level.visible, erased));
        addShown(all, "editor caption of " + code, editor::caption(code));
    }
    for (const catalogue::Group& group : catalogue::groups())
        addShown(all, "level page " + std::to_string(group.number), std::string(group.pageCaption));
    for (const session::ChooserUse use :
         {session::ChooserUse::Edit, session::ChooserUse::ReadComplete, session::ChooserUse::PrintComplete})
        addShown(all, "level chooser caption", std::string(results::useCaption(use)));
    // The shape goes to fieldTitle as well as to fieldsOf, since the title asked for depends on
    // the pair and not on the field alone.
    for (const catalogue::RecordShape shape : {catalogue::RecordShape::A, catalogue::RecordShape::B})
        for (const wordlist::Field field : wordlist::fieldsOf(shape))
            addShown(all, "editor field title", std::string(editor::fieldTitle(field, shape)));
    // Guards against passing on nothing: addShown drops empty texts silently, so a table that lost
    // its captions would otherwise leave few texts and no fault. 301 texts is the least that
    // passes.
    ASSERT_GT(all.size(), 300u);
    expectFrenchTypography(all);
}

TEST(FrenchTypography, LessonPageCaptions) {
    ShownTexts all;
    for (const lessons::Page& page : lessons::pages()) {
        addShown(all, page.name, page.caption);
        for (const lessons::Label& label : page.labels)
            addShown(all, page.name + " " + label.name, label.text);
        for (const lessons::Box& box : page.boxes) addShown(all, page.name + " " + box.name, box.toolTip);
        for (const lessons::Button& button : page.buttons) {
            addShown(all, page.name + " " + button.name, button.text);
            addShown(all, page.name + " " + button.name + " tool tip", button.toolTip);
            // Texts a button puts on a control when pressed are not among the page's initial
            // captions, so they are gathered from its steps. Steps of other kinds are passed over.
            for (const lessons::Step& step : button.steps)
                if (step.kind == lessons::Step::Kind::SetText)
                    addShown(all, page.name + " " + button.name + " sets " + step.control, step.text);
        }
    }
    for (const lessons::RulesButton& button : lessons::rulesButtons())
        addShown(all, "frmRègles cmdR(" + std::to_string(button.index) + ")", button.text);
    for (const lessons::LetterButton& button : lessons::letterButtons())
        addShown(all, "letter button", button.caption);
    // The same guard as for the level table, with a higher floor: at least 501 non-empty texts.
    ASSERT_GT(all.size(), 500u);
    expectFrenchTypography(all);
}

TEST(FrenchTypography, CategoryLabelsOfTheExercises) {
    ShownTexts all;
    using exercise::CategoryRule;
    for (const CategoryRule rule : {CategoryRule::Gender, CategoryRule::Number, CategoryRule::AdjectiveGender,
                                    CategoryRule::Attribute19A, CategoryRule::Attribute19B,
                                    CategoryRule::Fixed, CategoryRule::FromRecord})
        for (const std::string_view category : exercise::categoriesRead(rule)) {
            // The third argument stays the same for all rules and categories; what varies is the
            // rule and the category read under it.
            const exercise::CategoryTexts texts = exercise::categoryTexts(rule, category, "fém plur");
            addShown(all, "label 1 of " + std::string(category), texts.label1);
            addShown(all, "label 2 of " + std::string(category), texts.label2);
        }
    ASSERT_FALSE(all.empty());
    expectFrenchTypography(all);
}

// The messages the core builds for the message boxes, made through the paths
// that build them for the windows.
TEST(FrenchTypography, MessagesOfTheCore) {
    ShownTexts all;
    using textfile::Status;
    // Ok is included although it is no failure: if a function has nothing to say for it, addShown
    // drops the result.
    for (const Status status : {Status::Ok, Status::Missing, Status::ReadError, Status::WriteError,
                                Status::NotEncodable, Status::NotPlainFile, Status::Locked}) {
        addShown(all, "failure cause", textfile::failureCause(status));
        addShown(all, "unreadable file", textfile::unreadableFile("CLASSES.txt", status));
        addShown(all, "unreadable register", textfile::unreadableRegister("CM1", "ELEVESCM1.txt", status));
    }

    // Names that may not name a file, for a class and for a pupil.
    for (const names::NameKind kind : {names::NameKind::Class, names::NameKind::Pupil}) {
        std::string accented;  // under the length in letters, over it in bytes
        // In UTF-8 each é takes two bytes, so the name has 95 letters but 190 bytes.
        for (int i = 0; i < 95; ++i) accented += "é";
        // Each name is tried for a class and for a pupil. A pairing that is not refused adds
        // nothing, so this checks the wording of refusals, not which names are refused. CON is a
        // device name reserved by Windows.
        for (const std::string& name :
             {std::string("a/b"), std::string("a:b"), std::string("Zoé\u263A"), std::string(200, 'x'),
              accented, std::string(".."), std::string("CLASSES"), std::string("Paul NIVEAU 3"),
              std::string("CON")})
            addShown(all, "refusal of a name", names::refusal(name, kind));
        addShown(all, "name differing in case only", names::caseOnlyRefusal("LUCAS", {"Lucas"}, kind));
    }
    const std::vector<registers::ClassPupil> one{{"CE1", "Lucas"}};
    // The two entries differ in class and in the case of the name. With the single entry above,
    // this gives the warning for one pupil and for several.
    const std::vector<registers::ClassPupil> two{{"CE1", "Lucas"}, {"CM2", "LUCAS"}};
    for (const bool deleting : {false, true}) {
        addShown(all, "shared results file", registers::sharedFilesWarning(one, deleting));
        addShown(all, "shared results files", registers::sharedFilesWarning(two, deleting));
    }
    addShown(all, "shared name", registers::sharedNameRefusal("Lucas", two));

    // Deletion: refusals before the question, and the report after it.
    addShown(all, "no pupil to delete", results::pupilRefusal(""));
    addShown(all, "pupil that may not be deleted", results::pupilRefusal("CLASSES"));
    addShown(all, "no class to delete", results::classRefusal(""));
    addShown(all, "class that may not be deleted", results::classRefusal("../CM1"));
    // Filled by hand, with no deletion run, so that one message has to word refusals, unlisted
    // pupils, failures and kept registers together.
    results::DeletionReport report;
    report.refused = {{"../x", names::NameKind::Pupil, "ELEVESCM1.txt", "Ce nom est trop long."},
                      {"../CM1", names::NameKind::Class, {}, "Ce nom est trop long."},
                      {"CLASSES", names::NameKind::Pupil, {}, "Ce nom est trop long."}};
    report.notListed = {{"ELEVESCM1.txt", "Paul"}};
    // Twelve failures over three steps: i % 3 gives each step value four times, from "NIVEAU 1"
    // with step 0 to "NIVEAU 12" with step 2. The cast checks nothing, so it depends on how Step
    // is numbered.
    for (int i = 0; i < 12; ++i)
        report.failures.push_back({"Bob NIVEAU " + std::to_string(i + 1) + ".txt",
                                   static_cast<results::Failure::Step>(i % 3), Status::NotPlainFile});
    report.registersKept = true;
    addShown(all, "deletion report", results::problemsMessage(report));

    // The word-list editor: NIVEAU.txt, refusals of a page, warnings before a save.
    for (const editor::LevelCode& level :
         {editor::LevelCode{"0", false, Status::Ok}, editor::LevelCode{"0", false, Status::NotPlainFile},
          editor::LevelCode{"99", true, Status::Ok}, editor::LevelCode{"38C", true, Status::Ok}})
        addShown(all, "editor level refusal", editor::levelRefusal(level));
    wordlist::File file;
    file.instruction = "Consigne.";
    // n counts from 1 for the texts and the index from 0: n = 1 fills items[0] with "un boulanger
    // 1". The number keeps the phrases distinct.
    for (int n = 1; n <= wordlist::kItemCount; ++n)
        file.items[static_cast<std::size_t>(n - 1)] = {"masculin", "", "un boulanger " + std::to_string(n),
                                                       "une .....", "une boulangère " + std::to_string(n)};
    // This record and the one at index 40 depart from the uniform rows, in the article of the
    // template and in the capital of the category. Index 40 needs a list of at least 41 items.
    file.items[2].answerTemplate = "la .....";
    file.items[40].category = "Masculin";
    // The window is dereferenced directly, so 14D has to remain a level that has an editor window.
    editor::EditorModel model("14D", *editor::editorWindowOf("14D"), file);
    editor::Typed typed{model.instruction(), model.rows()};
    typed.rows[0].phrase.clear();
    // next() returns a refusal, or nothing when it accepts the page. The box is emptied first and
    // then given a sign, so the two refusals are gathered separately.
    addShown(all, "editor: an empty box", model.next(typed));
    typed.rows[0].phrase = "un \u263A";
    addShown(all, "editor: a sign the file cannot hold", model.next(typed));
    typed.rows[0].phrase = "un boulanger 1";
    // Pages through to the end by handing the model its own rows back, so that checkSave is
    // reached after editing. The ASSERT leaves the test on a refusal; without it a page refused
    // again and again would keep the loop running forever.
    while (model.state() == editor::State::Editing)
        ASSERT_EQ(model.next({model.instruction(), model.rows()}), std::nullopt);
    addShown(all, "editor: warnings before a save",
             model.checkSave({model.instruction(), model.rows()}).warning);

    // A word list whose records are not of their shape.
    std::vector<std::string> lines{"Consigne."};
    for (const char* category : {"un chat", ""}) {
        // Keeps the instruction and drops the records of the previous pass. Without it the second
        // list would hold 1 + 10 × kItemCount lines instead of 1 + 5 × kItemCount.
        lines.resize(1);
        for (int n = 0; n < wordlist::kItemCount; ++n)
            lines.insert(lines.end(), {"", category, "le chat", "la .....", "la chatte"});
        addShown(all, "damaged word list", exercise::parseWordList(lines, catalogue::RecordShape::A).damage);
    }

    // The default pupil refused at start-up: a name, then a file that cannot be read.
    {
        TempFolder dir;
        // Written as raw bytes: \xE9 is é in a single-byte Western encoding and is not valid UTF-8
        // here. The file must be in place before startUp() is called. The slash is what makes the
        // first line unfit as a file name.
        putBytes(dir / "DEFAUT.txt", "a/b\r\nZo\xE9\r\n");
        session::SessionState s(dir.path());
        addShown(all, "default pupil refused", s.startUp().refusedDefaultPupil);
    }
    {
        TempFolder dir;
        // A folder bearing the file's name exists but cannot be read as a file. Unlike removed
        // permissions, this works for a privileged user too.
        std::filesystem::create_directory(dir / "DEFAUT.txt");
        session::SessionState s(dir.path());
        addShown(all, "default pupil unreadable", s.startUp().refusedDefaultPupil);
    }

    // A class printout for a level that does not exist.
    {
        TempFolder dir;
        const auto printout = results::classPrintout(dir.path(), "CM1", "99");
        // A printout must come back even for an unknown level in an empty folder; the check also
        // protects the dereference below.
        ASSERT_TRUE(printout);
        for (const results::PrintLine& line : printout->lines)
            addShown(all, "class printout", line.text);
    }
    ASSERT_GT(all.size(), 60u);
    expectFrenchTypography(all);
}

}  // namespace
}  // namespace motavia
