// Names of the files a finished series leaves for a pupil, in the working
// folder. The pupil name is used exactly as it is, so the caller must first
// make sure it can be part of a file name.
#pragma once

#include <string>
#include <string_view>

namespace motavia::catalogue {

// The pupil's results file, one line per series of any level: "<pupil>.txt".
std::string resultsFileName(std::string_view pupil);

// The complete results of the pupil's last series below the threshold at one
// level: "<pupil> NIVEAU <code>.txt". `code` is the code of the mode the
// series was played in, so a level's visible and erased codes have a file each.
std::string completeResultsFileName(std::string_view pupil, std::string_view code);

}  // namespace motavia::catalogue
