/*
 * Checks which controls of an exercise are shown or usable at a given moment. A moment (phase,
 * last outcome, missed once, help used) and three settings go into controlStates, and on()
 * flattens the result into one line of words to compare with the expected one. The first test
 * builds its moments by hand and walks through an item's life up to the end of the series; the
 * second plays a real series and reads the moment from it, so that both ways of getting a moment
 * are covered.
 */
#include "exercise/controls.h"

#include <gtest/gtest.h>

#include <string>

namespace motavia::exercise {
namespace {

// The controls that are on (visible, enabled, or typed into), as words: a
// table of expected states reads at a glance.
std::string on(const ControlStates& c) {
    // The words come out in the order of the calls below, so the expected strings must keep that
    // order. A control that is off adds nothing, which means an unexpected control makes the
    // comparison fail just as a missing one does.
    std::string words;
    // The blank goes before each word except the first, so there is none at either end to allow
    // for in the table.
    const auto add = [&](bool flag, const char* word) {
        if (flag) words += std::string(words.empty() ? "" : " ") + word;
    };
    add(c.dotsVisible, "dots");
    add(c.dotsEnabled, "dotsOn");
    add(c.phraseVisible, "phrase");
    add(c.boxVisible, "box");
    // The flag is turned round: the word stands for a box that accepts typing, so a read-only box
    // gives only "box".
    add(!c.boxReadOnly, "typing");
    add(c.boxShowsExpected, "expected");
    add(c.validateEnabled, "validate");
    add(c.nextEnabled, "next");
    add(c.helpVisible, "help");
    add(c.errorVisible, "error");
    add(c.showAnswerVisible, "answer");
    // The colour is written only for a visible frame; what a hidden frame's colour is set to is
    // not tested.
    if (c.answerFrameVisible)
        add(true, c.answerFrame == FrameColour::Green  ? "frame:green"
                  : c.answerFrame == FrameColour::Blue ? "frame:blue"
                                                       : "frame:black");
    add(c.roundFrameVisible, "round");
    add(c.closeVisible, "close");
    add(c.otherPupilVisible, "other");
    add(c.restartVisible, "restart");
    return words;
}

TEST(ExerciseControls, FollowThePhaseTheModeAndTheDotsOption) {
    // The flags are, in order: the level has a dots button, the phrase is erased while the pupil
    // types, and the phrase is shown again after a second miss. Both erased settings keep the dots
    // button on.
    const ControlSettings plain{false, false, false};
    const ControlSettings dots{true, false, false};
    const ControlSettings erased{true, true, false};
    const ControlSettings erasedPhraseBack{true, true, true};
    const std::optional<Outcome> none;
    // The last two flags of a moment are "missed once" and "help used". In the erased mode they
    // decide whether the phrase is shown: {true, false} brings it back after a first miss, {true,
    // true} hides it again.
    const struct {
        const char* what;
        SeriesMoment moment;
        ControlSettings settings;
        const char* expected;
    } cases[] = {
        {"dots to press", {Phase::WaitingForDots, none, false, false}, dots, "dots dotsOn phrase box round"},
        {"typing, no dots",
         {Phase::Answering, none, false, false},
         plain,
         "phrase box typing validate round"},
        {"typing after the dots",
         {Phase::Answering, none, false, false},
         dots,
         "dots phrase box typing validate round"},
        {"erased: writing from memory",
         {Phase::Answering, none, false, false},
         erased,
         "dots box typing validate round"},
        {"erased, first miss: the phrase comes back",
         {Phase::SecondChance, Outcome::Wrong, true, false},
         erased,
         "dots phrase box typing validate help error frame:blue round"},
        {"erased, help used: the phrase goes again",
         {Phase::SecondChance, Outcome::Wrong, true, true},
         erased,
         "dots box typing validate error frame:blue round"},
        {"help used, not erased",
         {Phase::SecondChance, Outcome::Wrong, true, true},
         plain,
         "phrase box typing validate error frame:blue round"},
        {"right",
         {Phase::ItemFinished, Outcome::Right, false, false},
         plain,
         "phrase box next frame:green round"},
        {"erased, right at once",
         {Phase::ItemFinished, Outcome::Right, false, false},
         erased,
         "dots box next frame:green round"},
        {"erased, right at the second try",
         {Phase::ItemFinished, Outcome::Right, true, false},
         erased,
         "dots phrase box next frame:green round"},
        {"erased, wrong twice after help",
         {Phase::ItemFinished, Outcome::WrongTwice, true, true},
         erased,
         "dots box expected next answer frame:black round"},
        {"the same on a level that shows the phrase again",
         {Phase::ItemFinished, Outcome::WrongTwice, true, true},
         erasedPhraseBack,
         "dots phrase box expected next answer frame:black round"},
        {"series ended right", {Phase::SeriesFinished, Outcome::Right, false, false}, plain, "close other"},
        {"series ended right, dots",
         {Phase::SeriesFinished, Outcome::Right, false, false},
         dots,
         "dots close other"},
        {"series ended wrong twice",
         {Phase::SeriesFinished, Outcome::WrongTwice, true, false},
         plain,
         "phrase box expected answer close other"},
        {"waiting for a pupil",
         {Phase::WaitingForPupil, Outcome::WrongTwice, true, false},
         plain,
         "phrase box expected answer close restart"},
    };
    // EXPECT and not ASSERT, so one wrong state does not hide the others; the label tells which
    // row failed.
    for (const auto& c : cases) EXPECT_EQ(on(controlStates(c.moment, c.settings)), c.expected) << c.what;
}

// The moment read from a series: a wrong answer then a right one counts as
// missed once, so that in the erased mode the phrase stays with the answer.
TEST(ExerciseControls, AMomentReadFromASeries) {
    // A fixed number in place of chance makes the series run the same way each time.
    struct Zero : RandomSource {
        double next() override { return 0.0; }
    } random;
    // The items are all alike, so whichever one is drawn, "les chats" is the right answer and "les
    // chat" a wrong one.
    std::vector<Item> items(kItemCount, Item{"singulier", "", "le chat", "les .....", "les chats"});
    Series series(items, random);
    // The order of calls is a pupil's own: press the dots, give a wrong answer, then open the
    // help. The help belongs to the second chance, so the wrong answer has to come first.
    series.start(true);
    series.pressDots();
    series.validate("les chat");
    series.useHelp();
    // The same words as the row "erased, help used" above, this time reached by playing and not by
    // a moment written by hand.
    EXPECT_EQ(on(controlStates(SeriesMoment::of(series), {true, true, false})),
              "dots box typing validate error frame:blue round");
    series.validate("les chats");
    const SeriesMoment moment = SeriesMoment::of(series);
    // The right answer replaces the last outcome but does not clear the miss or the help, which
    // still decide whether the phrase is shown beside the answer.
    EXPECT_TRUE(moment.missedOnce);
    EXPECT_TRUE(moment.helpUsed);
    EXPECT_EQ(moment.lastOutcome, Outcome::Right);
    series.next(true);
    EXPECT_EQ(SeriesMoment::of(series).lastOutcome, std::nullopt);  // a new item starts afresh
    EXPECT_FALSE(SeriesMoment::of(series).helpUsed);
}

}  // namespace
}  // namespace motavia::exercise
