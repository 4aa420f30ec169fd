#include "exercise/controls.h"

namespace motavia::exercise {

namespace {

bool seriesOver(Phase phase) { return phase == Phase::SeriesFinished || phase == Phase::WaitingForPupil; }

// The starting phrase: in the erased mode it goes when the dots are pressed,
// comes back with a wrong answer, goes again once "Aide" is used, and comes
// back with the expected answer on levels that say so. A series that ends on
// a right answer clears the phrase and the box.
bool phraseVisible(const SeriesMoment& m, const ControlSettings& s) {
    switch (m.phase) {
        case Phase::WaitingForDots: return true;
        case Phase::Answering: return !s.erasedMode;
        case Phase::SecondChance: return !(s.erasedMode && m.helpUsed);
        case Phase::ItemFinished:
        case Phase::SeriesFinished:
        case Phase::WaitingForPupil:
            if (m.phase != Phase::ItemFinished && m.lastOutcome == Outcome::Right) return false;
            if (m.lastOutcome == Outcome::WrongTwice && s.phraseBackAfterTwoMisses) return true;
            return !s.erasedMode || (m.missedOnce && !m.helpUsed);
    }
    return true;
}

}  // namespace

ControlStates controlStates(const SeriesMoment& m, const ControlSettings& s) {
    ControlStates c;
    const bool answering = m.phase == Phase::Answering || m.phase == Phase::SecondChance;
    const bool over = seriesOver(m.phase);
    c.dotsVisible = s.dotsFirst;
    c.dotsEnabled = m.phase == Phase::WaitingForDots;
    c.phraseVisible = phraseVisible(m, s);
    c.boxVisible = !(over && m.lastOutcome == Outcome::Right);
    c.boxReadOnly = !answering;
    c.boxShowsExpected = m.lastOutcome == Outcome::WrongTwice;
    c.validateEnabled = answering;
    c.nextEnabled = m.phase == Phase::ItemFinished;
    c.helpVisible = m.phase == Phase::SecondChance && !m.helpUsed;
    c.errorVisible = m.phase == Phase::SecondChance;
    c.showAnswerVisible =
        m.lastOutcome == Outcome::WrongTwice && !answering && m.phase != Phase::WaitingForDots;
    c.answerFrameVisible = m.phase == Phase::SecondChance || m.phase == Phase::ItemFinished;
    c.answerFrame = m.lastOutcome == Outcome::Right        ? FrameColour::Green
                    : m.lastOutcome == Outcome::WrongTwice ? FrameColour::Black
                                                           : FrameColour::Blue;
    c.roundFrameVisible = !over;
    c.closeVisible = over;
    c.otherPupilVisible = m.phase == Phase::SeriesFinished;
    c.restartVisible = m.phase == Phase::WaitingForPupil;
    return c;
}

}  // namespace motavia::exercise
