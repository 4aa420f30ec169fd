// What each level does its own way: how the category labels are filled, how
// the dots button edits the answer box, where the buttons stand, how a first
// wrong answer is met (a message and "Aide", or the wrong-word panel and
// "Règles" for the sentence levels), which lesson page help opens, and
// whether the starting phrase comes back after a second wrong answer. One row
// per level; the exercise window is the same for all of them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/spelling_variants.h"

namespace motavia::exercise {

enum class CategoryRule {
    Gender,           // label 1: the category; label 2: "masculin" unless it is "masculin", then "féminin"
    Number,           // label 1: the category; label 2: "singulier" unless it is "singulier", then "pluriel"
    AdjectiveGender,  // 18A-18I
    Attribute19A,
    Attribute19B,
    Fixed,       // 20A-20D: "singulier" / "pluriel" whatever the category
    FromRecord,  // 19E, 20E: the item's own starting and target labels, as read
};

enum class DotsRule {
    Remove,              // every "....." removed, caret at the start (levels 1, 2)
    RemoveCaretAtEnd,    // every "....." removed, caret after the last character
    Empty,               // the whole text emptied (level 11)
    RemoveCutOne,        // removed, then the last character dropped
    RemoveCutTwo,        // removed, then the last two characters dropped
    RemoveCutOneOrTwo,   // level 17: two when the text ended with "..... ..... .....", else one
    RemoveBlankAndDots,  // every " ....." removed, caret before the last character (19A-19D)
    RemoveDotsAndBlank,  // every "..... " removed, caret before the last character (19E, 20E)
};

enum class Caret { Start, End, BeforeLast };

// D is C with the dots button kept in its place in erased-phrase mode (18J,
// 19C, 19D).
enum class Layout { A, B, C, D };

// Rules: the sentence levels' "Règles" button opens the rules window.
enum class HelpRule { Page, Level10, Level11, Level14D, Level18I, Level19A, Level19B, Rules };

// How a first wrong answer is met.
enum class Correction {
    Message,     // "Tu t'es trompé !" and "Aide"; "Regarde la bonne réponse" after a second miss
    WrongWords,  // the wrong-word panel and "Règles"; no message at all
};

inline constexpr std::string_view kRulesWindow = "frmRègles";

struct LevelSettings {
    std::string_view visible;  // "1" ... "20E" (the 45 visible levels)
    Correction correction;
    CategoryRule category;
    DotsRule dots;
    Layout layout;
    HelpRule help;
    std::string_view page;  // lesson page when help == Page ("frmAccGenDet" ...), else empty
    // After a second wrong answer: true when the starting phrase is shown
    // again, false when it keeps its visibility (levels 3 and 4).
    bool phraseBackAfterTwoMisses;
};

// The 45 visible levels, in catalogue order.
std::span<const LevelSettings> levelSettings();

// The row of a visible code; nullptr for anything that is no visible code.
const LevelSettings* findLevel(std::string_view visibleCode);

struct CategoryTexts {
    std::string label1;  // class of the starting phrase
    std::string label2;  // class the pupil writes
    bool operator==(const CategoryTexts&) const = default;
};
// `category` is the item's category (its starting label for FromRecord),
// `targetLabel` the target label of a record that has one.
CategoryTexts categoryTexts(CategoryRule rule, std::string_view category, std::string_view targetLabel = {});

// The categories an item of a level with `rule` may carry so that the labels
// the level shows fit the item: both branches of the gender and number
// rules; only "masculin" for AdjectiveGender (a feminine starting adjective
// would be shown as "fém sing" to "masc sing", the other way round from the
// level); only "singulier" for Fixed (its labels say "singulier" to "pluriel"
// whatever the item). FromRecord levels read their labels from the record:
// "masc sing", "fém sing", "masc plur" or "fém plur", for the starting label
// and the target label alike.
std::span<const std::string_view> categoriesRead(CategoryRule rule);

// True when `text` is a category that some level reads: for the records of
// shape A (`labels` false), one of the categories of any rule but
// FromRecord; for the two labels of shape B (`labels` true), one of the
// FromRecord labels. A word list whose category is none of these is damaged
// (a list shifted by a line puts a phrase or an answer there).
bool knownCategory(std::string_view text, bool labels);
// Those categories, each once, in the order of the rules.
const std::vector<std::string_view>& knownCategories(bool labels);

struct DotsEdit {
    std::string text;
    Caret caret;
    bool operator==(const DotsEdit&) const = default;
};
// What the dots button leaves in the answer box.
DotsEdit applyDots(DotsRule rule, std::string_view answerTemplate);

// How the pupil completes what the dots button leaves in the box: `pieces`
// are the box's text cut where the gaps were, `fills` what goes in each gap,
// so that pieces[0] + fills[0] + pieces[1] + ... + pieces.back() is the
// expected answer. The rule puts the caret in gap `caretGap`. No completion
// when the box keeps text the answer does not have, when a gap would stay
// empty, or when the caret would stand anywhere but in a gap.
struct Completion {
    std::vector<std::string> pieces;
    std::vector<std::string> fills;  // one fewer than the pieces
    std::size_t caretGap = 0;
    bool operator==(const Completion&) const = default;
};
std::optional<Completion> completion(DotsRule rule, std::string_view answerTemplate,
                                     std::string_view expected);

// The words of a text cut at every blank: two blanks in a row give an empty
// word between them, a blank at either end an empty first or last word. An
// empty text has no words.
std::vector<std::string_view> cutAtBlanks(std::string_view text);

// The wrong-word panel has five word labels.
inline constexpr std::size_t kWrongWordSlots = 5;

// What the wrong-word panel shows after a first wrong answer: for each of the
// first five positions, the pupil's word when it differs from the expected
// answer's word there (or the answer has none), else nothing. A position
// where the pupil wrote no word shows nothing.
std::array<std::optional<std::string>, kWrongWordSlots> wrongWords(std::string_view normalisedAnswer,
                                                                   std::string_view expected,
                                                                   Spelling spelling = Spelling::Exact);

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
    bool operator==(const ButtonPlaces&) const = default;
};
ButtonPlaces buttonPlaces(Layout layout);

}  // namespace motavia::exercise
