/*
 * Checks that a French answer written in the traditional or the rectified spelling is accepted
 * when both are allowed, and refused when the comparison is exact. The tests go from the
 * comparison of two texts, to the table of word pairs, to a series that scores an answer, and last
 * to the wrong-word list and a row of the complete results. The later tests reuse the same kinds
 * of words, so that the scoring and both displays are held to one idea of a right answer. Each
 * test builds its own data or reads a constant table, so their order does not matter.
 */
#include "exercise/spelling_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/level_rules.h"
#include "exercise/series.h"
#include "results/complete_results.h"

namespace motavia::exercise {
namespace {

// One comparison: what the pupil typed against the answer on the list. Either side may hold either
// spelling, which is why some pairs stand in the table both ways round.
struct AnswerCase {
    const char* typed;
    const char* listed;
    bool right;  // with both spellings accepted
    const char* why;
};

// Exact comparison first holds: every case that is right exactly is right
// with both spellings too, and every other case is wrong exactly.
const AnswerCase kAnswerCases[] = {
    {"une note aigüe", "une note aiguë", true, "the diaeresis moved onto the u"},
    {"une note aiguë", "une note aigüe", true, "a list in the rectified spelling takes the traditional one"},
    {"des notes aigües", "des notes aiguës", true, "the plural of the feminine"},
    {"le maitre", "le maître", true, "no circumflex on i"},
    {"les maitresses", "les maîtresses", true, "every inflected form"},
    {"un évènement", "un événement", true, "é written è"},
    {"l'évènement", "l'événement", true, "after an elided article"},
    {"des nénufars", "des nénuphars", true, "ph written f"},
    {"des gratte-ciels", "des gratte-ciel", true, "a compound's plural mark"},
    {"des gratte-ciel", "des gratte-ciels", true, "the traditional plural against a rectified list"},
    {"ces très hauts gratte-ciels", "ces très hauts gratte-ciel", true, "the closest determiner decides"},
    {"Les gratte-ciels sont hauts.", "Les gratte-ciel sont hauts.", true, "a sentence"},
    {"Le maitre.", "Le maître.", true, "a final sign kept on both sides"},
    {"Maitre Renard", "Maître Renard", true, "a capital kept on both sides"},
    {"un compte-goutte", "un compte-gouttes", true, "a compound's singular without its mark"},
    {"des grattes-ciel", "des gratte-ciel", false, "a wrong agreement is no variant"},
    {"un gratte-ciels", "un gratte-ciel", false, "the plural mark in the singular"},
    {"des compte-goutte", "des compte-gouttes", false, "the singular form in the plural"},
    {"gratte-ciels", "gratte-ciel", false, "no determiner: the number cannot be told"},
    {"le maitres", "le maître", false, "another number"},
    {"une note aigüe", "une note aigu", false, "another gender"},
    {"des  gratte-ciels", "des gratte-ciel", false, "blanks are kept exactly"},
    {"le maitre.", "le maître", false, "a sign added"},
    {"maitre Renard", "Maître Renard", false, "the capital lost"},
    {"le maître", "le maitre d'école", false, "a word fewer"},
    {"le mètre", "le maître", false, "another word"},
    {"la croute", "la croûte", true, "û written u"},
    {"une ile", "une île", true, "î written i"},
};

TEST(SpellingVariants, AnswersInEitherSpelling) {
    for (const AnswerCase& c : kAnswerCases) {
        EXPECT_EQ(sameAnswer(c.typed, c.listed, Spelling::EitherOf1990), c.right)
            << c.typed << " / " << c.listed << ": " << c.why;
        // The std::string on the left makes == compare the characters; two const char* would
        // compare addresses. No row has equal texts, so this expects false for each of them.
        EXPECT_EQ(sameAnswer(c.typed, c.listed, Spelling::Exact), std::string(c.typed) == c.listed)
            << c.typed << " / " << c.listed;
    }
    // The table has no identical pair, so this is the line that shows an exact comparison can
    // succeed.
    EXPECT_TRUE(sameAnswer("les chats", "les chats", Spelling::Exact));
    // An empty answer has no wrong word in it, yet must not pass as right.
    EXPECT_FALSE(sameAnswer("", "le maître", Spelling::EitherOf1990));
}

// The table is made from the two dictionaries: each pair is one word in two
// spellings, both ways, and a pair that holds in one number only says so.
TEST(SpellingVariants, TheTableHoldsEachPairBothWays) {
    struct Pair {
        const char* traditional;
        const char* rectified;
        // The number in which the two spellings may replace each other: "des gratte-ciels" is fine
        // but "un gratte-ciels" is not, hence Plural.
        PairNumber number;
    };
    for (const Pair& p : {Pair{"aiguë", "aigüe", PairNumber::Both}, Pair{"maître", "maitre", PairNumber::Both},
                          Pair{"événement", "évènement", PairNumber::Both},
                          Pair{"nénuphar", "nénufar", PairNumber::Both},
                          Pair{"gratte-ciel", "gratte-ciels", PairNumber::Plural},
                          Pair{"compte-gouttes", "compte-goutte", PairNumber::Singular}}) {
        // Each pair gives two lookups, and the number must be the same in both: gratte-ciel to
        // gratte-ciels and back are both Plural.
        for (const auto& [from, to] : {std::pair{p.traditional, p.rectified}, std::pair{p.rectified, p.traditional}}) {
            bool found = false;
            // A word may have further variants, which are passed over. The flag is needed because
            // an empty result would run no check inside the loop.
            for (const SpellingVariant& v : spellingVariants(from))
                if (v.other == to) {
                    found = true;
                    EXPECT_EQ(v.number, p.number) << from;
                }
            EXPECT_TRUE(found) << from << " -> " << to;
        }
    }
    // Words the rectifications leave alone have no other spelling.
    for (const char* word : {"chat", "mûr", "sûr", "côte", "gratte"}) EXPECT_TRUE(spellingVariants(word).empty()) << word;
}

TEST(SpellingVariants, ASeriesCountsTheOtherSpellingAsRightOnlyWhenAsked) {
    // A constant draw keeps the series the same on each run.
    struct FirstItem : RandomSource {
        double next() override { return 0.0; }
    } random;
    const Item item{"singulier", "", "le maître", "les .....", "les maîtres"};
    for (const Spelling spelling : {Spelling::EitherOf1990, Spelling::Exact}) {
        // With 50 equal items, whichever is drawn expects the same answer. A new series for each
        // spelling keeps the first score out of the second.
        Series series(std::vector<Item>(50, item), random);
        series.start(false);
        const Outcome outcome = series.validate("les maitres", spelling);
        EXPECT_EQ(outcome, spelling == Spelling::EitherOf1990 ? Outcome::Right : Outcome::Wrong);
        // The pupil's own spelling is what the complete results keep.
        EXPECT_EQ(series.entries()[0].firstAnswer, "les maitres");
        // One right answer brings 10 points; a miss leaves the score at 0.
        EXPECT_EQ(series.score(), spelling == Spelling::EitherOf1990 ? 10 : 0);
    }
}

TEST(SpellingVariants, TheWrongWordPanelAndTheCompleteResultsAgree) {
    // Only the word that is really wrong is shown.
    const auto shown = wrongWords("Les gratte-ciels sont haut.", "Les gratte-ciel sont hauts.", Spelling::EitherOf1990);
    // Slots count words from 0: "gratte-ciels" is 1 and "haut." is 3.
    EXPECT_FALSE(shown[1].has_value());
    // ASSERT ends the test here if the slot is empty, before the next line dereferences it.
    ASSERT_TRUE(shown[3].has_value());
    EXPECT_EQ(*shown[3], "haut.");
    // The same slot is filled once the comparison is exact, since "gratte-ciels" is not the listed
    // form.
    EXPECT_TRUE(wrongWords("Les gratte-ciels sont haut.", "Les gratte-ciel sont hauts.", Spelling::Exact)[1]);

    const results::CompleteRow row{"le maître", "les maitres", "les maîtres", true};
    EXPECT_TRUE(row.right(Spelling::EitherOf1990));
    EXPECT_FALSE(row.right(Spelling::Exact));
    // With the last field false the row is not right, even though the spelling alone would be
    // accepted. The extra parentheses keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_FALSE((results::CompleteRow{"le maître", "les maitres", "les maîtres", false}.right(Spelling::EitherOf1990)));
}

}  // namespace
}  // namespace motavia::exercise
