// The teacher password. It is a setting: while no password file exists in
// the working folder the default value applies; once the teacher changes it,
// the file holds only a salted, slow hash of it (never the password itself).
//
// The file is one ASCII line ended by CR LF, the Argon2id string made and
// checked by libsodium:
//   $argon2id$v=19$m=<memory, KiB>,t=<passes>,p=1$<salt, base64>$<hash, base64>
// The program writes it with libsodium's "interactive" limits (64 MiB, two
// passes). A line asking for more than that, for another algorithm or for
// more than one lane is damaged: it is never handed to the library, so a
// hand-edited file cannot make a check take minutes or gigabytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/text_file.h"

namespace motavia::pupils {

inline constexpr std::string_view kDefaultPassword = "MX47HTNC";
inline constexpr std::string_view kPasswordFile = "MOTDEPASSE.cfg";

// What the working folder says about the password.
struct PasswordSetting {
    enum class State { Default, Stored, Damaged };
    State state = State::Default;
    std::string line;              // the stored hash line, when Stored
    std::filesystem::path folder;  // where it was read: a right check may store the hash again there
};

// Reads the password file of `folder` ("" = current directory). A missing
// file gives Default; a file that cannot be read, holds anything but one
// acceptable line, or a line above the program's limits gives Damaged (the
// default password applies then too).
PasswordSetting readPasswordSetting(const std::filesystem::path& folder = {});

// True when `typed` is the teacher password under that setting: the stored
// hash when there is one, otherwise the default value, compared as exact text.
// After a right password, a hash made with lower limits than the program's
// own is silently stored again with the current ones (when the file still
// holds it); a failure to do so does not change the answer.
bool checkPassword(std::string_view typed, const PasswordSetting& setting);

// Stores a new password as a hash (temporary file + rename). On any failure
// the old file is left as it was.
textfile::Status storePassword(std::string_view newPassword, const std::filesystem::path& folder = {});

}  // namespace motavia::pupils
