// What each one-answer level does its own way: how the category labels are
// filled, how the dots button edits the answer box, where the buttons stand,
// which lesson page "Aide" opens, and whether the starting phrase comes back
// after a second wrong answer. One row per level; the exercise window is the
// same for all of them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::exercise {

enum class CategoryRule {
    Gender,           // label 1: the category; label 2: "masculin" unless it is "masculin", then "féminin"
    Number,           // label 1: the category; label 2: "singulier" unless it is "singulier", then "pluriel"
    AdjectiveGender,  // 18A-18I
    Attribute19A,
    Attribute19B,
    Fixed,  // 20A-20D: "singulier" / "pluriel" whatever the category
};

enum class DotsRule {
    Remove,              // every "....." removed, caret at the start (levels 1, 2)
    RemoveCaretAtEnd,    // every "....." removed, caret after the last character
    Empty,               // the whole text emptied (level 11)
    RemoveCutOne,        // removed, then the last character dropped
    RemoveCutTwo,        // removed, then the last two characters dropped
    RemoveCutOneOrTwo,   // level 17: two when the text ended with "..... ..... .....", else one
    RemoveBlankAndDots,  // every " ....." removed, caret before the last character (19A, 19B)
};

enum class Caret { Start, End, BeforeLast };

enum class Layout { A, B, C };

enum class HelpRule { Page, Level10, Level11, Level14D, Level18I, Level19A, Level19B };

struct LevelSettings {
    std::string_view visible;  // "1" ... "20D" (the 40 one-answer levels)
    CategoryRule category;
    DotsRule dots;
    Layout layout;
    HelpRule help;
    std::string_view page;  // lesson page when help == Page ("frmAccGenDet" ...), else empty
    // After a second wrong answer: true when the starting phrase is shown
    // again, false when it keeps its visibility (levels 3 and 4).
    bool phraseBackAfterTwoMisses;
};

// The 40 one-answer levels, in catalogue order.
std::span<const LevelSettings> oneAnswerLevels();

// The row of a visible code; nullptr for the sentence levels (18J, 19C, 19D,
// 19E, 20E) and for anything that is no visible code.
const LevelSettings* findLevel(std::string_view visibleCode);

struct CategoryTexts {
    std::string label1;  // class of the starting phrase
    std::string label2;  // class the pupil writes
    bool operator==(const CategoryTexts&) const = default;
};
CategoryTexts categoryTexts(CategoryRule rule, std::string_view category);

struct DotsEdit {
    std::string text;
    Caret caret;
    bool operator==(const DotsEdit&) const = default;
};
// What the dots button leaves in the answer box.
DotsEdit applyDots(DotsRule rule, std::string_view answerTemplate);

// Every "l' " (lower-case l, apostrophe, blank) becomes "l'"; nothing else changes.
std::string normaliseAnswer(std::string_view boxText);

// Lesson pages "Aide" opens for the current item, in opening order (none,
// one, or two for level 11). `phrase` is the starting phrase, `expected` the
// expected answer, `label1` the text shown in Label1, `box` the answer box's
// text at the moment of the click.
std::vector<std::string> helpPages(const LevelSettings& level, std::string_view phrase,
                                   std::string_view expected, std::string_view label1, std::string_view box);

// Button positions in twips (1/1440 inch) from the top of the window's inner
// area, and the dots button's font sizes.
struct ButtonPlaces {
    int validerWithDots;
    int suivantWithDots;
    int validerWithoutDots;
    int suivantWithoutDots;
    int dotsFontVisible;               // points
    int dotsFontErased;                // points
    std::optional<int> dotsTopErased;  // layout C puts the dots button higher in erased-phrase mode
};
ButtonPlaces buttonPlaces(Layout layout);

}  // namespace motavia::exercise
