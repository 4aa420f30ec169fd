/*
 * Checks the exercise core from end to end: reading word lists, drawing and scoring a series of
 * ten items, writing a pupil's results, and choosing the closing feedback. Small builders supply
 * numbered items, list lines and sample entries, so an expected value such as "les mots7" can be
 * worked out from its index. Series tests replace chance with a scripted random source, which
 * makes each draw predictable. Tests that touch the disk work inside their own TempFolder. A
 * series has to be started, then validated until the item is finished, before next is accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <fstream>
#include <set>

#include "exercise/results_record.h"
#include "exercise/series.h"
#include "exercise/word_list.h"
#include "temp_folder.h"

namespace motavia::exercise {
namespace {

using motavia::testing::TempFolder;

// Plays back fixed numbers, then repeats the last one.
class FixedRandom : public RandomSource {
public:
    // The list needs no minimum size: one value gives a constant source, and an empty list makes
    // next return 0.0.
    explicit FixedRandom(std::deque<double> values) : m_values(std::move(values)) {}
    double next() override {
        // The last value is never popped, so a test may draw more often than it has values. With
        // {0.3}, every draw gets 0.3.
        if (m_values.size() > 1) {
            const double v = m_values.front();
            m_values.pop_front();
            return v;
        }
        return m_values.empty() ? 0.0 : m_values.front();
    }

private:
    std::deque<double> m_values;
};

// The number is carried in both the phrase and the expected answer, so either one shows which item
// was drawn. Item 7 reads "le mot7" and expects "les mots7", and sits at index 6 of the table.
std::vector<Item> numberedItems() {
    std::vector<Item> items;
    for (int i = 1; i <= kItemCount; ++i) {
        const std::string n = std::to_string(i);
        items.push_back(Item{"singulier", "", "le mot" + n, ".....", "les mots" + n});
    }
    return items;
}

// One instruction line, then five lines per item: separator, category, starting phrase, phrase
// with dots, expected answer. Item i, counted from 1, starts at index 1 + (i - 1) * 5, so 50 items
// give 251 lines. Tests that edit a single line rely on this layout.
std::vector<std::string> shapeALines(int items, const std::string& instruction = "Écris au pluriel.") {
    std::vector<std::string> lines{instruction};
    for (int i = 1; i <= items; ++i) {
        const std::string n = std::to_string(i);
        lines.insert(lines.end(), {"", "singulier", "un chat" + n, "des .....", "des chats" + n});
    }
    return lines;
}

// ASSERT_EQ needs a function that returns void, and a failure leaves only this helper: the calling
// test carries on with its next statement.
void writeFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    ASSERT_EQ(textfile::writeLines(file, lines), textfile::Status::Ok);
}

TEST(WordList, ReadsShapeAWholeAndIgnoresExtraLines) {
    TempFolder dir;
    auto lines = shapeALines(50);
    lines.push_back("a line after the last item");
    writeFile(dir / "Fichier3.txt", lines);
    const WordListRead read = readWordList("3", dir.path());
    EXPECT_EQ(read.status, WordListRead::Status::Ok);
    EXPECT_EQ(read.completeItems, 50);
    EXPECT_EQ(read.list.instruction, "Écris au pluriel.");
    // The extra parentheses keep the preprocessor from splitting the braced value at its commas.
    // The same is done wherever a braced value is compared inside a macro.
    EXPECT_EQ(read.list.items[0], (Item{"singulier", "", "un chat1", "des .....", "des chats1"}));
    EXPECT_EQ(read.list.items[49].expected, "des chats50");
}

TEST(WordList, ReadsShapeBWhereTheCatalogueSaysSo) {
    TempFolder dir;
    std::vector<std::string> lines{"Consigne"};
    for (int i = 1; i <= 50; ++i) {
        const std::string n = std::to_string(i);
        lines.insert(lines.end(), {"-", "masc sing", "fém plur", "Le chat" + n + " est noir.",
                                   "Les ..... .....", "x" + n});
    }
    // One instruction line plus 50 items of six lines. The check catches a slip in the builder
    // before it can look like a reading failure.
    ASSERT_EQ(lines.size(), 301u);
    writeFile(dir / "Fichier20E.txt", lines);

    const WordListRead read = readWordList("20E", dir.path());
    EXPECT_EQ(read.status, WordListRead::Status::Ok);
    // Index 7 is the eighth item, hence "chat8" and "x8". The four texts before the answer show
    // that both labels land in their own fields.
    EXPECT_EQ(read.list.items[7],
              (Item{"masc sing", "fém plur", "Le chat8 est noir.", "Les ..... .....", "x8"}));
    EXPECT_EQ(read.list.items[49].expected, "x50");
}

TEST(WordList, MissingFileGivesEmptyItems) {
    TempFolder dir;
    const WordListRead read = readWordList("7", dir.path());
    EXPECT_EQ(read.status, WordListRead::Status::Missing);
    // Callers can index all 50 items even when there was nothing to read. This is an ASSERT
    // because the next line reads items[12].
    ASSERT_EQ(read.list.items.size(), 50u);
    EXPECT_EQ(read.list.items[12], Item{});
    EXPECT_EQ(read.list.instruction, "");
}

TEST(WordList, ShortFilesAreIncompleteAndCounted) {
    // An item counts only when all five of its lines are there. Five lines hold the instruction
    // and four fifths of item 1, giving 0; the sixth completes it. Likewise 250 lines stop one
    // short of item 50, giving 49, and 251 give 50.
    const struct {
        std::size_t lineCount;
        int complete;
    } cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 1}, {250, 49}, {251, 50}};
    const auto full = shapeALines(50);
    for (const auto& c : cases) {
        const std::vector<std::string> lines(full.begin(), full.begin() + static_cast<long>(c.lineCount));
        const WordListRead read = parseWordList(lines, catalogue::RecordShape::A);
        EXPECT_EQ(read.completeItems, c.complete) << c.lineCount;
        EXPECT_EQ(read.status == WordListRead::Status::Ok, c.complete == 50) << c.lineCount;
        // However short the input, the list still has 50 entries; completeItems alone tells how
        // many were really read.
        EXPECT_EQ(read.list.items.size(), 50u);
    }
}

// A list that is all there but not of its shape is Damaged, at its first bad
// line (counted from 1): blank lines, a line inserted or dropped (every field
// one place off), an empty field. The separator line may hold anything.
TEST(WordList, RecordsNotOfTheirShapeAreDamagedAtTheirFirstBadLine) {
    // Each case gets its own fresh 251-line list to alter, so no change leaks into another case.
    const auto with = [](auto change) {
        auto lines = shapeALines(50);
        change(lines);
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int line;
        std::string damage;
    } cases[] = {
        {"251 blank lines", std::vector<std::string>(251), 3, "la catégorie est vide"},
        {"a line inserted before item 20",
         with([](auto& l) { l.insert(l.begin() + 1 + 19 * 5, "inserted"); }), 98, "la catégorie est vide"},
        {"the separator of item 10 dropped", with([](auto& l) { l.erase(l.begin() + 1 + 9 * 5); }), 48,
         "«\u202Fun chat10\u202F» n'est pas une catégorie que les exercices connaissent"},
        {"an empty starting phrase", with([](auto& l) { l[1 + 4 * 5 + 2] = ""; }), 24,
         "la phrase de départ est vide"},
        {"an empty expected answer in the last item", with([](auto& l) { l[250] = ""; }), 251,
         "la réponse attendue est vide"},
    };
    for (const auto& c : cases) {
        const WordListRead read = parseWordList(c.lines, catalogue::RecordShape::A);
        EXPECT_EQ(read.status, WordListRead::Status::Damaged) << c.what;
        EXPECT_EQ(read.damagedLine, c.line) << c.what;
        EXPECT_EQ(read.damage, c.damage) << c.what;
    }

    // Any separator text, and every category some level reads, are fine.
    auto fine = shapeALines(50);
    const std::vector<std::string> categories{
        "masculin", "féminin", "singulier", "pluriel", "masculin singulier", "féminin singulier"};
    for (int i = 0; i < 50; ++i) {
        // Offset 1 of each record is the separator and offset 2 the category. The modulo walks
        // through the six categories, so each of them is read several times.
        fine[static_cast<std::size_t>(1 + i * 5)] = "*****";
        fine[static_cast<std::size_t>(2 + i * 5)] =
            categories[static_cast<std::size_t>(i) % categories.size()];
    }
    EXPECT_EQ(parseWordList(fine, catalogue::RecordShape::A).status, WordListRead::Status::Ok);

    // Shape B: both labels must be ones the sentence levels read.
    std::vector<std::string> shapeB{"Consigne"};
    for (int i = 1; i <= 50; ++i)
        shapeB.insert(shapeB.end(), {"", "masc sing", i == 7 ? "pluriel" : "fém plur", "Le chat est noir.",
                                     "Les ..... .....", "x"});
    const WordListRead read = parseWordList(shapeB, catalogue::RecordShape::B);
    EXPECT_EQ(read.status, WordListRead::Status::Damaged);
    EXPECT_EQ(read.damagedLine, 1 + 6 * 6 + 3);
}

TEST(WordList, KeepsBlanksAndEmptyInstruction) {
    auto lines = shapeALines(50, "");
    lines[5] = "des chats1 ";  // expected answer of item 1 with a trailing blank
    const WordListRead read = parseWordList(lines, catalogue::RecordShape::A);
    EXPECT_EQ(read.list.instruction, "");
    // The reader must not trim: the trailing blank is part of the expected answer. An empty
    // instruction is no obstacle to reading the items either.
    EXPECT_EQ(read.list.items[0].expected, "des chats1 ");
}

TEST(Draw, TenDistinctItemsAndTheOrderCarriesOver) {
    // Always the top of the pool, then always the first position.
    for (double r : {0.0, 0.999999999, 0.5}) {
        FixedRandom random({r});
        Series series(numberedItems(), random);
        std::set<std::string> seen;
        series.start(false);
        for (int i = 0; i < kSeriesLength; ++i) {
            // A set drops duplicates, so ten entries at the end prove that no item was drawn
            // twice.
            seen.insert(series.current().phrase);
            ASSERT_EQ(series.validate(series.current().expected), Outcome::Right);
            // There is no next after the tenth item, since validating it has already finished the
            // series.
            if (i + 1 < kSeriesLength) series.next(false);
        }
        EXPECT_EQ(seen.size(), 10u) << r;
        EXPECT_EQ(series.score(), 100);
        // The table still holds the 50 items, the ten drawn ones at the top.
        std::set<std::string> all;
        for (const Item& item : series.table()) all.insert(item.phrase);
        // Drawing only moves items about. A lost or doubled item would leave fewer than 50
        // distinct phrases.
        EXPECT_EQ(all.size(), 50u);
    }
}

TEST(Draw, FollowsThePoolExactly) {
    // r = 0 takes position 1 each time: items 1, 2, 3... in order; the drawn
    // ones pile up above the pool, latest lowest.
    FixedRandom random({0.0});
    Series series(numberedItems(), random);
    series.start(false);
    EXPECT_EQ(series.current().phrase, "le mot1");
    EXPECT_EQ(series.table()[49].phrase, "le mot1");
    // Two wrong answers finish the item, which next requires. What was typed has no effect on the
    // draw.
    series.validate("x");
    series.validate("x");
    series.next(false);
    EXPECT_EQ(series.current().phrase, "le mot2");
    EXPECT_EQ(series.table()[48].phrase, "le mot2");
    // After two draws the table reads mot3 to mot50 at indexes 0 to 47, then mot2 at 48 and mot1
    // at 49. The pool has shrunk to the first 48 places.
    EXPECT_EQ(series.table()[0].phrase, "le mot3");

    // r just below 1 takes the last position of the pool (51 - k).
    FixedRandom top({0.9999999});
    Series s2(numberedItems(), top);
    s2.start(false);
    EXPECT_EQ(s2.current().phrase, "le mot50");
}

TEST(Draw, AnItemCanComeBackInTheNextSeries) {
    FixedRandom random({0.0});
    Series series(numberedItems(), random);
    series.start(false);
    for (int i = 0; i < kSeriesLength; ++i) {
        series.validate(series.current().expected);
        if (i + 1 < kSeriesLength) series.next(false);
    }
    series.otherPupil();
    // The ten drawn items sit at positions 41-50, so a new series with r close
    // to 1 draws the first item of the last one again.
    FixedRandom again({0.9999999});
    // Ten draws at r = 0 leave mot11 to mot50 at indexes 0 to 39 and mot10 down to mot1 at 40 to
    // 49. Starting from that order, a draw from the top must give mot1, so the table order has to
    // survive otherPupil.
    Series replay(std::vector<Item>(series.table()), again);
    replay.start(false);
    EXPECT_EQ(replay.current().phrase, "le mot1");
}

TEST(Series, ScoresAndPhases) {
    // An item is worth 10 points at the first try, 5 at the second and 0 after two misses. The
    // mixed case has seven, two and one of these: 70 + 10 + 0 = 80.
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> answers;  // per item: answers given ("=" = the right one)
        int score;
    } cases[] = {
        {"all right", std::vector<std::vector<std::string>>(10, {"="}), 100},
        {"all at the second try", std::vector<std::vector<std::string>>(10, {"no", "="}), 50},
        {"all wrong twice", std::vector<std::vector<std::string>>(10, {"no", "no"}), 0},
        {"mixed",
         {{"="}, {"no", "="}, {"no", "no"}, {"="}, {"="}, {"="}, {"="}, {"="}, {"no", "="}, {"="}},
         80},
    };
    for (const auto& c : cases) {
        FixedRandom random({0.3});
        Series series(numberedItems(), random);
        // Passing true makes each item wait for pressDots before it takes answers; with false, as
        // in the other tests, validate can follow at once.
        series.start(true);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(series.phase(), Phase::WaitingForDots);
            series.pressDots();
            EXPECT_EQ(series.phase(), Phase::Answering);
            for (const std::string& a : c.answers[i])
                series.validate(a == "=" ? series.current().expected : a);
            // The tenth item goes straight to SeriesFinished and never shows ItemFinished.
            EXPECT_EQ(series.phase(), i == 9 ? Phase::SeriesFinished : Phase::ItemFinished) << c.what;
            if (i < 9) series.next(true);
        }
        EXPECT_EQ(series.score(), c.score) << c.what;
    }
}

TEST(Series, KeepsTheFirstAnswerAndRefusesOutOfTurnClicks) {
    FixedRandom random({0.0});
    Series series(numberedItems(), random);
    series.start(false);
    EXPECT_EQ(series.validate("les mot1"), Outcome::Wrong);
    EXPECT_EQ(series.phase(), Phase::SecondChance);
    EXPECT_EQ(series.validate("les mots1"), Outcome::Right);
    EXPECT_EQ(series.score(), 5);
    // The entry keeps the wrong first answer even though the second try was right, so the pupil's
    // mistake is not lost.
    EXPECT_EQ(series.entries()[0], (CompleteEntry{"le mot1", "les mot1", "les mots1"}));
    EXPECT_THROW(series.validate("again"), std::logic_error);  // no third validation
    EXPECT_THROW(series.otherPupil(), std::logic_error);
    series.next(false);
    // The first next opened item 2, which has no answer yet, so it cannot be skipped.
    EXPECT_THROW(series.next(false), std::logic_error);
    EXPECT_EQ(series.itemNumber(), 2);

    // A new series starts from item 1 with nothing kept.
    series.start(false);
    EXPECT_EQ(series.score(), 0);
    EXPECT_EQ(series.itemNumber(), 1);
    EXPECT_EQ(series.entries()[0], CompleteEntry{});
}

TEST(Results, LineBytes) {
    // Nine blanks separate code and score, but eight before a three-digit score. The width of the
    // code does not change the gap, so columns are not aligned. Day and month are padded to two
    // digits.
    const struct {
        const char* code;
        int score;
        Date date;
        const char* line;
    } cases[] = {
        {"3", 85, {5, 9, 2008}, "   3         85         05/09/2008"},
        {"32A", 100, {5, 9, 2008}, "   32A        100         05/09/2008"},
        {"23", 0, {1, 1, 2009}, "   23         0         01/01/2009"},
        {"20E", 55, {31, 12, 2026}, "   20E         55         31/12/2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(resultsline::format(c.code, c.score, c.date), c.line);
}

// Each entry holds the starting phrase, the first answer and the right answer, in the order in
// which they are written to the complete results.
std::array<CompleteEntry, kSeriesLength> sampleEntries() {
    std::array<CompleteEntry, kSeriesLength> entries{};
    for (int i = 0; i < kSeriesLength; ++i) {
        const std::string n = std::to_string(i + 1);
        entries[static_cast<std::size_t>(i)] = {"le cheval" + n, "les chevals" + n, "les chevaux" + n};
    }
    return entries;
}

TEST(Results, RecordingAgainstTheThreshold) {
    TempFolder dir;
    const Date day{5, 9, 2008};
    // 85 below 90: line appended and complete results written.
    Recording r =
        recordSeries(*motavia::names::PupilName::of("Zoé"), "3", 85, 90, sampleEntries(), day, dir.path());
    EXPECT_EQ(r.outcome, Recording::Outcome::Recorded);
    EXPECT_TRUE(r.completeKept);
    const std::string complete = *textfile::readBytes(dir.path() / textfile::pathOf("Zoé NIVEAU 3.txt"));
    std::string expected = "   3         85         05/09/2008\r\n\r\n";
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        expected += "le cheval" + n + "\r\nles chevals" + n + "\r\nles chevaux" + n + "\r\n\r\n";
    }
    EXPECT_EQ(complete, expected);
    // The result line and the blank line after it make 2, and ten entries of three lines plus a
    // blank make 40.
    EXPECT_EQ(std::count(complete.begin(), complete.end(), '\n'), 42);

    // 90 equals the threshold: the file goes, none is written.
    r = recordSeries(*motavia::names::PupilName::of("Zoé"), "3", 90, 90, sampleEntries(), day, dir.path());
    // Complete results are kept only for a score strictly below the threshold. Reaching it also
    // removes the file left by the earlier 85.
    EXPECT_FALSE(r.completeKept);
    EXPECT_FALSE(textfile::exists(dir.path() / textfile::pathOf("Zoé NIVEAU 3.txt")));
    // Erased-phrase mode records under the erased code, in a file of its own.
    recordSeries(*motavia::names::PupilName::of("Zoé"), "23", 100, 90, sampleEntries(), day, dir.path());
    // Threshold 0 (no SEUIL.txt) keeps nothing.
    r = recordSeries(*motavia::names::PupilName::of("Zoé"), "4", 0, 0, sampleEntries(), day, dir.path());
    EXPECT_FALSE(r.completeKept);

    // All four calls appended a line, in call order, whether or not complete results were kept.
    EXPECT_EQ(*textfile::readBytes(dir.path() / textfile::pathOf("Zoé.txt")),
              "   3         85         05/09/2008\r\n"
              "   3         90         05/09/2008\r\n"
              "   23        100         05/09/2008\r\n"
              "   4         0         05/09/2008\r\n");
}

TEST(Results, UnwritableFolderTouchesNothing) {
    TempFolder dir;
    const auto gone = dir.path() / "gone";
    const Recording r =
        recordSeries(*motavia::names::PupilName::of("Léo"), "3", 50, 90, sampleEntries(), {1, 2, 2026}, gone);
    EXPECT_EQ(r.outcome, Recording::Outcome::ResultsNotWritten);
    // A missing results folder is reported as a failure, not created on the way.
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A results file stores each answer on one Windows-1252 line.
TEST(Recording, StorableAnswers) {
    // Control characters become blanks, one each, except that a CR LF pair counts as one. The
    // letter œ and the euro sign exist in Windows-1252 and pass; a character outside it, or
    // invalid UTF-8, gives no value at all. An empty answer is a real value, distinct from that
    // refusal.
    const struct {
        const char* typed;
        std::optional<std::string> stored;
    } cases[] = {
        {"les chats", "les chats"},
        {"les\r\nchats", "les chats"},  // a pasted line break is one blank
        {"les\nchats\r", "les chats "},
        {"les\tchats\x01", "les chats "},
        {"des œufs à 2 €", "des œufs à 2 €"},
        {"un ❤", std::nullopt},
        {"ā", std::nullopt},
        {"\xC3", std::nullopt},  // broken UTF-8
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(storableAnswer(c.typed), c.stored) << c.typed;
}

// The reason a results line was not written reaches the caller, so that the
// message names the real cause.
TEST(Recording, AFailedAppendSaysWhy) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "Zo\xC3\xA9.txt");  // a folder where the file should be
    // Blank entries are enough: a score of 100 is above the threshold, so no complete results are
    // due and the failure can only come from the results line.
    std::array<CompleteEntry, kSeriesLength> entries{};
    const Recording r =
        recordSeries(*motavia::names::PupilName::of("Zoé"), "3", 100, 90, entries, {1, 2, 2026}, dir.path());
    EXPECT_EQ(r.outcome, Recording::Outcome::ResultsNotWritten);
    EXPECT_NE(r.status, textfile::Status::Ok);
}

TEST(Feedback, BravoForAScoreAboveEightyNine) {
    const struct {
        int score;
        Feedback feedback;
    } cases[] = {
        {0, Feedback::End},    {85, Feedback::End},   {89, Feedback::End},
        {90, Feedback::Bravo}, {95, Feedback::Bravo}, {100, Feedback::Bravo},
    };
    // Both functions are checked against the same table so that they cannot drift apart at the
    // boundary between 89 and 90.
    for (const auto& c : cases) {
        EXPECT_EQ(feedbackFor(c.score), c.feedback) << c.score;
        EXPECT_EQ(earnsBravo(c.score), c.feedback == Feedback::Bravo) << c.score;
    }
}

TEST(Feedback, WhatEachTickOfTheSequenceDoes) {
    using enum FeedbackAction;
    // Bravo stays up for ticks 1 to 3, the plain ending for 1 and 2. Anything outside that range
    // closes, including zero and negative ticks. INT_MAX would expose tick arithmetic that
    // overflows.
    const struct {
        int tick;
        FeedbackAction bravo;
        FeedbackAction end;
    } cases[] = {
        {1, Show, Show},
        {2, Show, Show},
        {3, Show, Close},
        {4, Close, Close},
        {5, Close, Close},
        // No tick yet: nothing is on screen. Long after the end: still closing.
        {0, Close, Close},
        {-1, Close, Close},
        {1000, Close, Close},
        {INT_MAX, Close, Close},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(feedbackAction(Feedback::Bravo, c.tick), c.bravo) << "Bravo, tick " << c.tick;
        EXPECT_EQ(feedbackAction(Feedback::End, c.tick), c.end) << "end, tick " << c.tick;
    }
}

}  // namespace
}  // namespace motavia::exercise
