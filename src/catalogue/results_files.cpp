#include "catalogue/results_files.h"

namespace motavia::catalogue {

std::string resultsFileName(std::string_view pupil) { return std::string(pupil) + ".txt"; }

std::string completeResultsFileName(std::string_view pupil, std::string_view code) {
    return std::string(pupil) + " NIVEAU " + std::string(code) + ".txt";
}

}  // namespace motavia::catalogue
