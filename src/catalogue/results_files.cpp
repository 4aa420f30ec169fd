/*
 * Builds a pupil's results file names from the checked name: "Lucas" and "12A" give "Lucas NIVEAU
 * 12A.txt".
 */
#include "catalogue/results_files.h"

namespace motavia::catalogue {

std::string resultsFileName(const names::PupilName& pupil) { return pupil.text() + ".txt"; }

std::string completeResultsFileName(const names::PupilName& pupil, std::string_view code) {
    return pupil.text() + " NIVEAU " + std::string(code) + ".txt";
}

}  // namespace motavia::catalogue
