/*
 * Checks the text, help-page and button-layout rules behind the levels of a French grammar
 * exercise by running tables of inputs against expected results. The label, dots, wrong-word and
 * normalising tests call their rule function directly, while the help tests first turn a level
 * code into its settings and pass those to helpPages with the phrase, the expected answer, the
 * first label and the text in the box. Each test builds its own table and shares no changing state
 * with another, so they can run in any order. Texts are compared exactly: capitals, accents,
 * doubled blanks and trailing blanks all count.
 */
#include "exercise/level_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace motavia::exercise {

// Readable failure messages for the dots edits.
static void PrintTo(const DotsEdit& edit, std::ostream* out) {
    // The caret's numeric value is the index here, so the names must stand in the order of the
    // Caret values, and a new value needs a name too or the lookup runs past the array. GoogleTest
    // finds PrintTo through the namespace of DotsEdit, which is why it stands outside the unnamed
    // namespace below.
    static const char* const carets[] = {"Start", "End", "BeforeLast"};
    *out << '"' << edit.text << "\" caret " << carets[static_cast<int>(edit.caret)];
}

namespace {

using Pages = std::vector<std::string>;

// Looks a level up for the help tests and throws when the code is unknown. A mistyped code then
// fails its test with that code in the message, instead of a null pointer being followed. The
// settings are returned by reference, without a copy.
const LevelSettings& level(std::string_view code) {
    const LevelSettings* found = findLevel(code);
    if (found == nullptr) throw std::invalid_argument(std::string(code));
    return *found;
}

// --- Category texts --------------------------------------------------------

TEST(CategoryTexts, EachRuleOnBothBranches) {
    // The odd spellings show which side of each rule is the fallback. Gender tests for "masculin"
    // and Number for "singulier"; other text is kept as label1 and gets that tested word as
    // label2, so "Masculin" gives "Masculin" and "masculin". AdjectiveGender and the two Attribute
    // rules drop unknown text and show the feminine pair, so "masculin " with its trailing blank
    // gives "fém sing" and "masc sing". Fixed gives the same pair whatever the category.
    const struct {
        CategoryRule rule;
        const char* category;
        CategoryTexts texts;
    } cases[] = {
        {CategoryRule::Gender, "masculin", {"masculin", "féminin"}},
        {CategoryRule::Gender, "féminin", {"féminin", "masculin"}},
        {CategoryRule::Gender, "Masculin", {"Masculin", "masculin"}},
        {CategoryRule::Gender, "masculin ", {"masculin ", "masculin"}},
        {CategoryRule::Gender, "", {"", "masculin"}},
        {CategoryRule::Number, "singulier", {"singulier", "pluriel"}},
        {CategoryRule::Number, "pluriel", {"pluriel", "singulier"}},
        {CategoryRule::Number, "Singulier", {"Singulier", "singulier"}},
        {CategoryRule::AdjectiveGender, "masculin", {"masculin", "féminin"}},
        {CategoryRule::AdjectiveGender, "féminin", {"fém sing", "masc sing"}},
        {CategoryRule::AdjectiveGender, "masculin ", {"fém sing", "masc sing"}},
        {CategoryRule::Attribute19A, "masculin singulier", {"masc sing", "fém sing"}},
        {CategoryRule::Attribute19A, "féminin singulier", {"fém sing", "masc sing"}},
        {CategoryRule::Attribute19A, "masculin", {"fém sing", "masc sing"}},
        {CategoryRule::Attribute19B, "masculin singulier", {"masc sing", "masc plur"}},
        {CategoryRule::Attribute19B, "féminin singulier", {"fém sing", "fém plur"}},
        {CategoryRule::Attribute19B, "Masculin singulier", {"fém sing", "fém plur"}},
        {CategoryRule::Fixed, "pluriel", {"singulier", "pluriel"}},
        {CategoryRule::Fixed, "", {"singulier", "pluriel"}},
    };
    for (const auto& c : cases) {
        // The third argument is the record's second label, which the rules in this table must
        // ignore. If Gender used it, for example, label2 would come out as "fém plur" instead of
        // "féminin" or "masculin".
        const CategoryTexts got = categoryTexts(c.rule, c.category, "fém plur");
        EXPECT_EQ(got.label1, c.texts.label1) << static_cast<int>(c.rule) << " '" << c.category << "'";
        EXPECT_EQ(got.label2, c.texts.label2) << static_cast<int>(c.rule) << " '" << c.category << "'";
    }
}

// 19E and 20E show their records' own labels, exactly as read.
TEST(CategoryTexts, FromTheRecordAsRead) {
    // Both labels pass through in the order given, with no trimming, case change or fallback. The
    // next rows prove it with a leading blank, a capital and a doubled blank.
    EXPECT_EQ(categoryTexts(CategoryRule::FromRecord, "masc sing", "fém plur"),
              (CategoryTexts{"masc sing", "fém plur"}));
    EXPECT_EQ(categoryTexts(CategoryRule::FromRecord, " Fém Sing", "masc  plur "),
              (CategoryTexts{" Fém Sing", "masc  plur "}));
    // Empty labels stay empty; no default pair is put in their place.
    EXPECT_EQ(categoryTexts(CategoryRule::FromRecord, "", ""), (CategoryTexts{"", ""}));
}

// The categories a level reads are those whose labels fit the item; any
// other text (a different case, a trailing blank, the other branch of a
// one-way rule) is not among them.
TEST(CategoryTexts, CategoriesEachRuleReads) {
    using Texts = std::vector<std::string_view>;
    // The comparison below is between vectors, so the order of the categories counts as well as
    // their presence. AdjectiveGender lists one category because "féminin" takes the same fallback
    // branch as unknown text.
    const struct {
        CategoryRule rule;
        Texts read;
    } cases[] = {
        {CategoryRule::Gender, {"masculin", "féminin"}},
        {CategoryRule::Number, {"singulier", "pluriel"}},
        {CategoryRule::AdjectiveGender, {"masculin"}},
        {CategoryRule::Attribute19A, {"masculin singulier", "féminin singulier"}},
        {CategoryRule::Attribute19B, {"masculin singulier", "féminin singulier"}},
        {CategoryRule::Fixed, {"singulier"}},
        {CategoryRule::FromRecord, {"masc sing", "fém sing", "masc plur", "fém plur"}},
    };
    for (const auto& c : cases) {
        const auto read = categoriesRead(c.rule);
        // Copying through begin and end lets the comparison work whatever kind of range
        // categoriesRead returns.
        EXPECT_EQ(Texts(read.begin(), read.end()), c.read) << static_cast<int>(c.rule);
        // Each category read shows two different labels, and two categories
        // of one rule never show the same pair.
        std::vector<CategoryTexts> shown;
        for (const std::string_view category : read) {
            const CategoryTexts texts = categoryTexts(c.rule, category, "fém plur");
            // The record rule is exempt because its label2 is fixed to "fém plur" in this loop.
            // When the category is also "fém plur" both labels are equal, and rightly so. The
            // pairs still differ from one another, since label1 changes with each category.
            if (c.rule != CategoryRule::FromRecord) {
                EXPECT_NE(texts.label1, texts.label2) << category;
            }
            // The count is taken before the pair is added, so a pair is compared with the earlier
            // ones and not with itself.
            EXPECT_EQ(std::count(shown.begin(), shown.end(), texts), 0) << category;
            shown.push_back(texts);
        }
    }
}

// --- Dots button -----------------------------------------------------------

TEST(Dots, EditsAndCaret) {
    // The cutting rules take out the runs of five dots first and then drop characters from the
    // end. With RemoveCutOne, "des chats ....." becomes "des chats " and then "des chats".
    // RemoveCutOneOrTwo drops two when the template ends in three groups, so "des" with three
    // blanks becomes "des " with one; with two groups, or with a word after the third, it drops
    // one, which turns "bleus" into "bleu".
    const struct {
        DotsRule rule;
        const char* before;
        // Both the remaining text and the caret are compared. BeforeLast puts the caret in front
        // of the last character, which in a sentence template is the full stop: "La poule est
        // ......" loses a blank and five dots, and its sixth dot stays as that full stop.
        DotsEdit after;
    } cases[] = {
        {DotsRule::Remove, "..... chat", {" chat", Caret::Start}},
        {DotsRule::Remove, "un ..... et un .....", {"un  et un ", Caret::Start}},
        // Left to right without overlap: six dots leave one, nine leave four.
        {DotsRule::Remove, "......", {".", Caret::Start}},
        {DotsRule::Remove, ".........", {"....", Caret::Start}},
        {DotsRule::Remove, "....", {"....", Caret::Start}},
        {DotsRule::RemoveCaretAtEnd, "des .....", {"des ", Caret::End}},
        {DotsRule::RemoveCaretAtEnd, "une ..... .....", {"une  ", Caret::End}},
        {DotsRule::Empty, "des .....", {"", Caret::Start}},
        {DotsRule::Empty, "", {"", Caret::Start}},
        {DotsRule::RemoveCutOne, "des chats .....", {"des chats", Caret::End}},
        {DotsRule::RemoveCutOne, "des ..... .....", {"des ", Caret::End}},
        {DotsRule::RemoveCutTwo, "des ..... ..... .....", {"des ", Caret::End}},
        {DotsRule::RemoveCutOneOrTwo, "des ..... ..... .....", {"des ", Caret::End}},
        {DotsRule::RemoveCutOneOrTwo, "des ..... .....", {"des ", Caret::End}},
        {DotsRule::RemoveCutOneOrTwo, "des ..... ..... ..... bleus", {"des    bleu", Caret::End}},
        {DotsRule::RemoveBlankAndDots, "Le chat est .....", {"Le chat est", Caret::BeforeLast}},
        {DotsRule::RemoveBlankAndDots, "La poule est ......", {"La poule est.", Caret::BeforeLast}},
        // Dots with no blank before them stay.
        {DotsRule::RemoveBlankAndDots, ".....x ..... .....", {".....x", Caret::BeforeLast}},
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont ..... .", {"Les sont .", Caret::BeforeLast}},
        {DotsRule::RemoveDotsAndBlank, "..... ..... ..... .", {".", Caret::BeforeLast}},
        // Dots with no blank after them stay: a template written for the other rule.
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont ......", {"Les sont ......", Caret::BeforeLast}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyDots(c.rule, c.before), c.after)
            << static_cast<int>(c.rule) << " '" << c.before << "'";
}

TEST(Dots, CutsCharactersNotBytes) {
    // Cutting bytes would leave half of the "é" or "è" behind.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOne, "frère"), (DotsEdit{"frèr", Caret::End}));
    // The five dots go first, so the character cut is the "é", two bytes long in UTF-8.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOne, "café....."), (DotsEdit{"caf", Caret::End}));
    EXPECT_EQ(applyDots(DotsRule::RemoveCutTwo, "élevé....."), (DotsEdit{"éle", Caret::End}));
    // Two characters are four bytes here. Cutting two bytes would leave "é" instead of an empty
    // text.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutTwo, "éè....."), (DotsEdit{"", Caret::End}));
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOneOrTwo, "gâté....."), (DotsEdit{"gât", Caret::End}));
}

// A cut longer than the text must stop at the empty text, without failing or wrapping round, and
// the caret is still reported at the end.
TEST(Dots, CuttingNeverGoesBelowEmpty) {
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOne, "....."), (DotsEdit{"", Caret::End}));
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOne, ""), (DotsEdit{"", Caret::End}));
    // One character is left once the dots are gone, although the rule asks for two.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutTwo, "a....."), (DotsEdit{"", Caret::End}));
    // Removing the three groups leaves the two blanks between them, and the cut of two takes both.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOneOrTwo, "..... ..... ....."), (DotsEdit{"", Caret::End}));
}

TEST(Dots, TemplateWithoutDots) {
    // Four dots are too short a run, and dots parted by blanks are no run at all, so both count as
    // ordinary text. The empty text checks that a caret is still reported when there is no
    // character to stand beside.
    for (const char* text : {"", "les chats", "l'éléphant", "....", ". . . . ."}) {
        EXPECT_EQ(applyDots(DotsRule::Remove, text), (DotsEdit{text, Caret::Start})) << text;
        EXPECT_EQ(applyDots(DotsRule::RemoveCaretAtEnd, text), (DotsEdit{text, Caret::End})) << text;
        EXPECT_EQ(applyDots(DotsRule::RemoveBlankAndDots, text), (DotsEdit{text, Caret::BeforeLast})) << text;
    }
    // The cutting rules drop their characters all the same.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOne, "les chats"), (DotsEdit{"les chat", Caret::End}));
    EXPECT_EQ(applyDots(DotsRule::RemoveCutTwo, "les chats"), (DotsEdit{"les cha", Caret::End}));
    // Without three groups at the end this rule cuts one character, as in the table above.
    EXPECT_EQ(applyDots(DotsRule::RemoveCutOneOrTwo, "les chats"), (DotsEdit{"les chat", Caret::End}));
}

// What the pupil types in each gap to reach the answer, and the gap that has
// the caret; nothing when the box cannot be completed by typing in the gaps.
TEST(Dots, CompletionOfTheBoxTheButtonLeaves) {
    using Fill = std::optional<Completion>;
    // A completion holds the fixed pieces left in the box, the text typed between them and the
    // zero-based index of the gap with the caret. There is one more piece than there are gaps, and
    // joining them in turn gives the answer: "Les " + "chattes " + "sont " + "noires" + ".". Its
    // caret index is 1 because BeforeLast stands just before the full stop, in the second gap.
    const struct {
        DotsRule rule;
        const char* answerTemplate;
        // The typed text depends on what the dots rule has already removed. After RemoveCutOne the
        // box holds "des chevaux" with no blank, so the pupil must type " blancs" with one. After
        // Empty the whole answer goes into a single gap, however many groups the template had.
        const char* expected;
        // In the last row the final dots have no blank after them, so they stay in the box as text
        // that the answer lacks, and there is no completion.
        Fill completion;
    } cases[] = {
        {DotsRule::RemoveCaretAtEnd, "les .....", "les chats", Completion{{"les ", ""}, {"chats"}, 0}},
        {DotsRule::Remove, "..... chatte", "la chatte", Completion{{"", " chatte"}, {"la"}, 0}},
        {DotsRule::Empty, "..... ..... ..... .....", "une petite fille blonde",
         Completion{{"", ""}, {"une petite fille blonde"}, 0}},
        {DotsRule::RemoveCutOne, "des chevaux .....", "des chevaux blancs",
         Completion{{"des chevaux", ""}, {" blancs"}, 0}},
        {DotsRule::RemoveBlankAndDots, "La ..... est ......", "La chatte est noire.",
         Completion{{"La", " est", "."}, {" chatte", " noire"}, 1}},
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont ..... .", "Les chattes sont noires.",
         Completion{{"Les ", "sont ", "."}, {"chattes ", "noires"}, 1}},
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont ..... .", "Les sœurs sont ravies.",
         Completion{{"Les ", "sont ", "."}, {"sœurs ", "ravies"}, 1}},
        // Text left that the answer does not have.
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont ......", "Les chattes sont noires.", std::nullopt},
        {DotsRule::RemoveCaretAtEnd, "des .....", "les chats", std::nullopt},
        {DotsRule::RemoveBlankAndDots, "La ..... est ......", "La chatte sera noire.", std::nullopt},
        // A gap that would stay empty.
        {DotsRule::RemoveBlankAndDots, "La ..... est ......", "La est noire.", std::nullopt},
        {DotsRule::RemoveCaretAtEnd, "les .....", "les ", std::nullopt},
        // No gap at all, or the caret where no gap is.
        {DotsRule::RemoveCaretAtEnd, "les chats", "les chats", std::nullopt},
        {DotsRule::RemoveCaretAtEnd, "..... chats", "les chats", std::nullopt},
        {DotsRule::Remove, "les .....", "les chats", std::nullopt},
        {DotsRule::RemoveDotsAndBlank, "Les ..... sont .....", "Les chattes sont noires", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completion(c.rule, c.answerTemplate, c.expected), c.completion)
            << static_cast<int>(c.rule) << " '" << c.answerTemplate << "' -> '" << c.expected << "'";
}

// --- Wrong-word panel -------------------------------------------------------

TEST(WrongWords, CutAtEveryBlank) {
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(cutAtBlanks(""), Words{});
    EXPECT_EQ(cutAtBlanks("chat"), Words{"chat"});
    // The extra parentheses keep the commas between the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(cutAtBlanks("le chat"), (Words{"le", "chat"}));
    EXPECT_EQ(cutAtBlanks("le  chat"), (Words{"le", "", "chat"}));
    EXPECT_EQ(cutAtBlanks(" le chat "), (Words{"", "le", "chat", ""}));
    // Each blank ends a word, so one blank gives two empty words, while the empty text above gives
    // none. The wrong-word rows below agree: an empty box shows nothing, but a blank added at the
    // end shows an empty word.
    EXPECT_EQ(cutAtBlanks(" "), (Words{"", ""}));
}

// Words are compared by position. A slot holds the typed word when it differs from the expected
// word at that place or when the answer has no word there; it stays unset when the words match or
// nothing was typed there. An unset slot and an empty string are therefore different results, and
// mixing them up would hide a doubled or trailing blank.
TEST(WrongWords, PupilsWordsThatDifferAmongTheFirstFive) {
    using Slots = std::array<std::optional<std::string>, kWrongWordSlots>;
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char* typed;
        const char* expected;
        // Words are not realigned after an extra one. "La  chatte est noire." is cut into "La",
        // "", "chatte", "est", "noire.", so from the second place on each word meets the wrong
        // neighbour and is shown. In "Le chat est noir et blanc." the word "noir" differs from
        // "noir." by its full stop, "et" has no counterpart, and the sixth word is left out.
        Slots shown;
    } cases[] = {
        // The second and the fifth words differ.
        {"Les chatte sont très noire", "Les chattes sont très noires", {none, "chatte", none, none, "noire"}},
        // Three words of four typed: the missing one shows nothing.
        {"Les chattes sont", "Les chattes sont noires.", {none, none, none, none, none}},
        // A blank added at the end: an empty fifth word.
        {"Les chattes sont noires. ", "Les chattes sont noires.", {none, none, none, none, ""}},
        // Only the sixth word differs: nothing to show.
        {"Les deux chattes sont très noire.",
         "Les deux chattes sont très noires.",
         {none, none, none, none, none}},
        // The marker of an empty label is a word like any other.
        {"Le anticonstitutionnel est noir.",
         "Le chat est noir.",
         {none, "anticonstitutionnel", none, none, none}},
        // Case and accents count; two blanks give an empty word and shift the rest.
        {"la chatte Est noire.", "La chatte est noire.", {"la", none, "Est", none, none}},
        {"La  chatte est noire.", "La chatte est noire.", {none, "", "chatte", "est", "noire."}},
        // Extra words past the end of the answer are shown.
        {"Le chat est noir et blanc.", "Le chat est noir.", {none, none, none, "noir", "et"}},
        {"", "Le chat est noir.", {none, none, none, none, none}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrongWords(c.typed, c.expected), c.shown) << '"' << c.typed << '"';
}

// --- Normalisation ---------------------------------------------------------

TEST(NormaliseAnswer, OnlyLowerCaseLApostropheBlank) {
    // Each "l' " loses its blank in one pass from left to right, and the result is not searched
    // again. That is why "l'  arbre" keeps one of its two blanks; a second call would remove it,
    // so normalising twice is not the same as normalising once.
    const struct {
        const char* box;
        const char* normalised;
    } cases[] = {
        {"l' éléphant", "l'éléphant"},
        {"l'éléphant", "l'éléphant"},
        {"L' éléphant", "L' éléphant"},
        {"l' arbre et l' oiseau", "l'arbre et l'oiseau"},
        {"l'  arbre", "l' arbre"},  // one blank per occurrence
        {"l' l' ", "l'l'"},
        {"l’ arbre", "l’ arbre"},  // typographic apostrophe is left alone
        {"l'", "l'"},
        {"l '", "l '"},
        {" l' ", " l'"},
        {"", ""},
        {"Les Chats ", "Les Chats "},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseAnswer(c.box), c.normalised) << c.box;
}

// --- Help rules ------------------------------------------------------------

struct HelpCase {
    const char* phrase;
    const char* expected;
    // Pages are compared in order, and an empty list means that no help page opens.
    Pages pages;
};

// Runs a table against one level with the expected answer also standing as the text in the box, so
// the pupil's first word matches and the rows test the word rules alone. The label stays
// "singulier" even for rows that start from a plural, so their pages follow from the texts and not
// from the label.
void checkHelp(std::string_view code, const std::vector<HelpCase>& cases,
               std::string_view label1 = "singulier") {
    for (const auto& c : cases)
        EXPECT_EQ(helpPages(level(code), c.phrase, c.expected, label1, c.expected), c.pages)
            << code << ": '" << c.phrase << "' / '" << c.expected << "'";
}

TEST(HelpRules, Level10) {
    // Unchanged words open frmAccNombNom2 when they end in s, x or z, as "nez" does; "un lit" with
    // "des lit" is unchanged too but opens nothing. Both texts count for "au": "un tuyau" with
    // "des tuyaux" opens frmAccNombNom3, while "un landau" with "des landaus" has no "aux" and
    // drops to frmAccNombNom1, the page for a plain added s. For "ou", "eu", "al" and "ail" the
    // regular and irregular plurals share a page, as "bal" and "cheval" do.
    checkHelp("10", {
                        // Same word in both numbers.
                        {"un nez", "des nez", {"frmAccNombNom2"}},
                        {"une souris", "des souris", {"frmAccNombNom2"}},
                        {"un prix", "des prix", {"frmAccNombNom2"}},
                        {"des nez", "un nez", {"frmAccNombNom2"}},
                        {"os", "os", {"frmAccNombNom2"}},  // shorter than three: the whole texts compare
                                                           // "eau", or "au" with "aux".
                        {"un gâteau", "des gâteaux", {"frmAccNombNom3"}},
                        {"un tuyau", "des tuyaux", {"frmAccNombNom3"}},
                        {"un landau", "des landaus", {"frmAccNombNom1"}},
                        {"un bijou", "des bijoux", {"frmAccNombNom4"}},
                        {"un clou", "des clous", {"frmAccNombNom4"}},
                        {"un pneu", "des pneus", {"frmAccNombNom5"}},
                        {"un cheveu", "des cheveux", {"frmAccNombNom5"}},
                        {"un cheval", "des chevaux", {"frmAccNombNom6"}},
                        {"un bal", "des bals", {"frmAccNombNom6"}},
                        {"un travail", "des travaux", {"frmAccNombNom8"}},
                        {"un rail", "des rails", {"frmAccNombNom8"}},
                        // Plural starting phrases: the singular answer decides.
                        {"des chevaux", "un cheval", {"frmAccNombNom6"}},
                        {"des vitraux", "un vitrail", {"frmAccNombNom8"}},
                        {"des noyaux", "un noyau", {"frmAccNombNom3"}},
                        {"des bijoux", "un bijou", {}},
                        {"des chats", "un chat", {"frmAccNombNom1"}},
                        {"un chat", "des chats", {"frmAccNombNom1"}},
                        // Nothing holds.
                        {"un lit", "des lit", {}},
                        {"un chat", "un chat", {}},
                        {"", "", {}},
                        // Exact comparison: capitals are other letters.
                        {"UN BIJOU", "DES BIJOUX", {}},
                    });
}

TEST(HelpRules, Level11AddsTheDeterminerPageWhenTheFirstWordDiffers) {
    const LevelSettings& eleven = level("11");
    // Two independent checks feed the list: the noun page comes from the phrase and the expected
    // answer, and the determiner page is added after it when the box and the answer differ before
    // their first blank. "un lit" with "des lit" has no noun page, so typing "les lit" opens the
    // determiner page alone. Errors later in the box, such as "des chat", add nothing.
    const struct {
        const char* phrase;
        const char* expected;
        const char* box;
        Pages pages;
    } cases[] = {
        {"un chat", "des chats", "des chat", {"frmAccNombNom1"}},
        {"un chat", "des chats", "les chats", {"frmAccNombNom1", "frmAccNomDet"}},
        {"un chat", "des chats", "", {"frmAccNombNom1", "frmAccNomDet"}},
        {"un chat", "des chats", "des", {"frmAccNombNom1"}},  // no blank: the whole text
        {"un chat", "des chats", " des chats", {"frmAccNombNom1", "frmAccNomDet"}},  // empty first piece
        {"un chat", "des chats", "Des chats", {"frmAccNombNom1", "frmAccNomDet"}},
        {"un lit", "des lit", "des lits", {}},
        {"un lit", "des lit", "les lit", {"frmAccNomDet"}},
        {"un pneu", "des pneus", "dès pneus", {"frmAccNombNom5", "frmAccNomDet"}},
        {"un oeil", "yeux", "yeux", {}},
        {"un oeil", "yeux", "des yeux", {"frmAccNomDet"}},
        {"", "", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpPages(eleven, c.phrase, c.expected, "singulier", c.box), c.pages)
            << c.phrase << " / " << c.expected << " / '" << c.box << "'";
}

TEST(HelpRules, Level14D) {
    // Pairs given in both directions must open the same page, so the rule cannot rely on the
    // phrase being masculine. "un artiste" needs the noun unchanged with its final e, whereas
    // "avocat" with "avocate" fits none of the endings.
    checkHelp("14D", {
                         {"un vendeur", "une vendeuse", {"frmAccGenrMétEuse"}},
                         {"un acteur", "une actrice", {"frmAccGenrMétEuse"}},
                         {"une coiffeuse", "un coiffeur", {"frmAccGenrMétEuse"}},
                         {"une directrice", "un directeur", {"frmAccGenrMétEuse"}},
                         {"un boulanger", "une boulangère", {"frmAccGenrMétEre"}},
                         {"une boulangère", "un boulanger", {"frmAccGenrMétEre"}},
                         {"un pharmacien", "une pharmacienne", {"frmAccGenrMétEre"}},
                         {"une pharmacienne", "un pharmacien", {"frmAccGenrMétEre"}},
                         {"un patron", "une patronne", {"frmAccGenrMétEre"}},
                         {"un artiste", "une artiste", {"frmAccGenrMétInvE"}},
                         {"un avocat", "une avocate", {}},
                         {"un ARTISTE", "une ARTISTE", {}},
                         {"", "", {}},
                     });
}

TEST(HelpRules, Level18I) {
    // The end of the whole phrase decides, not the adjective: "un bon maître" is read at its final
    // "e". "fou" must be recognised apart from the vowels, since "aigu" also ends in "u" but opens
    // another page. A "t" is not enough either: "complet" and "sot" open a page and "plat" does
    // not.
    checkHelp("18I", {
                         {"un chat sympa", "une chatte sympa", {"frmAccGenAdjVoy"}},
                         {"un air aigu", "une voix aiguë", {"frmAccGenAdjVoy"}},
                         {"un bon maître", "une bonne maîtresse", {"frmAccGenAdjVoy"}},
                         {"un vin sec", "une boisson sèche", {"frmAccGenAdjcdfgk"}},
                         {"un avis bref", "une réponse brève", {"frmAccGenAdjcdfgk"}},
                         {"un garçon gentil", "une fille gentille", {"frmAccGenAdjl"}},
                         {"un homme fou", "une femme folle", {"frmAccGenAdjl"}},
                         {"un résultat nul", "une note nulle", {"frmAccGenAdjl"}},
                         {"des pains", "des miches", {"frmAccGenAdjn"}},
                         {"un objet léger", "une valise légère", {"frmAccGenAdjr"}},
                         {"léger", "légère", {"frmAccGenAdjr"}},  // four characters, five bytes
                         {"un mur bas", "une table basse", {"frmAccGenAdjs"}},
                         {"un repas complet", "une journée complète", {"frmAccGenAdjt"}},
                         {"un homme sot", "une femme sotte", {"frmAccGenAdjt"}},
                         {"un chat roux", "une chatte rousse", {"frmAccGenAdjx"}},
                         // The masculine's last letter decides, also in the plural.
                         {"un repas campagnard", "une soupe campagnarde", {"frmAccGenAdjcdfgk"}},
                         {"des tons clairs", "des couleurs claires", {"frmAccGenAdjr"}},
                         {"des chevaux libres", "des juments libres", {"frmAccGenAdjVoy"}},
                         {"un rosier épineux", "une ronce épineuse", {"frmAccGenAdjx"}},
                         // The blank belongs to the ending: "sec" glued to a word is not " sec".
                         {"un avissec", "", {}},
                         {"sec", "sèche", {}},
                         {"un mur plat", "une table plate", {}},
                         {"", "", {}},
                     });
}

TEST(HelpRules, Level19AReadsTheMasculineSentence) {
    const LevelSettings& nineteenA = level("19A");
    const struct {
        // This label tells which sentence is masculine: with "masc sing" it is the phrase, with
        // "fém sing" the expected answer. For "La chatte est petite." the answer "Le chat est
        // petit." is read, and the letter before its full stop, "t", opens frmAccGenAdjt. Reading
        // the phrase instead would find "e" and open the vowel page.
        const char* label1;
        const char* phrase;
        const char* expected;
        Pages pages;
    } cases[] = {
        {"masc sing", "Le chat est joli.", "La chatte est jolie.", {"frmAccGenAdjVoy"}},
        {"masc sing", "Le vin est sec.", "La boisson est sèche.", {"frmAccGenAdjcdfgk"}},
        {"masc sing", "Le chat est grand.", "La chatte est grande.", {"frmAccGenAdjcdfgk"}},
        {"masc sing", "Le garçon est gentil.", "La fille est gentille.", {"frmAccGenAdjl"}},
        {"masc sing", "Le chien est ancien.", "La chienne est ancienne.", {"frmAccGenAdjn"}},
        {"masc sing", "Le sac est léger.", "La valise est légère.", {"frmAccGenAdjr"}},
        {"masc sing", "Le mur est gris.", "La table est grise.", {"frmAccGenAdjs"}},
        {"masc sing", "Le chat est petit.", "La chatte est petite.", {"frmAccGenAdjt"}},
        {"masc sing", "Le chat est roux.", "La chatte est rousse.", {"frmAccGenAdjx"}},
        // A feminine starting sentence: the expected answer is the masculine one.
        {"fém sing", "La chatte est petite.", "Le chat est petit.", {"frmAccGenAdjt"}},
        {"fém sing", "La fille est gentille.", "Le garçon est gentil.", {"frmAccGenAdjl"}},
        {"fém sing", "La voiture est rouge.", "Le camion est rouge.", {"frmAccGenAdjVoy"}},
        // No page: a letter outside the table, an accent, no full stop, nothing before it.
        {"masc sing", "Le chat est doré.", "La chatte est dorée.", {}},
        {"masc sing", "Le chat est sage", "La chatte est sage", {}},
        {"masc sing", "Le pain est frais !", "", {}},
        {"masc sing", ".", ".", {}},
        {"masc sing", "", "", {}},
        {"masc sing", "Le chat est JOLI.", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpPages(nineteenA, c.phrase, c.expected, c.label1, ""), c.pages)
            << c.label1 << ": " << c.phrase << " / " << c.expected;
}

TEST(HelpRules, Level19BAlwaysOpensAPage) {
    // The phrase alone decides, as the expected answer is empty in each row. The order of the
    // checks matters: "lilas" and "bordeaux" end in s and x like "gris" and "roux", and would open
    // frmAccNombAdj2 if endings came before colours. Whole words are matched, so "couvert" is not
    // taken for "vert" nor "morose" for "rose". What fits nothing, even an empty phrase, falls to
    // frmAccNombAdj1.
    checkHelp("19B", {
                         {"Le chat est gris.", "", {"frmAccNombAdj2"}},
                         {"Le chat est roux.", "", {"frmAccNombAdj2"}},
                         {"Le chapeau est beau.", "", {"frmAccNombAdj2"}},
                         {"Le ciel est bleu.", "", {"frmAccNombAdj2"}},
                         {"Le chat est fou.", "", {"frmAccNombAdj3"}},
                         {"Le chef est loyal.", "", {"frmAccNombAdj3"}},
                         {"Le mur est blanc.", "", {"frmAccNombAdj4"}},
                         {"Le mur est bleu foncé.", "", {"frmAccNombAdj4"}},
                         {"Le mur est bleu pâle.", "", {"frmAccNombAdj4"}},
                         {"Le mur est bleu ciel.", "", {"frmAccNombAdj4"}},
                         {"La robe est bleu marine.", "", {"frmAccNombAdj4"}},
                         // Colours that stay the same in the plural: things' names, two
                         // words, two colours joined; looked for before the endings.
                         {"Le ballon est orange.", "", {"frmAccNombAdj4"}},
                         {"La chaussure est marron.", "", {"frmAccNombAdj4"}},
                         {"Le rideau est lilas.", "", {"frmAccNombAdj4"}},
                         {"Le sac est bordeaux.", "", {"frmAccNombAdj4"}},
                         {"Le meuble est acajou.", "", {"frmAccNombAdj4"}},
                         {"Le gant est gris perle.", "", {"frmAccNombAdj4"}},
                         {"L'œil est gris-bleu.", "", {"frmAccNombAdj4"}},
                         {"La vague est bleu-vert.", "", {"frmAccNombAdj4"}},
                         // Colours that agree, in both genders; the word itself, not its ending.
                         {"La feuille est verte.", "", {"frmAccNombAdj4"}},
                         {"La prune est violette.", "", {"frmAccNombAdj4"}},
                         {"Le chat est noir.", "", {"frmAccNombAdj4"}},
                         {"Le ciel est couvert.", "", {"frmAccNombAdj1"}},
                         {"Le temps est morose.", "", {"frmAccNombAdj1"}},
                         {"Le chat est petit.", "", {"frmAccNombAdj1"}},
                         {"Le ballon est orange", "", {"frmAccNombAdj1"}},  // no full stop
                         {"Le mur est vert", "", {"frmAccNombAdj1"}},       // no full stop
                         {".", "", {"frmAccNombAdj1"}},
                         {"Le mur est BLANC.", "", {"frmAccNombAdj1"}},  // exact comparison
                         {"", "", {"frmAccNombAdj1"}},
                     });
}

// --- Button places ---------------------------------------------------------

TEST(ButtonPlaces, LayoutsDiffer) {
    const ButtonPlaces a = buttonPlaces(Layout::A);
    const ButtonPlaces b = buttonPlaces(Layout::B);
    const ButtonPlaces c = buttonPlaces(Layout::C);
    // Not const like the other three, because one field is overwritten below before the
    // comparison.
    ButtonPlaces d = buttonPlaces(Layout::D);
    // Only layout C moves the dots button in erased-phrase mode; D is C without that.
    EXPECT_FALSE(d.dotsTopErased.has_value());
    // Copying the one field that may differ lets a single comparison check the remaining places.
    // It has to come after the check that the field was empty.
    d.dotsTopErased = c.dotsTopErased;
    EXPECT_EQ(d, c);
    EXPECT_FALSE(a.dotsTopErased.has_value());
    EXPECT_FALSE(b.dotsTopErased.has_value());
    // An assertion that stops the test, since reading the value on the next line is undefined when
    // the optional is empty.
    ASSERT_TRUE(c.dotsTopErased.has_value());
    EXPECT_EQ(*c.dotsTopErased, 3840);
    // B and C differ only by where Suivant goes when the dots button is hidden.
    EXPECT_EQ(b.validerWithDots, c.validerWithDots);
    EXPECT_EQ(b.suivantWithDots, c.suivantWithDots);
    EXPECT_EQ(b.validerWithoutDots, c.validerWithoutDots);
    // Smaller values lie higher up, so layout C puts Suivant 188 above its place in layout B when
    // the dots button is hidden.
    EXPECT_EQ(b.suivantWithoutDots, 5663);
    EXPECT_EQ(c.suivantWithoutDots, 5475);
    EXPECT_EQ(a.dotsFontVisible, 16);
    EXPECT_EQ(b.dotsFontVisible, 14);
    // Layout D is left out because it was compared with C above. The two order checks together put
    // Valider without dots, Valider with dots and Suivant with dots from top to bottom in each
    // layout.
    for (const ButtonPlaces& places : {a, b, c}) {
        // Without the dots button Valider moves up into its place.
        EXPECT_LT(places.validerWithoutDots, places.validerWithDots);
        EXPECT_LT(places.validerWithDots, places.suivantWithDots);
        EXPECT_EQ(places.dotsFontErased, 12);
    }
}

}  // namespace
}  // namespace motavia::exercise
