// One exercise window's series of ten items, as a state machine: the item
// table and its draws, the try counter, the score, and what is kept of each
// item for the complete results. The window shows what this says and
// forwards the pupil's clicks to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/spelling_variants.h"
#include "exercise/word_list.h"

namespace motavia::exercise {

inline constexpr int kSeriesLength = 10;

// Uniform numbers r with 0 <= r < 1, one per draw.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// The program's source, seeded from the clock.
class ClockRandom : public RandomSource {
public:
    ClockRandom();
    double next() override;

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

// What the complete-results file keeps of one item: the starting phrase,
// the pupil's first answer and the expected answer.
struct CompleteEntry {
    std::string phrase;
    std::string firstAnswer;
    std::string expected;
    bool operator==(const CompleteEntry&) const = default;
};

enum class Phase {
    WaitingForDots,   // the box holds the template, locked, until the dots button
    Answering,        // the pupil types, then validates
    SecondChance,     // after a first wrong answer
    ItemFinished,     // right, or wrong twice: waiting for "Suivant"
    SeriesFinished,   // after the tenth item
    WaitingForPupil,  // "Autre élève" was pressed: waiting for "Commencer"
};

enum class Outcome {
    Right,       // at either try
    Wrong,       // first wrong answer: a second chance
    WrongTwice,  // the expected answer is shown
};

class Series {
public:
    // `items` is the level's table (50 items); `random` must outlive the series.
    Series(std::vector<Item> items, RandomSource& random);

    // Starts a series: score 0, item 1, first item drawn. `dotsFirst` says
    // whether the pupil must press the dots button before typing.
    void start(bool dotsFirst);

    Phase phase() const { return m_phase; }
    const Item& current() const { return m_current; }
    int itemNumber() const { return m_itemNumber; }  // 1 ... 10 (0 while waiting for a pupil)
    int score() const { return m_score; }
    bool lastItem() const { return m_itemNumber == kSeriesLength; }
    const std::array<CompleteEntry, kSeriesLength>& entries() const { return m_entries; }
    const std::vector<Item>& table() const { return m_table; }

    // The outcome of the current item's last validation; nullopt before one.
    std::optional<Outcome> lastOutcome() const { return m_lastOutcome; }
    // Validations of the current item so far (0, 1 or 2).
    int tries() const { return m_tries; }
    // "Aide" was used since the current item's wrong answer.
    bool helpUsed() const { return m_helpUsed; }
    // "Aide": counted only while the item waits for its second answer.
    void useHelp();

    // WaitingForDots -> Answering.
    void pressDots();

    // Checks the (already normalised) box text against the expected answer,
    // exactly or accepting the other spelling of 1990 (sameAnswer). Only in
    // Answering or SecondChance.
    Outcome validate(std::string_view normalisedAnswer, Spelling spelling = Spelling::Exact);

    // ItemFinished -> the next item (never after the tenth).
    void next(bool dotsFirst);

    // SeriesFinished -> WaitingForPupil.
    void otherPupil();

private:
    void draw(bool dotsFirst);

    std::vector<Item> m_table;
    RandomSource& m_random;
    Phase m_phase = Phase::WaitingForPupil;
    Item m_current;
    int m_draws = 0;
    int m_itemNumber = 0;
    int m_score = 0;
    int m_tries = 0;
    std::optional<Outcome> m_lastOutcome;
    bool m_helpUsed = false;
    std::array<CompleteEntry, kSeriesLength> m_entries{};
};

}  // namespace motavia::exercise
