// Which folder the program works in. Everything the program reads and writes
// (registers, results, word lists, pages) lives in that one folder, so that a
// school can point every computer at the same shared network folder.
//
// The folder comes from the first of these that says one: the command line
// (--dossier), the environment (MOTAVIA_DIR), the user's settings, the
// computer's settings (set once by the school's IT), else "Motavia" in the
// user's home folder. An empty value says nothing and the next one is asked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/text_file.h"

namespace motavia::workfolder {

enum class Source { CommandLine, Environment, UserSettings, SystemSettings, Home };

struct Sources {
    std::optional<std::string> commandLine;     // --dossier DIR
    std::optional<std::string> environment;     // MOTAVIA_DIR
    std::optional<std::string> userSettings;    // key "dossier" of the user's settings file
    std::optional<std::string> systemSettings;  // the same key in the computer's settings file
    std::filesystem::path home;                 // the user's home folder
    std::filesystem::path current;              // the folder the program was started in
};

struct Choice {
    std::filesystem::path folder;  // absolute
    Source source = Source::Home;
};

// The working folder by the order above. A relative folder given on the
// command line or in the environment is taken from the folder the program was
// started in, as a shell user expects; a settings file's "~/..." or relative
// folder is taken from the home folder, since settings do not know where the
// program will be started.
Choice choose(const Sources& sources);

// Where a choice came from, in words for messages ("l'option --dossier"...).
std::string sourceText(Source source);

// Makes the folder when it is missing. Ok when a folder stands there
// afterwards; WriteError when it could not be made (`cause` says why, from
// the system); NotPlainFile when something else than a folder has the name.
textfile::Status prepare(const std::filesystem::path& folder, std::string* cause = nullptr);

}  // namespace motavia::workfolder
