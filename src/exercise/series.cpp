#include "exercise/series.h"

#include <chrono>
#include <stdexcept>

namespace motavia::exercise {

ClockRandom::ClockRandom()
    : m_engine(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

double ClockRandom::next() { return m_uniform(m_engine); }

Series::Series(std::vector<Item> items, RandomSource& random) : m_table(std::move(items)), m_random(random) {
    m_table.resize(kItemCount);
}

void Series::start(bool dotsFirst) {
    m_draws = 0;
    m_itemNumber = 1;
    m_score = 0;
    m_entries = {};
    draw(dotsFirst);
}

// The pool is the first 51 - k positions of the table (k = the draw number);
// the drawn item moves just above the pool, so it cannot come again in this
// series, and the order left carries over to the next series.
void Series::draw(bool dotsFirst) {
    ++m_draws;
    const std::size_t pool = static_cast<std::size_t>(kItemCount + 1 - m_draws);
    double r = m_random.next();
    if (!(r >= 0.0)) r = 0.0;  // also catches NaN
    auto p = static_cast<std::size_t>(static_cast<double>(pool) * r);
    if (p >= pool) p = pool - 1;
    m_current = m_table[p];
    for (std::size_t i = p; i + 1 < pool; ++i) m_table[i] = std::move(m_table[i + 1]);
    m_table[pool - 1] = m_current;
    m_tries = 0;
    m_lastOutcome.reset();
    m_helpUsed = false;
    m_phase = dotsFirst ? Phase::WaitingForDots : Phase::Answering;
}

void Series::useHelp() {
    if (m_phase == Phase::SecondChance) m_helpUsed = true;
}

void Series::pressDots() {
    if (m_phase == Phase::WaitingForDots) m_phase = Phase::Answering;
}

Outcome Series::validate(std::string_view normalisedAnswer, Spelling spelling) {
    if (m_phase != Phase::Answering && m_phase != Phase::SecondChance)
        throw std::logic_error("no answer is expected now");
    ++m_tries;
    // The first validation keeps the pupil's answer, right or wrong.
    if (m_tries == 1)
        m_entries[static_cast<std::size_t>(m_itemNumber - 1)] =
            CompleteEntry{m_current.phrase, std::string(normalisedAnswer), m_current.expected};
    const bool right = sameAnswer(normalisedAnswer, m_current.expected, spelling);
    if (right) m_score += m_tries == 1 ? 10 : 5;
    if (!right && m_tries == 1) {
        m_phase = Phase::SecondChance;
        m_lastOutcome = Outcome::Wrong;
        return Outcome::Wrong;
    }
    m_phase = lastItem() ? Phase::SeriesFinished : Phase::ItemFinished;
    m_lastOutcome = right ? Outcome::Right : Outcome::WrongTwice;
    return *m_lastOutcome;
}

void Series::next(bool dotsFirst) {
    if (m_phase != Phase::ItemFinished) throw std::logic_error("the item is not finished");
    ++m_itemNumber;
    draw(dotsFirst);
}

void Series::otherPupil() {
    if (m_phase != Phase::SeriesFinished) throw std::logic_error("the series is not finished");
    m_itemNumber = 0;
    m_phase = Phase::WaitingForPupil;
}

}  // namespace motavia::exercise
