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
        const auto pupil = names::PupilName::of(c.pupil);
        ASSERT_TRUE(pupil.has_value()) << c.pupil;
        EXPECT_EQ(resultsFileName(*pupil), c.results) << c.pupil;
        EXPECT_EQ(completeResultsFileName(*pupil, c.code), c.complete) << c.pupil << " " << c.code;
    }
}

// Only a name that passed the check names a file: an empty name, one that
// leaves the folder or one that lands on the program's own files never gets
// that far.
TEST(ResultsFiles, AnUncheckedNameNamesNoFile) {
    for (const char* name : {"", "../Zoé", "a/b", "CLASSES", "Zoé NIVEAU 3", "CON", "x\ty"}) {
        std::string why;
        EXPECT_FALSE(names::PupilName::of(name, &why).has_value()) << name;
        EXPECT_EQ(why.empty(), std::string_view(name).empty()) << name;  // a refusal says why
    }
}

}  // namespace
}  // namespace motavia::catalogue
