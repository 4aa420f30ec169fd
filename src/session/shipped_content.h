// The shipped content (word lists, rule pages, the teachers' guide) in the
// working folder. The program carries one copy of it in its data folder; each
// working folder gets its own copy, which the teacher may edit.
//
// On every start, a shipped file missing from the working folder is copied
// there, and a file the teacher never edited is replaced when the program
// ships a newer version of it; a file the teacher edited is never replaced.
// To tell them apart, the working folder keeps a manifest, "MOTAVIA.manifest":
// for each shipped file, the checksum of the version last copied (or found
// there already), the program version that copied it, and the size and time
// of the shipped file then, so that an unchanged shipped file costs one look
// at its size and time and no checksum:
//   first line "MOTAVIA manifest 1", then one line a file, fields split by tabs:
//   <name> <sha-256 hex> <version> <shipped size> <shipped time, ns> <working size> <working time, ns>
// Several computers may start at once on a new shared folder: each copy is
// put in place only where no file has the name yet, and the manifest is
// rewritten under the folder lock, merged with what the others wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/text_file.h"

namespace motavia::shippedcontent {

inline constexpr std::string_view kManifestFile = "MOTAVIA.manifest";

struct Report {
    std::vector<std::string> copied;   // were missing: copied
    std::vector<std::string> updated;  // never edited, and a newer version ships: replaced
    std::vector<std::string> kept;     // edited by the teacher while a newer version ships: kept as they are
    std::vector<std::string> failed;   // could not be written
    // Ok; WriteError when a file could not be written (the folder is
    // protected or full); Locked when another copy of the program held the
    // folder's lock too long: the updates and the manifest wait for the next start.
    textfile::Status status = textfile::Status::Ok;
};

// Brings `work` up to date with `shipped`. `version` is this program's
// version ("1.0.0"): a file recorded by a newer program is never put back to
// an older version, when computers with two versions share one folder.
Report refresh(const std::filesystem::path& shipped, const std::filesystem::path& work,
               std::string_view version);

// The SHA-256 of `bytes`, in lowercase hexadecimal.
std::string checksum(std::string_view bytes);

// Compares two versions made of numbers and dots: <0, 0, >0.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace motavia::shippedcontent
