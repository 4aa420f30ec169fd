// Names of the files a finished series leaves for a pupil, in the working
// folder. The pupil name is used exactly as it is; only a checked name
// (names::PupilName) is taken, so no unchecked text can name a file.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/name_rules.h"

namespace motavia::catalogue {

// The pupil's results file, one line per series of any level: "<pupil>.txt".
std::string resultsFileName(const names::PupilName& pupil);

// The complete results of the pupil's last series below the threshold at one
// level: "<pupil> NIVEAU <code>.txt". `code` is the code of the mode the
// series was played in, so a level's visible and erased codes have a file
// each; it must be a level code (see catalogue.h), nothing else.
std::string completeResultsFileName(const names::PupilName& pupil, std::string_view code);

}  // namespace motavia::catalogue
