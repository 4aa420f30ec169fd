#include "lessons/lesson_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "exercise/level_rules.h"

namespace motavia::lessons {
namespace {

const Page& page(std::string_view name) {
    const Page* found = findPage(name);
    if (found == nullptr) throw std::invalid_argument(std::string(name));
    return *found;
}

std::vector<std::string> controlNames(const Page& p) {
    std::vector<std::string> names;
    for (const Label& l : p.labels) names.push_back(l.name);
    for (const Box& b : p.boxes) names.push_back(b.name);
    for (const Button& b : p.buttons) names.push_back(b.name);
    for (const Shape& s : p.shapes) names.push_back(s.name);
    return names;
}

std::vector<std::string> topicPagesInOrder() {
    std::vector<std::string> names;
    for (const Page& p : pages())
        if (!p.extendedPage) names.push_back(p.name);
    return names;
}

// Every view a page can reach with up to two clicks from its start view,
// each handed to `check` with a description of the clicks.
void eachView(const Page& p, bool extendedLists,
              const std::function<void(const PageState&, const std::string&)>& check) {
    check(PageState(p, extendedLists), "start");
    for (const Button& first : p.buttons) {
        for (const Button& second : p.buttons) {
            PageState state(p, extendedLists);
            state.click(first.name, extendedLists);
            check(state, first.name);
            state.click(second.name, extendedLists);
            check(state, first.name + " then " + second.name);
        }
    }
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= kPageWidth &&
           r.y + r.height <= kPageHeight;
}

// --- The table ----------------------------------------------------------------------

TEST(LessonPageTable, ThirtyFourPagesWithUniqueControlNames) {
    ASSERT_EQ(pages().size(), 34u);
    std::set<std::string> names;
    int extended = 0;
    for (const Page& p : pages()) {
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        EXPECT_EQ(findPage(p.name), &p);
        EXPECT_TRUE(p.name.starts_with("frmAcc")) << p.name;
        EXPECT_FALSE(p.caption.empty()) << p.name;
        if (p.extendedPage) ++extended;
        const std::vector<std::string> controls = controlNames(p);
        const std::set<std::string> unique(controls.begin(), controls.end());
        EXPECT_EQ(unique.size(), controls.size()) << p.name;
        EXPECT_TRUE(unique.contains("lblTitre")) << p.name;
        EXPECT_TRUE(std::any_of(p.buttons.begin(), p.buttons.end(),
                                [](const Button& b) { return b.action == Action::Close; }))
            << p.name << " cannot be closed";
    }
    EXPECT_EQ(extended, 5);
    EXPECT_EQ(findPage("frmAccNombNom10"), nullptr);
    EXPECT_EQ(findPage(""), nullptr);
}

TEST(LessonPageTable, ButtonsAndBehavioursFitTheirPages) {
    std::multiset<std::string> opened;
    for (const Page& p : pages()) {
        for (const Button& b : p.buttons) {
            switch (b.action) {
                case Action::OpenPage: {
                    const Page* target = findPage(b.page);
                    ASSERT_NE(target, nullptr) << p.name << " " << b.name << " -> " << b.page;
                    EXPECT_TRUE(target->extendedPage) << b.page;
                    EXPECT_FALSE(p.extendedPage) << p.name;
                    opened.insert(b.page);
                    break;
                }
                case Action::ListToggle:
                    EXPECT_FALSE(b.targets.empty()) << p.name << " " << b.name;
                    for (const std::string& target : b.targets) {
                        const auto box = std::find_if(p.boxes.begin(), p.boxes.end(),
                                                      [&](const Box& x) { return x.name == target; });
                        ASSERT_NE(box, p.boxes.end()) << p.name << " " << target;
                        EXPECT_NE(box->extended, 0) << p.name << " " << target;
                    }
                    break;
                case Action::Overlay:
                case Action::Depart:
                case Action::ListKind: EXPECT_FALSE(b.steps.empty()) << p.name << " " << b.name; break;
                case Action::Letter: EXPECT_EQ(b.targets, std::vector<std::string>{"RTB5"}) << p.name; break;
                case Action::Close: break;
            }
        }
    }
    // Each extended page has exactly one way in.
    for (const Page& p : pages()) {
        if (p.extendedPage) {
            EXPECT_EQ(opened.count(p.name), 1u) << p.name;
        }
    }

    // The pages whose buttons do more than show a list or another page.
    std::set<std::string> withSteps;
    for (const Page& p : pages())
        for (const Button& b : p.buttons)
            if (!b.steps.empty()) withSteps.insert(p.name);
    EXPECT_EQ(withSteps, (std::set<std::string>{"frmAccNombAdj2", "frmAccNombAdj3", "frmAccNombAdj4",
                                                "frmAccNombNomComp"}));
}

// What a button does names real things: every control a step or a button
// names is a control of its own page, of the kind the step needs, and every
// rule file a box, a list or a step shows ships with the program.
TEST(LessonPageTable, EveryControlAndFileAButtonNamesIsOnItsPage) {
    const std::filesystem::path content = MOTAVIA_CONTENT;
    const auto shipped = [&](int number) {
        return std::filesystem::exists(content / std::filesystem::u8path(ruleFileName(number)));
    };
    for (const Page& p : pages()) {
        std::set<std::string> labels, boxes, controls;
        for (const Label& l : p.labels) labels.insert(l.name);
        for (const Box& b : p.boxes) boxes.insert(b.name);
        controls.insert(labels.begin(), labels.end());
        controls.insert(boxes.begin(), boxes.end());
        for (const Button& b : p.buttons) controls.insert(b.name);
        for (const Shape& s : p.shapes) controls.insert(s.name);
        for (const Box& b : p.boxes) {
            for (const int file : {b.simple, b.extended}) {
                if (file == 0) continue;
                EXPECT_TRUE(shipped(file)) << p.name << " " << b.name << " " << file;
            }
        }
        for (const Button& b : p.buttons) {
            for (const std::string& target : b.targets) {
                EXPECT_EQ(boxes.count(target), 1U) << p.name << " " << target;
            }
            for (const Step& s : b.steps) {
                const std::string where = p.name + " " + b.name + " -> " + s.control;
                switch (s.kind) {
                    case Step::Kind::Load:
                        EXPECT_TRUE(shipped(s.file)) << where << " " << s.file;
                        [[fallthrough]];
                    case Step::Kind::Clear: EXPECT_EQ(boxes.count(s.control), 1U) << where; break;
                    case Step::Kind::SetColour: EXPECT_EQ(labels.count(s.control), 1U) << where; break;
                    default: EXPECT_EQ(controls.count(s.control), 1U) << where; break;
                }
            }
        }
    }
}

TEST(LessonPageTable, EveryRuleFileButNinetyIsShownSomewhere) {
    std::set<std::string> shown;
    for (const Page& p : pages()) {
        eachView(p, true, [&](const PageState& state, const std::string&) {
            for (const Box& b : p.boxes) {
                const std::string file = state.boxFile(b.name);
                if (file.starts_with("Règle")) shown.insert(file);
            }
        });
    }
    std::set<std::string> expected;
    for (int n = 1; n <= 161; ++n)
        if (n != 90) expected.insert(ruleFileName(n));
    EXPECT_EQ(shown, expected);
}

TEST(LessonPageTable, ControlsStayInsideThePageAndNeverCoverEachOther) {
    for (const Page& p : pages()) {
        for (const std::string& name : controlNames(p)) {
            PageState start(p, true);
            ASSERT_TRUE(start.geometry(name).has_value()) << p.name << " " << name;
            EXPECT_TRUE(inside(*start.geometry(name))) << p.name << " " << name;
        }
        for (const bool extendedLists : {true, false}) {
            eachView(p, extendedLists, [&](const PageState& state, const std::string& clicks) {
                std::vector<std::string> shown;
                for (const Label& l : p.labels)
                    if (state.visible(l.name)) shown.push_back(l.name);
                for (const Box& b : p.boxes)
                    if (state.visible(b.name)) shown.push_back(b.name);
                for (const Button& b : p.buttons)
                    if (state.visible(b.name)) shown.push_back(b.name);
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    EXPECT_TRUE(inside(*state.geometry(shown[i]))) << p.name << " " << shown[i];
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        EXPECT_FALSE(overlap(*state.geometry(shown[i]), *state.geometry(shown[j])))
                            << p.name << " after " << clicks << ": " << shown[i] << " / " << shown[j];
                    }
                }
            });
        }
    }
}

TEST(LessonPageTable, TitlesSubtitlesTagsAndFermerLook) {
    constexpr Rgb kTitleRed{0xC0, 0x00, 0x00};
    constexpr Rgb kNavy{0x00, 0x00, 0x80};
    constexpr Rgb kGreen{0x00, 0xFF, 0x00};
    constexpr Rgb kYellow{0xFF, 0xFF, 0x00};
    for (const Page& p : pages()) {
        const bool determiners = p.name == "frmAccGenDet" || p.name == "frmAccNomDet";
        for (const Label& l : p.labels) {
            if (l.name == "lblTitre") {
                EXPECT_EQ(l.color, kTitleRed) << p.name;
                EXPECT_TRUE(l.bold && l.pointSize >= 24 && l.pointSize <= 32) << p.name;
                EXPECT_LT(l.geometry.y, 20) << p.name << " title not at the top";
            } else if (l.name == "Label4") {
                EXPECT_EQ(l.color, kNavy) << p.name;
                EXPECT_TRUE(l.bold && (l.pointSize == 21.75 || l.pointSize == 27.75)) << p.name;
            } else if (l.name.starts_with("lblSingPlur") || l.name.starts_with("lblMasc") ||
                       l.name.starts_with("lblFém")) {
                EXPECT_TRUE(l.bold && l.italic) << p.name << " " << l.name;
                EXPECT_EQ(l.background, determiners ? kYellow : kGreen) << p.name << " " << l.name;
            }
        }
        for (const Button& b : p.buttons) {
            if (b.name != "cmdFermer") continue;
            EXPECT_EQ(b.text, "&Fermer");
            EXPECT_TRUE(b.bold && b.pointSize >= 15.75 && b.pointSize <= 18) << p.name;
            EXPECT_GT(b.geometry.x, kPageWidth / 2) << p.name << " not at the right";
            EXPECT_GT(b.geometry.y, kPageHeight / 2) << p.name << " not at the bottom";
        }
    }
}

TEST(LessonPageTable, CaptionsAndTextsKeepTheirBlanks) {
    const struct {
        const char* page;
        const char* caption;
    } captions[] = {
        {"frmAccNombNom9", "Accord en nombre du nom dans le GN         PLURIEL DES NOMS EN AIL"},
        {"frmAccGenrAnimDom",
         "Accord en genre du nom dans le GN    Le masculin et le féminin des animaux domestiques"},
        {"frmAccGenrMétInvEtendue",
         "Accord en genre du nom dans le GN    Changer le genre des noms de métiers (invariable ou ajout de "
         "e au "
         "féminin)"},
        {"frmAccGenAdjcdfgk",
         "Accord en genre de l'adjectif qualificatif dans le GN    Les adjectifs terminés par les lettres c, "
         "d, f g "
         "ou k"},
        {"frmAccGenAdjl",
         "Accord en genre de l'adjectif qualificatif dans le GN    Les adjectifs terminés par la lettre  "
         "l"},
        {"frmAccNombNomComp", "Accord en nombre des noms composés"},
    };
    for (const auto& c : captions) EXPECT_EQ(page(c.page).caption, c.caption);

    const struct {
        const char* page;
        const char* control;
        const char* text;
    } texts[] = {
        {"frmAccGenAdjcdfgk", "Label1", "c  d  f  g  k"},
        {"frmAccGenAdjt", "Label4", "Les adjectifs terminés par la lettre"},
        {"frmAccNombNom8", "Label2", "par ail"},
        {"frmAccNombAdj2", "cmd3",
         "Liste étendue d'adjectifs qualificatifs terminés au singulier par eau ou eu"},
        {"frmAccNombAdj4", "cmd2",
         "Liste étendue d'adjectifs qualificatifs invariables indiquant une couleur"},
        {"frmAccGenrMéteuseEtendue", "Label1", "Noms dont le féminin se termine par euse ou trice"},
        {"frmAccNombNom2", "Label1(21)", "un cartable"},
        {"frmAccNombNom3", "Label1(6)", "un unau"},
        {"frmAccNombNom6", "cmdRC", "Listes étendues"},
        {"frmAccGenrMétEre", "cmdListeEtendue", "Liste étendue"},
    };
    for (const auto& c : texts) EXPECT_EQ(PageState(page(c.page), true).text(c.control), c.text) << c.page;
    EXPECT_EQ(page("frmAccGenrMétereEtendue").boxes[1].toolTip,
              "Métiers dont le nom se termine par ienne ou onne au féminin");
}

TEST(LessonPageTable, ElevenPagesCloseTheAilPage) {
    const std::set<std::string> expected{
        "frmAccGenrAnimDom",        "frmAccGenrAnimSau",       "frmAccGenrAnimaux", "frmAccGenrMembFam",
        "frmAccGenrMétInvE",        "frmAccGenrMétEuse",       "frmAccGenrMétEre",  "frmAccGenrMétInvEtendue",
        "frmAccGenrMéteuseEtendue", "frmAccGenrMétereEtendue", "frmAccGenAdjcdfgk",
    };
    std::set<std::string> closing;
    for (const Page& p : pages())
        if (p.closesAilPage) closing.insert(p.name);
    EXPECT_EQ(closing, expected);
}

TEST(LessonPageTable, DeterminerPagesColourTheirWords) {
    const struct {
        const char* page;
        const char* text;
        Rgb colour;
    } cases[] = {
        {"frmAccGenDet", "la", {0xFF, 0x00, 0x00}},
        {"frmAccGenDet", "le", {0x00, 0x80, 0x00}},
        {"frmAccGenDet", "chienne", {0x00, 0x00, 0xC0}},
        {"frmAccGenDet", " ami", {0x00, 0x00, 0xC0}},
        {"frmAccNomDet", "les", {0x80, 0x00, 0x00}},
        {"frmAccNomDet", "le", {0x00, 0x00, 0x00}},
        {"frmAccNomDet", "fêtes\u202F!", {0x00, 0x00, 0xFF}},
        {"frmAccNomDet", "petits chiens", {0x00, 0x00, 0xC0}},
    };
    for (const auto& c : cases) {
        const auto& labels = page(c.page).labels;
        const auto found =
            std::find_if(labels.begin(), labels.end(), [&](const Label& l) { return l.text == c.text; });
        ASSERT_NE(found, labels.end()) << c.page << " '" << c.text << "'";
        EXPECT_EQ(found->color, c.colour) << c.page << " '" << c.text << "'";
    }
    // Three framed groups on each.
    EXPECT_EQ(page("frmAccGenDet").shapes.size(), 3u);
    EXPECT_EQ(page("frmAccNomDet").shapes.size(), 3u);
}

// --- Menu, rules window, help ---------------------------------------------------------

TEST(LessonMenu, EntriesOpenTheTopicPagesInMenuOrder) {
    const char* entries[] = {
        "mnuAccGenreDet",   "mnuAccNombDet",  "mnuPlurNomGén",     "mnuPlurNomsxz",   "mnuPlurNomaueau",
        "mnuPlurNomou",     "mnuPlurNomeu",   "mnuPlurNomal",      "mnuPlurNomail",   "mnuAnimDom",
        "mnuAnimSauv",      "mnuAnimaux",     "mnuMembFam",        "mnuMétierInvE",   "mnuMétierEuse",
        "mnuMétierEre",     "mnuPlurAdjGén",  "mnuPlurAdjsxeaueu", "mnuPlurAdjalou",  "mnuAdjCouleur",
        "mnuFémAdjVoyelle", "mnuFémAdjcdfgk", "mnuFémAdjl",        "mnuFémAdjn",      "mnuFémAdjr",
        "mnuFémAdjs",       "mnuFémAdjt",     "mnuFémAdjx",        "mnuPlurNomsComp",
    };
    std::vector<std::string> opened;
    for (const char* entry : entries) {
        const std::optional<std::string> target = pageForMenuEntry(entry);
        ASSERT_TRUE(target.has_value()) << entry;
        const Page* p = findPage(*target);
        ASSERT_NE(p, nullptr) << entry << " -> " << *target;
        EXPECT_FALSE(p->extendedPage) << entry;
        opened.push_back(*target);
    }
    EXPECT_EQ(opened, topicPagesInOrder());
    for (const char* other : {"mnuPlurNomsComm", "mnuMascFémNoms", "mnuMétiers", "mnuPlurAdk", "mnuFémAdj",
                              "mnuRègles", "mnuSép1", "mnuListesEtendues", ""}) {
        EXPECT_EQ(pageForMenuEntry(other), std::nullopt) << other;
    }
}

TEST(LessonMenu, RulesButtonsOfferTheSameTopicsAsTheMenu) {
    const std::vector<RulesButton>& buttons = rulesButtons();
    ASSERT_EQ(buttons.size(), 33u);
    std::vector<std::string> opened;
    std::set<int> headings;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RulesButton& b = buttons[i];
        EXPECT_EQ(b.index, static_cast<int>(i));
        EXPECT_GE(b.row, 1);
        EXPECT_LE(b.row, 14);
        EXPECT_FALSE(b.text.empty());
        if (b.page.empty()) {
            headings.insert(b.index);
            continue;
        }
        const Page* p = findPage(b.page);
        ASSERT_NE(p, nullptr) << b.index << " -> " << b.page;
        EXPECT_FALSE(p->extendedPage) << b.index;
        opened.push_back(b.page);
    }
    EXPECT_EQ(headings, (std::set{4, 10, 19, 23}));
    EXPECT_EQ(opened, topicPagesInOrder());

    const struct {
        int index;
        const char* text;
        int row;
    } cases[] = {
        {3, "Pluriel des noms communs terminés au singulier par s, x ou z (Rappel règle générale)", 3},
        {13, "d'animaux domestiques ou sauvages", 6},
        {16, "de métiers dont le féminin se termine par euse ou trice", 6},
        {14, "des membres de la famille", 7},
        {17, "de métiers dont le féminin se termine par ère ou enne ou onne", 7},
        {15, "de métiers invariables ou féminin avec e ajouté", 8},
        {19, "Pluriel des adjectifs qualificatifs", 10},
        {22, "indiquant une couleur", 10},
        {25, "c, d, f, g ou k", 12},
        {32, "Pluriel des noms composés", 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(c.index)].text, c.text) << c.index;
        EXPECT_EQ(buttons[static_cast<std::size_t>(c.index)].row, c.row) << c.index;
    }
}

TEST(LessonMenu, HelpPagesOfTheLevelsAreTopicPages) {
    int withPage = 0;
    for (const exercise::LevelSettings& level : exercise::levelSettings()) {
        if (level.help != exercise::HelpRule::Page) continue;
        ++withPage;
        const Page* p = findPage(level.page);
        ASSERT_NE(p, nullptr) << level.visible << " -> " << level.page;
        EXPECT_FALSE(p->extendedPage) << level.visible;
    }
    EXPECT_GT(withPage, 0);
}

TEST(LessonFiles, RuleAndCompoundListNames) {
    EXPECT_EQ(ruleFileName(1), "Règle1.rtf");
    EXPECT_EQ(ruleFileName(110), "Règle110.rtf");
    EXPECT_EQ(compoundListFileName(ListKind::Simple, "A"), "PLURIEL NOMS COMPOSES   SIMPLE   A.rtf");
    EXPECT_EQ(compoundListFileName(ListKind::Extended, "JK"), "PLURIEL NOMS COMPOSES   ETENDU   JK.rtf");

    const std::vector<LetterButton>& letters = letterButtons();
    ASSERT_EQ(letters.size(), 21u);
    std::string groups;
    for (const LetterButton& l : letters) {
        EXPECT_FALSE(l.caption.empty());
        groups += l.group.empty() ? "-" : l.group;
    }
    EXPECT_EQ(groups, "ABCDEFGHIJKLMNOPQRSTUVWZ");
    EXPECT_EQ(letters[9].caption, "J-K");
    EXPECT_EQ(letters[19].caption, "U-V");
    EXPECT_EQ(letters[20].caption, "W-Z");
}

// --- Load step and options --------------------------------------------------------------

TEST(LessonLoad, OptionDecidesWhichButtonsAreOffered) {
    const struct {
        const char* page;
        const char* button;
        bool shownWithoutOption;
    } cases[] = {
        {"frmAccNombNom6", "cmdRC", false},
        {"frmAccNombNom8", "cmdRC", false},
        {"frmAccGenrMétInvE", "cmdListeEtendue", false},
        {"frmAccGenAdjn", "cmd1", false},
        {"frmAccGenAdjn", "cmd2", false},
        {"frmAccGenAdjn", "cmd3", false},
        {"frmAccGenAdjn", "cmd4", false},
        {"frmAccGenAdjn", "cmd5", false},
        {"frmAccNombAdj4", "cmd1", false},
        {"frmAccNombAdj4", "cmd2", false},
        {"frmAccNombAdj2", "cmd3", false},
        {"frmAccNombNomComp", "cmd2", false},
        {"frmAccNombNomComp", "cmd1", true},
        {"frmAccGenAdjVoy", "cmd1", true},
        {"frmAccGenAdjcdfgk", "cmd1", true},
        {"frmAccNombNom6", "cmdFermer", true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PageState(page(c.page), true).visible(c.button)) << c.page << " " << c.button;
        EXPECT_EQ(PageState(page(c.page), false).visible(c.button), c.shownWithoutOption)
            << c.page << " " << c.button;
    }
    // A hidden button does nothing.
    PageState nom6(page("frmAccNombNom6"), false);
    EXPECT_EQ(nom6.click("cmdRC", true).openPage, "");
}

TEST(LessonLoad, BoxesShowTheirSimpleFileAndOverlaysStartHidden) {
    const struct {
        const char* page;
        const char* box;
        const char* file;
        bool visible;
    } cases[] = {
        {"frmAccNombNom8", "RTB1", "Règle27.rtf", true},
        {"frmAccNombNom8", "RTB2", "Règle26.rtf", true},
        {"frmAccGenAdjx", "RTB(2)", "Règle150.rtf", true},
        {"frmAccGenAdjn", "RTB(5)", "Règle110.rtf", true},
        {"frmAccNombAdj2", "RTB3", "", false},
        {"frmAccNombAdj3", "RTB4", "", false},
        {"frmAccNombNomComp", "RTB5", "", false},
        {"frmAccNombNomComp", "RTB4", "Règle84.rtf", true},
        {"frmAccGenDet", "RTB1", "", false},
    };
    for (const auto& c : cases) {
        const PageState state(page(c.page), true);
        EXPECT_EQ(state.boxFile(c.box), c.file) << c.page << " " << c.box;
        EXPECT_EQ(state.visible(c.box), c.visible) << c.page << " " << c.box;
    }
}

TEST(LessonLoad, CloseAndOpenOutcomes) {
    const struct {
        const char* page;
        const char* button;
        bool close;
        const char* opens;
    } cases[] = {
        {"frmAccGenDet", "cmdFermer", true, ""},
        {"frmAccNombNom6", "cmdRC", false, "frmAccNombNom7"},
        {"frmAccNombNom8", "cmdRC", false, "frmAccNombNom9"},
        {"frmAccNombNom9", "cmdFermer", true, ""},
        {"frmAccGenrMétEuse", "cmdListeEtendue", false, "frmAccGenrMéteuseEtendue"},
        {"frmAccGenrMétereEtendue", "cmdListeSimple", true, ""},
        {"frmAccGenrMétInvEtendue", "cmdFermer", false, ""},
        {"frmAccGenAdjl", "cmdUnknown", false, ""},
    };
    for (const auto& c : cases) {
        PageState state(page(c.page), true);
        const PageState::Outcome outcome = state.click(c.button, true);
        EXPECT_EQ(outcome.close, c.close) << c.page << " " << c.button;
        EXPECT_EQ(outcome.openPage, c.opens) << c.page << " " << c.button;
    }
    EXPECT_EQ(PageState(page("frmAccGenrMétInvEtendue"), true).text("cmdListeSimple"),
              "Retour à la liste simple");
}

// --- List toggles -----------------------------------------------------------------------

TEST(LessonListToggle, CaptionsAndFilesSwitchAndComeBack) {
    const struct {
        const char* page;
        const char* button;
        const char* simpleCaption;
        const char* extendedCaption;
        std::vector<std::pair<const char*, const char*>> boxes;  // box, file after one click
    } cases[] = {
        {"frmAccGenAdjVoy",
         "cmd1",
         "Listes étendues",
         "Listes simples",
         {{"RTB(6)", "Règle152.rtf"}, {"RTB(7)", "Règle154.rtf"}, {"RTB(8)", "Règle156.rtf"}}},
        {"frmAccGenAdjcdfgk",
         "cmd1",
         "Listes étendues",
         "Listes simples",
         {{"RTB(5)", "Règle158.rtf"}, {"RTB(6)", "Règle160.rtf"}}},
        {"frmAccGenAdjn", "cmd3", "Liste étendue", "Liste simple", {{"RTB(5)", "Règle102.rtf"}}},
        {"frmAccGenAdjr", "cmd3", "Liste étendue", "Liste simple", {{"RTB(3)", "Règle120.rtf"}}},
        {"frmAccGenAdjs", "cmd1", "Liste étendue", "Liste simple", {{"RTB(4)", "Règle161.rtf"}}},
        {"frmAccGenAdjs", "cmd2", "Liste étendue", "Liste simple", {{"RTB(5)", "Règle131.rtf"}}},
        {"frmAccGenAdjx", "cmd1", "Liste étendue", "Liste simple", {{"RTB(2)", "Règle149.rtf"}}},
    };
    for (const auto& c : cases) {
        PageState state(page(c.page), true);
        const PageState start = state;
        EXPECT_EQ(state.text(c.button), c.simpleCaption) << c.page;
        state.click(c.button, false);  // the option does not matter once the page is open
        EXPECT_EQ(state.text(c.button), c.extendedCaption) << c.page;
        EXPECT_TRUE(state.visible(c.button)) << c.page;
        for (const Box& b : page(c.page).boxes) {
            const auto changed = std::find_if(c.boxes.begin(), c.boxes.end(),
                                              [&](const auto& x) { return b.name == x.first; });
            const std::string expected = changed != c.boxes.end() ? changed->second : start.boxFile(b.name);
            EXPECT_EQ(state.boxFile(b.name), expected) << c.page << " " << b.name;
        }
        state.click(c.button, true);
        EXPECT_EQ(state.text(c.button), c.simpleCaption) << c.page;
        for (const Box& b : page(c.page).boxes)
            EXPECT_EQ(state.boxFile(b.name), start.boxFile(b.name)) << c.page << " " << b.name;
    }
}

TEST(LessonListToggle, EveryToggleReturnsToItsStartAfterTwoClicks) {
    for (const Page& p : pages()) {
        for (const Button& toggle : p.buttons) {
            if (toggle.action != Action::ListToggle) continue;
            PageState state(p, true);
            const PageState start = state;
            state.click(toggle.name, true);
            EXPECT_NE(state.text(toggle.name), start.text(toggle.name)) << p.name << " " << toggle.name;
            for (const std::string& target : toggle.targets) {
                const auto box = std::find_if(p.boxes.begin(), p.boxes.end(),
                                              [&](const Box& b) { return b.name == target; });
                EXPECT_EQ(state.boxFile(target), ruleFileName(box->extended)) << p.name << " " << target;
            }
            state.click(toggle.name, true);
            EXPECT_EQ(state.text(toggle.name), start.text(toggle.name)) << p.name << " " << toggle.name;
            for (const Box& b : p.boxes) EXPECT_EQ(state.boxFile(b.name), start.boxFile(b.name)) << p.name;
        }
    }
}

// --- Overlay pages ------------------------------------------------------------------------

void expectShown(const PageState& state, std::initializer_list<const char*> names, bool shown,
                 const std::string& when) {
    for (const char* name : names) EXPECT_EQ(state.visible(name), shown) << name << " " << when;
}

TEST(LessonOverlay, SxEauAdjectivesShowOneListAndDepartHidesItself) {
    const struct {
        const char* button;
        const char* overlay;
        const char* rule;
    } cases[] = {
        {"cmd1", "Règle62.rtf", "Règle57.rtf"},
        {"cmd2", "Règle63.rtf", "Règle57.rtf"},
        {"cmd3", "Règle64.rtf", "Règle65.rtf"},
    };
    const auto grid = {"RTB2(0)", "RTB2(1)", "RTB2(2)",        "RTB2(3)",
                       "RTB2(4)", "RTB2(5)", "lblSingPlur(0)", "lblSingPlur(1)"};
    for (const auto& c : cases) {
        PageState state(page("frmAccNombAdj2"), true);
        expectShown(state, {"RTB3", "cmdDépart"}, false, "at start");
        state.click(c.button, true);
        EXPECT_EQ(state.boxFile("RTB3"), c.overlay) << c.button;
        EXPECT_EQ(state.boxFile("RTB1"), c.rule) << c.button;
        expectShown(state, {"RTB3", "cmdDépart", "RTB1"}, true, c.button);
        expectShown(state, {"cmd1", "cmd2", "cmd3"}, false, c.button);
        expectShown(state, grid, false, c.button);

        state.click("cmdDépart", false);  // the option is read again, now unchecked
        EXPECT_EQ(state.boxFile("RTB1"), "Règle57.rtf") << c.button;
        expectShown(state, {"RTB3", "cmdDépart", "cmd1", "cmd2", "cmd3"}, false, "after Départ");
        expectShown(state, grid, true, "after Départ");
    }
    PageState checked(page("frmAccNombAdj2"), false);
    checked.click("cmd1", true);  // hidden: nothing happens
    EXPECT_FALSE(checked.visible("RTB3"));
}

TEST(LessonOverlay, AlOuAdjectivesKeepDepartVisible) {
    const auto middle = {"RTB2(0)", "RTB2(1)", "RTB2(2)", "RTB2(3)"};
    PageState state(page("frmAccNombAdj3"), true);
    state.click("cmd1", true);
    EXPECT_EQ(state.boxFile("RTB3"), "Règle74.rtf");
    expectShown(state, {"RTB3", "RTB1", "cmdDépart"}, true, "cmd1");
    expectShown(state, {"RTB4", "RTB2(4)", "cmd1", "cmd2"}, false, "cmd1");
    expectShown(state, middle, false, "cmd1");

    state.click("cmdDépart", false);
    expectShown(state, {"RTB1", "RTB2(4)", "cmdDépart"}, true, "Départ, option off");
    expectShown(state, middle, true, "Départ, option off");
    expectShown(state, {"RTB3", "RTB4", "cmd1", "cmd2"}, false, "Départ, option off");
    state.click("cmdDépart", true);
    expectShown(state, {"cmd1", "cmd2", "cmdDépart"}, true, "Départ, option on");

    state.click("cmd2", true);
    EXPECT_EQ(state.boxFile("RTB4"), "Règle75.rtf");
    expectShown(state, {"RTB4", "RTB2(4)", "cmdDépart"}, true, "cmd2");
    expectShown(state, {"RTB1", "RTB3", "cmd1", "cmd2"}, false, "cmd2");
    expectShown(state, middle, false, "cmd2");
    state.click("cmdDépart", true);
    expectShown(state, {"RTB1", "cmd1", "cmd2", "cmdDépart"}, true, "Départ after cmd2");
    expectShown(state, {"RTB3", "RTB4"}, false, "Départ after cmd2");
}

TEST(LessonOverlay, ColourAdjectivesCoverTheTwoUpperBoxes) {
    const struct {
        const char* button;
        const char* overlay;
    } cases[] = {{"cmd1", "Règle80.rtf"}, {"cmd2", "Règle79.rtf"}};
    for (const auto& c : cases) {
        PageState state(page("frmAccNombAdj4"), true);
        state.click(c.button, true);
        EXPECT_EQ(state.boxFile("RTB3"), c.overlay);
        expectShown(state, {"RTB3", "RTB4", "cmdDépart"}, true, c.button);
        expectShown(state, {"RTB1", "RTB2", "cmd1", "cmd2"}, false, c.button);
        state.click("cmdDépart", false);
        expectShown(state, {"RTB1", "RTB2", "RTB4", "cmdDépart"}, true, "Départ");
        expectShown(state, {"RTB3", "cmd1", "cmd2"}, false, "Départ");
    }
}

// --- Compound nouns -------------------------------------------------------------------------

TEST(LessonCompoundNouns, ListKindLettersAndDepart) {
    const Page& comp = page("frmAccNombNomComp");
    PageState state(comp, true);
    const Rect centred = *state.geometry("Label4");
    EXPECT_EQ(state.geometry("cmd1"), state.geometry("cmdDépart"));
    EXPECT_EQ(state.listKind(), std::nullopt);
    expectShown(state, {"cmd1", "cmd2", "RTB1", "RTB2", "RTB3", "RTB4", "Label4"}, true, "at start");
    expectShown(state, {"cmdDépart", "RTB5", "Label1", "cmdLettre(0)", "cmdLettre(20)"}, false, "at start");
    state.click("cmdLettre(0)", true);  // hidden: nothing happens
    EXPECT_EQ(state.boxFile("RTB5"), "");

    state.click("cmd2", true);
    EXPECT_EQ(state.listKind(), ListKind::Extended);
    EXPECT_EQ(state.text("Label1"), "Listes étendues");
    EXPECT_EQ(state.color("Label1"), (Rgb{0x00, 0xFF, 0x00}));
    expectShown(state, {"cmdDépart", "RTB5", "Label1", "cmdLettre(0)", "cmdLettre(20)"}, true, "cmd2");
    expectShown(state, {"cmd1", "cmd2", "RTB1", "RTB2", "RTB3", "RTB4"}, false, "cmd2");
    EXPECT_LT(state.geometry("Label4")->x + state.geometry("Label4")->width, kPageWidth / 2);

    state.click("cmdLettre(9)", true);
    EXPECT_EQ(state.boxFile("RTB5"), "PLURIEL NOMS COMPOSES   ETENDU   JK.rtf");
    state.click("cmdLettre(19)", true);
    EXPECT_EQ(state.boxFile("RTB5"), "PLURIEL NOMS COMPOSES   ETENDU   UV.rtf");
    state.click("cmdLettre(20)", true);
    EXPECT_EQ(state.boxFile("RTB5"), "PLURIEL NOMS COMPOSES   ETENDU   WZ.rtf");
    state.click("cmdLettre(18)", true);
    EXPECT_EQ(state.boxFile("RTB5"), "PLURIEL NOMS COMPOSES   ETENDU   T.rtf");

    state.click("cmdDépart", true);
    EXPECT_EQ(state.boxFile("RTB5"), "");
    EXPECT_EQ(state.geometry("Label4"), centred);
    EXPECT_EQ(state.text("Label4"), "Pluriel des noms composés");
    expectShown(state, {"cmd1", "cmd2", "RTB1", "RTB2", "RTB3", "RTB4"}, true, "Départ");
    expectShown(state, {"cmdDépart", "RTB5", "Label1", "cmdLettre(0)", "cmdLettre(20)"}, false, "Départ");
    const auto kind = std::find_if(comp.labels.begin(), comp.labels.end(),
                                   [](const Label& l) { return l.name == "Label1"; });
    ASSERT_NE(kind, comp.labels.end());
    EXPECT_EQ(kind->background, (Rgb{0x00, 0x00, 0x40}));
}

TEST(LessonCompoundNouns, SimpleListsWithoutTheOption) {
    PageState state(page("frmAccNombNomComp"), false);
    EXPECT_FALSE(state.visible("cmd2"));
    state.click("cmd1", false);
    EXPECT_EQ(state.listKind(), ListKind::Simple);
    EXPECT_EQ(state.text("Label1"), "Listes simples");
    EXPECT_EQ(state.color("Label1"), (Rgb{0xFF, 0x00, 0x00}));
    state.click("cmdLettre(0)", false);
    EXPECT_EQ(state.boxFile("RTB5"), "PLURIEL NOMS COMPOSES   SIMPLE   A.rtf");
    state.click("cmdDépart", false);
    EXPECT_TRUE(state.visible("cmd1"));
    EXPECT_EQ(state.text("cmd1"), "Listes simples");
    EXPECT_FALSE(state.visible("cmd2"));
    // The option checked meanwhile shows "Listes étendues" at the next "&Départ" only.
    state.click("cmd1", true);
    state.click("cmdDépart", true);
    EXPECT_TRUE(state.visible("cmd2"));
}

TEST(LessonCompoundNouns, LetterButtonsStandInSevenRowsOfThree) {
    const PageState state(page("frmAccNombNomComp"), true);
    for (int i = 0; i < 21; ++i) {
        const std::string name = "cmdLettre(" + std::to_string(i) + ")";
        EXPECT_EQ(state.text(name), letterButtons()[static_cast<std::size_t>(i)].caption);
        if (i % 3 == 0) continue;
        const Rect left = *state.geometry("cmdLettre(" + std::to_string(i - 1) + ")");
        const Rect here = *state.geometry(name);
        EXPECT_EQ(here.y, left.y) << name;
        EXPECT_GT(here.x, left.x) << name;
    }
    for (int row = 1; row < 7; ++row) {
        EXPECT_GT(state.geometry("cmdLettre(" + std::to_string(3 * row) + ")")->y,
                  state.geometry("cmdLettre(" + std::to_string(3 * row - 3) + ")")->y);
        EXPECT_EQ(state.geometry("cmdLettre(" + std::to_string(3 * row) + ")")->x,
                  state.geometry("cmdLettre(0)")->x);
    }
}

}  // namespace
}  // namespace motavia::lessons
