#include "catalogue/results_line.h"

#include <gtest/gtest.h>

#include <string>

namespace motavia::resultsline {
namespace {

// What the exercise writes, the readers read back: every code length, the
// scores around the blank that pads a score below 100, and dates of one and
// two digits.
TEST(ResultsLine, WhatIsWrittenReadsBack) {
    const struct {
        std::string code;
        int score;
        Date date;
        std::string line;
    } cases[] = {
        {"1", 0, {1, 1, 2024}, "   1         0         01/01/2024"},
        {"12A", 85, {7, 3, 2026}, "   12A         85         07/03/2026"},
        {"20E", 99, {29, 2, 2028}, "   20E         99         29/02/2028"},
        {"32A", 100, {31, 12, 2030}, "   32A        100         31/12/2030"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.code, c.score, c.date), c.line);
        const auto fields = parse(c.line);
        ASSERT_TRUE(fields.has_value()) << c.line;
        EXPECT_EQ(fields->code, c.code);
        EXPECT_EQ(fields->score, c.score);
        EXPECT_EQ(fields->date, c.date);
        EXPECT_EQ(levelField(c.line), c.code);
    }
}

}  // namespace
}  // namespace motavia::resultsline
