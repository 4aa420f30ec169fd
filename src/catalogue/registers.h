// The class register, the pupil registers and the default-pupil file: plain
// lists of names, one a line, in the working folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/name_list.h"
#include "catalogue/name_rules.h"
#include "catalogue/text_file.h"

namespace motavia::registers {

inline constexpr std::string_view kClassRegister = "CLASSES.txt";
inline constexpr std::string_view kDefaultPupilFile = "DEFAUT.txt";

// "ELEVES" + class name + ".txt", the class name kept exactly (blanks
// included); only a checked name is taken.
std::string pupilRegisterFile(const names::ClassName& className);

// Reads a register into a list; a missing or empty file gives an empty list.
// `folder` is the working folder ("" = the current directory).
textfile::Lines read(std::string_view fileName, const std::filesystem::path& folder = {});

struct Names {
    textfile::Status status = textfile::Status::Ok;
    names::NameList names;
};

// The same read into a name list (one text for all the names), for the
// dialogs that show a register of any length.
Names readNames(std::string_view fileName, const std::filesystem::path& folder = {});

// Replaces the whole register by the list, in list order.
textfile::Status rewrite(std::string_view fileName, const std::vector<std::string>& names,
                         const std::filesystem::path& folder = {});

struct Update {
    textfile::Status status = textfile::Status::Ok;
    std::vector<std::string> lines;
    bool written = false;
};

// Under the folder lock (see folder_lock.h): reads the register, lets `change`
// edit its lines, and writes the result back when it differs from what was
// read. A missing register reads as an empty list. Nothing is written when the
// register exists but cannot be read (status ReadError, no lines, `change` not
// called, file untouched), nor when `change` leaves the list as it was (status
// Ok, written = false). `lines` is the list after the change: what the dialog
// should show. When the lock cannot be had (Locked after the wait, or
// WriteError in a folder that cannot hold it), the register is still read and
// changed, and only a change that needs writing fails, with that status.
Update update(std::string_view fileName, const std::function<void(std::vector<std::string>&)>& change,
              const std::filesystem::path& folder = {});

// Under the folder lock: rewrites the register without the lines equal to
// `name`; when no other line remains, the file is deleted instead. A
// register that does not hold the name (missing, or another computer or
// window removed it already) is left exactly as it is: `found` tells.
struct Removal {
    textfile::Status status = textfile::Status::Ok;  // or the failure (ReadError, Locked…)
    bool found = false;                              // the name was in the register
    bool deleted = false;                            // the register was deleted
};
Removal removeName(std::string_view fileName, std::string_view name,
                   const std::filesystem::path& folder = {});

// A pupil as a class's register lists it.
struct ClassPupil {
    std::string className;
    std::string pupil;
    bool operator==(const ClassPupil&) const = default;
};

// Every pupil of every class of CLASSES.txt, class by class in its order,
// each in the order of its register. Registers that are missing or cannot be
// read, class names that may not name a file and empty lines are passed over.
std::vector<ClassPupil> allPupils(const std::filesystem::path& folder = {});

// The pupils of classes other than `className` whose results file is
// `pupil`'s (results files are named by the pupil alone): the same name, and
// where the folder ignores case (`ignoreCase`, see textfile::ignoresCase) one
// that differs only in case.
std::vector<ClassPupil> sharingResultsFile(const std::vector<ClassPupil>& all, std::string_view className,
                                           std::string_view pupil, bool ignoreCase);

// The same for every pupil of `className`.
std::vector<ClassPupil> sharingWithClass(const std::vector<ClassPupil>& all, std::string_view className,
                                         bool ignoreCase);

// "« Lucas » (CE1), « LUCAS » (CM2)": the pupils and their classes, for a message.
std::string listForMessage(const std::vector<ClassPupil>& pupils);

// The French text that refuses a new pupil `pupil` of `className` whose
// results file a pupil of another class already has (`others`, not empty).
std::string sharedNameRefusal(std::string_view pupil, const std::vector<ClassPupil>& others);

// The warning a deletion's confirmation or a class's results add when pupils
// of other classes (`others`, not empty) share results files with the pupils
// concerned: "Attention : …".
std::string sharedFilesWarning(const std::vector<ClassPupil>& others, bool deleting);

struct DefaultPupil {
    std::string className;
    std::string pupil;
    bool operator==(const DefaultPupil&) const = default;
};

// Writes the two lines of the default-pupil file (either may be empty).
textfile::Status writeDefaultPupil(const DefaultPupil& who, const std::filesystem::path& folder = {});

// Deletes the default-pupil file when it exists.
textfile::Status deleteDefaultPupil(const std::filesystem::path& folder = {});

// Reads the default-pupil file: nullopt when it does not exist or cannot be
// read (`status`, when given, then tells why); a missing line is taken as an
// empty name.
std::optional<DefaultPupil> readDefaultPupil(const std::filesystem::path& folder = {},
                                             textfile::Status* status = nullptr);

}  // namespace motavia::registers
