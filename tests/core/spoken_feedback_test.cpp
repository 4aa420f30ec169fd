// What the exercise window has a screen reader say: the item, each verdict
// and the score at the end of a series.
#include "exercise/spoken_feedback.h"

#include <gtest/gtest.h>

namespace motavia::exercise {
namespace {

// Narrow no-break spaces written as plain blanks, to keep the cases readable.
std::string spokenPlain(std::string s) {
    const std::string thin = "\u202F";
    for (std::size_t at = s.find(thin); at != std::string::npos; at = s.find(thin, at))
        s.replace(at, thin.size(), " ");
    return s;
}

TEST(SpokenFeedback, TheItemNamesThePhraseItsClassAndWhatToWrite) {
    const CategoryTexts gender{"masculin", "féminin"};
    struct Case {
        bool phraseShown;
        std::string instruction;
        std::string said;
    };
    const Case cases[] = {
        {true, "Écris le déterminant.",
         "GN de départ : ce musicien, masculin. À écrire : féminin. Écris le déterminant."},
        // Erased mode, once the dots are pressed: the phrase is gone from the screen.
        {false, "Écris le déterminant.", "À écrire : féminin. Écris le déterminant."},
        {true, "", "GN de départ : ce musicien, masculin. À écrire : féminin."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spokenPlain(spokenItem("ce musicien", c.phraseShown, gender, c.instruction)), c.said);
    // The French typography of what is said: a narrow no-break space before the colon.
    EXPECT_NE(spokenItem("ce musicien", true, gender, "").find("départ\u202F:"), std::string::npos);
}

TEST(SpokenFeedback, VerdictsInWords) {
    const std::string firstMiss = "Tu t'es trompé ! Tu peux cliquer sur Aide avant de corriger ta réponse.";
    struct Case {
        Outcome outcome;
        int score;
        std::string said;
    };
    const Case cases[] = {
        {Outcome::Right, 15, "Bonne réponse ! Ton score : 15 sur 100."},
        // A miss says what the screen shows, and the score did not change.
        {Outcome::Wrong, 15, firstMiss},
        {Outcome::WrongTwice, 15, "Tu t'es encore trompé. La bonne réponse est : cette musicienne."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spokenPlain(spokenVerdict(c.outcome, firstMiss, "cette musicienne", c.score)), c.said);
}

TEST(SpokenFeedback, TheSeriesEndSaysTheLastVerdictAndTheScore) {
    EXPECT_EQ(spokenPlain(spokenSeriesEnd(Outcome::Right, "les chats", 100)),
              "Bonne réponse ! La série est finie : ton score est de 100 sur 100.");
    EXPECT_EQ(
        spokenPlain(spokenSeriesEnd(Outcome::WrongTwice, "les chats", 0)),
        "Tu t'es encore trompé. La bonne réponse est : les chats. La série est finie : ton score est de 0 "
        "sur 100.");
}

TEST(SpokenFeedback, WrongWordsOfTheSentenceLevels) {
    std::array<std::optional<std::string>, kWrongWordSlots> words{};
    EXPECT_EQ(spokenPlain(spokenWrongWords(words)), "Tu t'es trompé.");
    words[1] = "chat";
    words[4] = "noir";
    EXPECT_EQ(spokenPlain(spokenWrongWords(words)), "Tu t'es trompé. Mots faux : chat, noir.");
}

}  // namespace
}  // namespace motavia::exercise
