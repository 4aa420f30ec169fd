/*
 * Checks what may be read aloud during an exercise, depending on the phase of the series and on
 * whether the phrase is erased once the pupil starts writing. A table first feeds hearable() with
 * hand-made moments. A real Series then goes through the dots, two wrong answers and the next
 * item, and phraseToRead() is asked after each step. A fixed random source makes that run the same
 * every time.
 */
#include "exercise/read_aloud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace motavia::exercise {
namespace {

// Always the first item of the pool.
class FirstItemSource : public RandomSource {
public:
    double next() override { return 0.0; }
};

std::vector<Item> readAloudItems() {
    std::vector<Item> items;
    for (int i = 1; i <= kItemCount; ++i) {
        const std::string n = std::to_string(i);
        // The number makes each phrase unlike the others, so the test can see that next() moved
        // on. Phrase and expected answer differ as well ("le chat1", "les chats1"), so reading out
        // the wrong one would show.
        items.push_back(Item{"singulier", "", "le chat" + n, "les .....", "les chats" + n});
    }
    return items;
}

TEST(ReadAloud, WhatMayBeHeardAtEachMoment) {
    const ControlSettings visible{true, false, false};
    const ControlSettings noDots{false, false, false};
    const ControlSettings erased{true, true, false};
    const ControlSettings erasedPhraseBack{true, true, true};
    const std::optional<Outcome> none;
    // In each expected pair the second flag is the phrase: in erased mode it goes false at the
    // dots and stays false until the item ends. The first stays true while an item is open or its
    // answer is shown, and both are false once the series is over or waits for a pupil.
    const struct {
        const char* what;
        SeriesMoment moment;
        ControlSettings settings;
        Hearable expected;
    } cases[] = {
        {"visible: before the dots", {Phase::WaitingForDots, none, false, false}, visible, {true, true}},
        {"visible: typing", {Phase::Answering, none, false, false}, noDots, {true, true}},
        {"visible: second chance", {Phase::SecondChance, Outcome::Wrong, true, false}, visible, {true, true}},
        {"visible: answer shown",
         {Phase::ItemFinished, Outcome::WrongTwice, true, false},
         visible,
         {true, true}},
        {"erased: before the dots", {Phase::WaitingForDots, none, false, false}, erased, {true, true}},
        {"erased: writing from memory", {Phase::Answering, none, false, false}, erased, {true, false}},
        // The phrase is back on screen after a wrong answer, but not to be heard.
        {"erased: second chance", {Phase::SecondChance, Outcome::Wrong, true, false}, erased, {true, false}},
        {"erased: answer shown, phrase back",
         {Phase::ItemFinished, Outcome::WrongTwice, true, false},
         erasedPhraseBack,
         {true, false}},
        {"erased: right", {Phase::ItemFinished, Outcome::Right, false, false}, erased, {true, false}},
        {"series over", {Phase::SeriesFinished, Outcome::Right, false, false}, visible, {false, false}},
        {"waiting for a pupil",
         {Phase::WaitingForPupil, Outcome::WrongTwice, true, false},
         visible,
         {false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(hearable(c.moment, c.settings), c.expected) << c.what;
}

// Through a real series: the phrase read is the current item's, never its
// expected answer, and in the erased mode it stops being readable at the dots.
TEST(ReadAloud, PhraseOfTheCurrentItemUntilTheDotsInErasedMode) {
    FirstItemSource random;
    Series series(readAloudItems(), random);
    const ControlSettings erased{true, true, false};
    series.start(true);
    // A copy of the text, so that it can still be compared after next() has changed the current
    // item.
    const std::string phrase = series.current().phrase;
    EXPECT_EQ(phraseToRead(series, erased), phrase);
    series.pressDots();
    EXPECT_EQ(phraseToRead(series, erased), std::nullopt);
    // Two wrong answers use up the item; neither the second chance nor the finished item makes the
    // phrase readable again.
    series.validate("faux");
    EXPECT_EQ(phraseToRead(series, erased), std::nullopt);
    series.validate("faux");
    EXPECT_EQ(phraseToRead(series, erased), std::nullopt);
    // The new item is back before its dots, so its phrase can be read even in erased mode.
    series.next(true);
    EXPECT_NE(series.current().phrase, phrase);
    EXPECT_EQ(phraseToRead(series, erased), series.current().phrase);

    const ControlSettings visible{true, false, false};
    series.pressDots();
    // With the phrase left visible, pressing the dots changes nothing.
    EXPECT_EQ(phraseToRead(series, visible), series.current().phrase);
    EXPECT_NE(phraseToRead(series, visible), series.current().expected);
}

}  // namespace
}  // namespace motavia::exercise
