// The two level tables of the program, the catalogue and the settings of the
// levels, checked row by row against one table written out here by
// hand from the description of the levels. A row moved, lost or given the
// values of another level fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "exercise/level_rules.h"

namespace motavia {
namespace {

using catalogue::RecordShape;
using exercise::CategoryRule;
using exercise::Correction;
using exercise::DotsRule;
using exercise::HelpRule;
using exercise::Layout;
using exercise::LevelSettings;
using enum CategoryRule;
using enum DotsRule;

constexpr RecordShape kShapeA = RecordShape::A;
constexpr RecordShape kShapeB = RecordShape::B;
constexpr bool kPhraseBack = true;   // the starting phrase is shown again after a second miss
constexpr bool kPhraseKept = false;  // it keeps its visibility

// What "Aide" opens: a lesson page named in the row, or a rule of its own.
struct Help {
    Help(const char* pageName) : rule(HelpRule::Page), page(pageName) {}
    Help(HelpRule helpRule) : rule(helpRule) {}
    HelpRule rule;
    std::string_view page;
};

struct Row {
    std::string_view code;  // visible code
    RecordShape shape;      // of its word-list file
    Correction correction;  // WrongWords for the sentence levels
    CategoryRule category;
    DotsRule dots;
    Layout layout;
    Help help;
    bool phraseBack;
};

Row one(std::string_view code, CategoryRule category, DotsRule dots, Layout layout, Help help,
        bool phraseBack) {
    return Row{code, kShapeA, Correction::Message, category, dots, layout, help, phraseBack};
}

// The sentence levels meet a first wrong answer with the wrong-word panel and
// "Règles", and always show the starting phrase again after a second miss.
Row sentence(std::string_view code, RecordShape shape, CategoryRule category, DotsRule dots, Layout layout) {
    return Row{code, shape, Correction::WrongWords, category, dots, layout, HelpRule::Rules, kPhraseBack};
}

// Every one-answer level has a shape A word list; of the five sentence levels
// 18J, 19C and 19D use shape A, 19E and 20E shape B.
const std::vector<Row>& handTable() {
    static const std::vector<Row> rows = {
        one("1", Gender, Remove, Layout::A, "frmAccGenDet", kPhraseBack),
        one("2", Number, Remove, Layout::A, "frmAccNomDet", kPhraseBack),
        one("3", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom1", kPhraseKept),
        one("4", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom2", kPhraseKept),
        one("5", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom3", kPhraseBack),
        one("6", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom4", kPhraseBack),
        one("7", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom5", kPhraseBack),
        one("8", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom6", kPhraseBack),
        one("9", Number, RemoveCaretAtEnd, Layout::A, "frmAccNombNom8", kPhraseBack),
        one("10", Number, RemoveCaretAtEnd, Layout::A, HelpRule::Level10, kPhraseBack),
        one("11", Number, Empty, Layout::A, HelpRule::Level11, kPhraseBack),
        one("12A", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrAnimDom", kPhraseBack),
        one("12B", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrAnimSau", kPhraseBack),
        one("12C", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrAnimaux", kPhraseBack),
        one("13", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrMembFam", kPhraseBack),
        one("14A", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrMétInvE", kPhraseBack),
        one("14B", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrMétEuse", kPhraseBack),
        one("14C", Gender, RemoveCaretAtEnd, Layout::A, "frmAccGenrMétEre", kPhraseBack),
        one("14D", Gender, RemoveCaretAtEnd, Layout::A, HelpRule::Level14D, kPhraseBack),
        one("15A", Number, RemoveCutOne, Layout::A, "frmAccNombAdj1", kPhraseBack),
        one("15B", Number, RemoveCutOne, Layout::A, "frmAccNombAdj1", kPhraseBack),
        one("15C", Number, RemoveCutTwo, Layout::A, "frmAccNombAdj1", kPhraseBack),
        one("16A", Number, RemoveCutOne, Layout::A, "frmAccNombAdj2", kPhraseBack),
        one("16B", Number, RemoveCutOne, Layout::A, "frmAccNombAdj3", kPhraseBack),
        one("17", Number, RemoveCutOneOrTwo, Layout::A, "frmAccNombAdj4", kPhraseBack),
        one("18A", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjVoy", kPhraseBack),
        one("18B", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjcdfgk", kPhraseBack),
        one("18C", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjl", kPhraseBack),
        one("18D", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjn", kPhraseBack),
        one("18E", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjr", kPhraseBack),
        one("18F", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjs", kPhraseBack),
        one("18G", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjt", kPhraseBack),
        one("18H", AdjectiveGender, RemoveCaretAtEnd, Layout::C, "frmAccGenAdjx", kPhraseBack),
        one("18I", AdjectiveGender, RemoveCaretAtEnd, Layout::C, HelpRule::Level18I, kPhraseBack),
        sentence("18J", kShapeA, AdjectiveGender, Empty, Layout::D),
        one("19A", Attribute19A, RemoveBlankAndDots, Layout::B, HelpRule::Level19A, kPhraseBack),
        one("19B", Attribute19B, RemoveBlankAndDots, Layout::B, HelpRule::Level19B, kPhraseBack),
        sentence("19C", kShapeA, Attribute19A, RemoveBlankAndDots, Layout::D),
        sentence("19D", kShapeA, Attribute19B, RemoveBlankAndDots, Layout::D),
        sentence("19E", kShapeB, FromRecord, RemoveDotsAndBlank, Layout::B),
        one("20A", Fixed, RemoveCaretAtEnd, Layout::B, "frmAccNombNomComp", kPhraseBack),
        one("20B", Fixed, RemoveCaretAtEnd, Layout::B, "frmAccNombNomComp", kPhraseBack),
        one("20C", Fixed, RemoveCaretAtEnd, Layout::B, "frmAccNombNomComp", kPhraseBack),
        one("20D", Fixed, RemoveCaretAtEnd, Layout::B, "frmAccNombNomComp", kPhraseBack),
        sentence("20E", kShapeB, FromRecord, RemoveDotsAndBlank, Layout::B),
    };
    return rows;
}

TEST(LevelTable, CatalogueRowsInOrderWithTheirRecordShape) {
    const auto levels = catalogue::levels();
    const std::vector<Row>& rows = handTable();
    ASSERT_EQ(levels.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string(row.code));
        EXPECT_EQ(levels[i].visible, row.code);
        EXPECT_EQ(levels[i].recordShape, row.shape);
        EXPECT_EQ(catalogue::recordShape(row.code), row.shape);
    }
}

TEST(LevelTable, SettingsRowsInCatalogueOrder) {
    const auto settings = exercise::levelSettings();
    const std::vector<Row>& rows = handTable();
    ASSERT_EQ(settings.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string(row.code));
        const LevelSettings* found = exercise::findLevel(row.code);
        ASSERT_EQ(found, &settings[i]);
        EXPECT_EQ(found->visible, row.code);
        EXPECT_EQ(found->correction, row.correction);
        EXPECT_EQ(found->category, row.category);
        EXPECT_EQ(found->dots, row.dots);
        EXPECT_EQ(found->layout, row.layout);
        EXPECT_EQ(found->help, row.help.rule);
        EXPECT_EQ(found->page, row.help.page);
        EXPECT_EQ(found->phraseBackAfterTwoMisses, row.phraseBack);
        // A level with a page of its own opens it whatever the item and the answer;
        // "Règles" always opens the rules window.
        std::vector<std::string> fixed;
        if (row.help.rule == HelpRule::Page) fixed = {std::string(row.help.page)};
        if (row.help.rule == HelpRule::Rules) fixed = {"frmRègles"};
        if (!fixed.empty()) {
            EXPECT_EQ(exercise::helpPages(*found, "le chat", "les chats", "singulier", "le chat"), fixed);
            EXPECT_EQ(exercise::helpPages(*found, "", "", "", ""), fixed);
        }
    }
}

TEST(LevelTable, TextsThatAreNoVisibleCodeFindNoSettings) {
    // Erased codes, non-codes and near misses.
    for (const char* code : {"21", "23", "31", "38I", "12a", "12 A", "0", "", " 1", "1 ", "01", "20"})
        EXPECT_EQ(exercise::findLevel(code), nullptr) << '"' << code << '"';
}

}  // namespace
}  // namespace motavia
