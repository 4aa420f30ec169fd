#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::catalogue {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// ---------------------------------------------------------------------------
// Lookups of a visible code.

struct LookupRow {
    std::string_view visible;
    std::optional<std::string> erased;
    std::string window;
    std::string wordList;
    std::string pane;
};

TEST(CatalogueLookup, VisibleCodeGivesItsFilesWindowAndErasedTwin) {
    const std::vector<LookupRow> rows = {
        {"1", std::nullopt, "frmNiveau1", "Fichier1.txt", "TITNIV1.rtf"},
        {"2", std::nullopt, "frmNiveau2", "Fichier2.txt", "TITNIV2.rtf"},
        {"3", "23", "frmNiveau3", "Fichier3.txt", "TITNIV3.rtf"},
        {"10", "30", "frmNiveau10", "Fichier10.txt", "TITNIV10.rtf"},
        {"11", "31", "frmNiveau11", "Fichier11.txt", "TITNIV14.rtf"},
        {"12A", "32A", "frmNiveau12A", "Fichier12A.txt", "TITNIV16.rtf"},
        {"12C", "32C", "frmNiveau12C", "Fichier12C.txt", "TITNIV18.rtf"},
        {"13", "33", "frmNiveau13", "Fichier13.txt", "TITNIV19.rtf"},
        {"14D", "34D", "frmNiveau14D", "Fichier14D.txt", "TITNIV24.rtf"},
        {"15A", "35A", "frmNiveau15A", "Fichier15A.txt", "TITNIV30.rtf"},
        {"16B", "36B", "frmNiveau16B", "Fichier16B.txt", "TITNIV36.rtf"},
        {"17", "37", "frmNiveau17", "Fichier17.txt", "TITNIV26.rtf"},
        {"18A", "38A", "frmNiveau18A", "Fichier18A.txt", "TITNIV37.rtf"},
        {"18B", "38B", "frmNiveau18B", "Fichier18B.txt", "TITNIV39.rtf"},
        {"18J", "38J", "frmNiveau18J", "Fichier18J.txt", "TITNIV47.rtf"},
        {"19E", "39E", "frmNiveau19E", "Fichier19E.txt", "TITNIV52.rtf"},
        {"20A", "40A", "frmNiveau20A", "Fichier20A.txt", "TITNIV28.rtf"},
        {"20C", "40C", "frmNiveau20C", "Fichier20C.txt", "TITNIV53.rtf"},
        {"20E", "40E", "frmNiveau20E", "Fichier20E.txt", "TITNIV55.rtf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.visible));
        EXPECT_TRUE(isVisibleCode(row.visible));
        EXPECT_EQ(erasedCode(row.visible), row.erased);
        EXPECT_EQ(exerciseWindow(row.visible), row.window);
        EXPECT_EQ(wordListFile(row.visible), row.wordList);
        EXPECT_EQ(titlePaneFile(row.visible), row.pane);
        ASSERT_NE(findVisible(row.visible), nullptr);
        EXPECT_EQ(find(row.visible), findVisible(row.visible));
        if (row.erased) {
            // The erased code finds the same level, hence the same window and file.
            EXPECT_TRUE(isErasedCode(*row.erased));
            EXPECT_EQ(visibleCode(*row.erased), std::string(row.visible));
            EXPECT_EQ(find(*row.erased), findVisible(row.visible));
        }
    }
}

TEST(CatalogueLookup, EveryErasedCodeIsTheNumberPlusTwentyWithTheSameLetter) {
    for (const Level& level : levels()) {
        SCOPED_TRACE(std::string(level.visible));
        const std::string visible(level.visible);
        const int number = levelNumber(visible);
        const std::string letter = visible.substr(std::to_string(number).size());
        if (number <= 2) {
            EXPECT_EQ(erasedCode(visible), std::nullopt);
            EXPECT_TRUE(level.erased.empty());
            EXPECT_TRUE(level.erasedTitle.empty());
            continue;
        }
        const std::string expected = std::to_string(number + 20) + letter;
        EXPECT_EQ(level.erased, expected);
        ASSERT_EQ(erasedCode(visible), expected);
        EXPECT_EQ(visibleCode(expected), visible);
        EXPECT_EQ(levelNumber(expected), number + 20);
        EXPECT_EQ(exerciseWindow(visible), "frmNiveau" + visible);
        EXPECT_EQ(wordListFile(visible), "Fichier" + visible + ".txt");
    }
}

TEST(CatalogueLookup, TextsThatAreNoCodesFindNothing) {
    const std::vector<std::string_view> nonCodes = {
        "21", "22", "12a", "12 A", "", "0", "41", "20F", "12", "18K", "03", " 3", "3 ", "32 A", "niveau 3",
    };
    for (std::string_view text : nonCodes) {
        SCOPED_TRACE("'" + std::string(text) + "'");
        EXPECT_EQ(find(text), nullptr);
        EXPECT_EQ(findVisible(text), nullptr);
        EXPECT_FALSE(isVisibleCode(text));
        EXPECT_FALSE(isErasedCode(text));
        EXPECT_EQ(erasedCode(text), std::nullopt);
        EXPECT_EQ(visibleCode(text), std::nullopt);
        EXPECT_EQ(exerciseWindow(text), std::nullopt);
        EXPECT_EQ(wordListFile(text), std::nullopt);
        EXPECT_EQ(titlePaneFile(text), std::nullopt);
        EXPECT_EQ(recordShape(text), std::nullopt);
        EXPECT_EQ(title(text), std::nullopt);
        EXPECT_EQ(title(text, TitleUse::ClassPrintout), std::nullopt);
        EXPECT_EQ(buttonCaption(text, false), std::nullopt);
        EXPECT_EQ(buttonCaption(text, true), std::nullopt);
        EXPECT_EQ(levelNumber(text), 0);
    }
}

TEST(CatalogueLookup, LookupsOfOneModeRejectTheCodesOfTheOther) {
    // The window, file and pane belong to the visible code; an erased code must
    // be turned into its visible code first.
    EXPECT_EQ(findVisible("32A"), nullptr);
    EXPECT_EQ(exerciseWindow("32A"), std::nullopt);
    EXPECT_EQ(wordListFile("23"), std::nullopt);
    EXPECT_EQ(titlePaneFile("40E"), std::nullopt);
    EXPECT_EQ(recordShape("39E"), std::nullopt);
    EXPECT_EQ(erasedCode("23"), std::nullopt);
    EXPECT_EQ(visibleCode("3"), std::nullopt);
    EXPECT_FALSE(isErasedCode("3"));
    EXPECT_FALSE(isVisibleCode("23"));
}

TEST(CatalogueLookup, LevelNumberOfVisibleAndErasedCodes) {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"1", 1},   {"10", 10}, {"11", 11},  {"12A", 12}, {"18J", 18}, {"20E", 20},
        {"23", 23}, {"31", 31}, {"32A", 32}, {"38J", 38}, {"40E", 40},
    };
    for (const auto& [code, number] : cases) {
        EXPECT_EQ(levelNumber(code), number) << code;
    }
}

// ---------------------------------------------------------------------------
// Shape of the whole table.

TEST(CatalogueTable, HoldsFortyFiveVisibleAndFortyThreeErasedDistinctCodes) {
    std::set<std::string_view> visible;
    std::set<std::string_view> erased;
    for (const Level& level : levels()) {
        visible.insert(level.visible);
        if (!level.erased.empty()) {
            erased.insert(level.erased);
        }
    }
    EXPECT_EQ(levels().size(), 45u);
    EXPECT_EQ(visible.size(), 45u);
    EXPECT_EQ(erased.size(), 43u);
    EXPECT_EQ(levels().front().visible, "1");
    EXPECT_EQ(levels().back().visible, "20E");
}

TEST(CatalogueTable, TitlePanesUseEveryNumberOnceButTheFourSharedOnes) {
    std::map<int, int> uses;
    for (const Level& level : levels()) {
        ++uses[level.titlePane];
    }
    for (const Group& group : groups()) {
        if (!group.letters.empty()) {
            ++uses[group.suitePane];
        }
        if (group.headerPane != 0) {
            ++uses[group.headerPane];
        }
    }
    const std::set<int> shared = {13, 25, 27, 34};
    ASSERT_EQ(uses.size(), 55u);
    EXPECT_EQ(uses.begin()->first, 1);
    EXPECT_EQ(uses.rbegin()->first, 55);
    for (const auto& [pane, count] : uses) {
        EXPECT_EQ(count, shared.count(pane) ? 2 : 1) << "TITNIV" << pane;
    }
    EXPECT_EQ(titlePaneFileName(13), "TITNIV13.rtf");
}

TEST(CatalogueTable, EachLevelIsReachedFromTheButtonOfItsRank) {
    for (const Level& level : levels()) {
        SCOPED_TRACE(std::string(level.visible));
        const int number = levelNumber(level.visible);
        const Group* group = findGroup(number);
        if (number <= 10) {
            EXPECT_EQ(level.reachedFrom, "frmDébut");
            EXPECT_EQ(level.button, "cmd" + std::to_string(number));
        } else if (group != nullptr && group->letters.empty()) {
            EXPECT_EQ(level.reachedFrom, "frmSuite");
            EXPECT_EQ(level.button, "cmd" + std::to_string(number));
            EXPECT_EQ(group->suitePane, level.titlePane);
        } else {
            ASSERT_NE(group, nullptr);
            const char letter = level.visible.back();
            EXPECT_EQ(level.reachedFrom, "frmNiveau" + std::to_string(number));
            EXPECT_EQ(level.button, "cmd" + std::to_string(letter - 'A' + 1));
            EXPECT_NE(group->letters.find(letter), std::string_view::npos);
        }
    }
}

// ---------------------------------------------------------------------------
// Groups of the second page.

TEST(CatalogueGroups, SubLevelLettersOfEachNumber) {
    const std::vector<std::pair<int, std::string_view>> cases = {
        {11, ""},           {12, "ABC"},   {13, ""},      {14, "ABCD"}, {15, "ABC"}, {16, "AB"}, {17, ""},
        {18, "ABCDEFGHIJ"}, {19, "ABCDE"}, {20, "ABCDE"}, {10, ""},     {21, ""},    {0, ""},
    };
    for (const auto& [number, letters] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(subLevelLetters(number), letters);
        // Each letter is a visible code of the table, and nothing beyond them.
        for (char letter : letters) {
            EXPECT_TRUE(isVisibleCode(std::to_string(number) + letter)) << letter;
        }
        if (!letters.empty()) {
            const char next = static_cast<char>(letters.back() + 1);
            EXPECT_FALSE(isVisibleCode(std::to_string(number) + next));
        }
    }
}

TEST(CatalogueGroups, TenGroupsWithTheirPanesAndPageCaptions) {
    ASSERT_EQ(groups().size(), 10u);
    EXPECT_EQ(findGroup(10), nullptr);
    EXPECT_EQ(findGroup(21), nullptr);

    struct GroupRow {
        int number;
        int suitePane;
        int headerPane;
        std::string caption;
    };
    auto pageCaption = [](std::string_view level) {
        return "MOTAVIA" + blanks(3) + "2007" + blanks(9) + std::string(level) + blanks(7) +
               "Choix du sous-niveau";
    };
    const std::vector<GroupRow> rows = {
        {11, 14, 0, ""},
        {12, 11, 15, pageCaption("Niveau 12 ou 32")},
        {13, 19, 0, ""},
        {14, 12, 20, pageCaption("Niveau 14 ou 34")},
        {15, 13, 13, pageCaption("Niveau 15 ou 35")},
        {16, 25, 25, pageCaption("Niveau 16 ou 36")},
        {17, 26, 0, ""},
        {18, 33, 38, pageCaption("Niveau 18 ou 38")},
        {19, 27, 27, pageCaption("Niveau 19 ou 39")},
        {20, 34, 34,
         "MOTAVIA" + blanks(3) + "2007" + blanks(9) + "Niveau 20" + blanks(8) + "Choix du sous-niveau"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        const Group* group = findGroup(row.number);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->number, row.number);
        EXPECT_EQ(group->suitePane, row.suitePane);
        EXPECT_EQ(group->headerPane, row.headerPane);
        EXPECT_EQ(group->pageCaption, row.caption);
    }
}

// ---------------------------------------------------------------------------
// Titles and instructions.

TEST(CatalogueTitles, VariantsApplyOnlyToTheirCodeAndWindow) {
    using enum TitleUse;
    const std::string title11 = "Ecrire les groupes nominaux au pluriel (toutes règles)";
    const std::string title11Long = "Ecrire les groupes nominaux au singulier ou au pluriel (toutes règles)";
    const std::string title12C = "Ecrire les noms d'animaux au masculin ou au féminin";
    const std::string title12CClass = "Ecrire les noms de certains animaux au masculin ou au féminin";
    const std::string title13 = "Ecrire les noms des membres de la famille au masculin ou au féminin";
    const std::string title13Short = "Ecrire les noms de membres de la famille au masculin ou au féminin";
    const std::string title20E =
        "Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet.";
    const std::string title40E = "GN Départ effacé" + blanks(3) + title20E;
    const std::string title40EClass = "GN départ effacé" + blanks(3) + title20E;
    const std::string title31 = "GN Départ effacé" + blanks(3) +
                                "Ecrire les groupes nominaux au singulier ou au pluriel (toutes règles)";
    const std::string title3 = "Ecrire les noms communs au pluriel ou au singulier (s)";

    struct Case {
        std::string_view code;
        TitleUse use;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"11", CompleteResultsWindow, title11},
        {"11", CompleteResultsPrintout, title11Long},
        {"11", ClassPrintout, title11Long},
        {"11", WordListEditor, title11},
        {"12C", CompleteResultsWindow, title12C},
        {"12C", CompleteResultsPrintout, title12C},
        {"12C", ClassPrintout, title12CClass},
        {"12C", WordListEditor, title12C},
        {"13", CompleteResultsWindow, title13},
        {"13", CompleteResultsPrintout, title13Short},
        {"13", ClassPrintout, title13},
        {"13", WordListEditor, title13Short},
        {"40E", CompleteResultsWindow, title40E},
        {"40E", CompleteResultsPrintout, title40E},
        {"40E", ClassPrintout, title40EClass},
        // The erased twins of 11, 12C and 13 keep their own titles everywhere.
        {"31", ClassPrintout, title31},
        {"32C", ClassPrintout, "GN Départ effacé" + blanks(3) + title12C},
        {"20E", ClassPrintout, title20E},
        {"3", CompleteResultsPrintout, title3},
        {"3", ClassPrintout, title3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " use " + std::to_string(static_cast<int>(c.use)));
        EXPECT_EQ(title(c.code, c.use), c.expected);
    }
    EXPECT_EQ(title("11"), title11);
    EXPECT_EQ(title("40E"), title40E);
}

TEST(CatalogueTitles, ErasedTitlesBeginWithTheErasedPrefix) {
    const std::string prefix = "GN Départ effacé" + blanks(3);
    for (const Level& level : levels()) {
        if (level.erased.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(level.erased));
        const std::string erasedTitle = title(level.erased).value();
        ASSERT_EQ(erasedTitle.substr(0, prefix.size()), prefix);
        // Three codes say more than "prefix + visible title".
        const bool differs = level.visible == "11" || level.visible == "13" || level.visible == "18J";
        EXPECT_EQ(erasedTitle == prefix + std::string(level.title), !differs);
    }
    EXPECT_EQ(title("1"), "Ecrire le déterminant en changeant le genre");
    EXPECT_EQ(title("33"), prefix + "Ecrire les noms de membres de la famille au masculin ou au féminin");
    EXPECT_EQ(title("38J"), prefix + "Ecrire au féminin les GN avec adjectifs qualificatifs");
    EXPECT_EQ(title("18J"), "Ecrire les GN avec adjectifs qualificatifs terminés au féminin");
}

TEST(CatalogueTitles, InstructionsKeepTheirOddCharacters) {
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"17", "Ecrire au pluriel les GN avec déterminant, nom et" + blanks(6) +
                   "adjectif qualificatif de couleur"},
        {"18D",
         "Ecrire au féminin les adjectifs qualificatifs terminés par la lettre n au masculin "
         "(an, en, nl, on ou un)"},
        {"20E", "Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet."},
        {"1", "Ecrire le déterminant en changeant le genre"},
        {"15A",
         "Ecrire au pluriel les groupes nominaux composés d'un déterminant, d'un nom commun et "
         "d'un adjectif qualificatif"},
    };
    for (const auto& [code, instruction] : cases) {
        ASSERT_NE(findVisible(code), nullptr) << code;
        EXPECT_EQ(findVisible(code)->instruction, instruction) << code;
    }
    EXPECT_EQ(findVisible("19D")->instruction, findVisible("19E")->instruction);
    for (const Level& level : levels()) {
        EXPECT_FALSE(level.instruction.empty()) << level.visible;
        EXPECT_FALSE(level.title.empty()) << level.visible;
    }
}

// ---------------------------------------------------------------------------
// Button captions.

TEST(CatalogueButtons, CaptionInBothModes) {
    struct Case {
        std::string_view visible;
        std::optional<std::string> visibleCaption;
        std::optional<std::string> erasedCaption;
    };
    const std::vector<Case> cases = {
        {"1", "1", std::nullopt}, {"2", "2", std::nullopt}, {"3", "3", "23"},        {"10", "10", "30"},
        {"11", "11", "31"},       {"12A", "12 A", "32 A"},  {"14D", "14 D", "34 D"}, {"17", "17", "37"},
        {"18J", "18 J", "38 J"},  {"20E", "20 E", "40 E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.visible));
        EXPECT_EQ(buttonCaption(c.visible, false), c.visibleCaption);
        EXPECT_EQ(buttonCaption(c.visible, true), c.erasedCaption);
    }
    // The caption belongs to a visible code; erased codes are not buttons' keys.
    EXPECT_EQ(buttonCaption("32A", true), std::nullopt);
}

}  // namespace
}  // namespace motavia::catalogue
