#include "catalogue/results_files.h"

#include <gtest/gtest.h>

namespace motavia::catalogue {
namespace {

TEST(ResultsFiles, NamesKeepThePupilNameAndCodeExactly) {
    const struct {
        const char* pupil;
        const char* code;
        const char* results;
        const char* complete;
    } cases[] = {
        {"Zoé Martin", "32A", "Zoé Martin.txt", "Zoé Martin NIVEAU 32A.txt"},
        {"Léo", "3", "Léo.txt", "Léo NIVEAU 3.txt"},
        {"Léo", "23", "Léo.txt", "Léo NIVEAU 23.txt"},  // the erased code has a file of its own
        {" ana ", "20E", " ana .txt", " ana  NIVEAU 20E.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resultsFileName(c.pupil), c.results) << c.pupil;
        EXPECT_EQ(completeResultsFileName(c.pupil, c.code), c.complete) << c.pupil << " " << c.code;
    }
}

}  // namespace
}  // namespace motavia::catalogue
