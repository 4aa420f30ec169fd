/*
 * Puts together the French sentences for a screen reader from the arguments alone, with no state
 * kept between calls. The verdict after a validation and the end of the series take their wording
 * from one shared function, and each adds the score in its own way.
 */
#include "exercise/spoken_feedback.h"

namespace motavia::exercise {

namespace {

// The narrow no-break space French puts before ":" and "!".
constexpr const char* kThin = "\u202F";

// Ten items at 10 points each, or 5 on the second try, keep the score within 100.
std::string outOf100(int score) { return std::to_string(score) + " sur 100"; }

}  // namespace

std::string spokenItem(const std::string& phrase, bool phraseShown, const CategoryTexts& texts,
                       const std::string& instruction) {
    std::string said;
    // One side of each + must be a std::string, since two character pointers cannot be added.
    if (phraseShown) said = "GN de départ" + std::string(kThin) + ": " + phrase + ", " + texts.label1 + ". ";
    said += "À écrire" + std::string(kThin) + ": " + texts.label2 + ".";
    if (!instruction.empty()) said += " " + instruction;
    return said;
}

namespace {

std::string verdictWords(Outcome outcome, const std::string& firstMiss, const std::string& expected) {
    switch (outcome) {
        case Outcome::Right: return "Bonne réponse" + std::string(kThin) + "!";
        case Outcome::Wrong: return firstMiss;
        case Outcome::WrongTwice:
            return "Tu t'es encore trompé. La bonne réponse est" + std::string(kThin) + ": " + expected + ".";
    }
    return {};
}

}  // namespace

std::string spokenVerdict(Outcome outcome, const std::string& firstMiss, const std::string& expected,
                          int score) {
    std::string said = verdictWords(outcome, firstMiss, expected);
    // The score changes only on a right answer.
    if (outcome == Outcome::Right) said += " Ton score" + std::string(kThin) + ": " + outOf100(score) + ".";
    return said;
}

std::string spokenWrongWords(const std::array<std::optional<std::string>, kWrongWordSlots>& words) {
    std::string list;
    for (const auto& word : words) {
        // An empty slot adds no comma: "les", none, "chats" gives "les, chats".
        if (!word) continue;
        if (!list.empty()) list += ", ";
        list += *word;
    }
    std::string said = "Tu t'es trompé.";
    if (!list.empty()) said += " Mots faux" + std::string(kThin) + ": " + list + ".";
    return said;
}

std::string spokenSeriesEnd(Outcome lastOutcome, const std::string& expected, int score) {
    // The first miss is passed empty because a series ends only on Right or WrongTwice; Wrong
    // leads to a second chance.
    return verdictWords(lastOutcome, std::string(), expected) + " La série est finie" + kThin +
           ": ton score est de " + outOf100(score) + ".";
}

}  // namespace motavia::exercise
