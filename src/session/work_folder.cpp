#include "session/work_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace motavia::workfolder {

namespace {

std::filesystem::path fromCurrent(const std::string& value, const std::filesystem::path& current) {
    const std::filesystem::path p = textfile::pathOf(value);
    return p.is_absolute() ? p : current / p;
}

std::filesystem::path fromHome(const std::string& value, const std::filesystem::path& home) {
    if (value == "~") return home;
    if (value.starts_with("~/")) return home / textfile::pathOf(value.substr(2));
    const std::filesystem::path p = textfile::pathOf(value);
    return p.is_absolute() ? p : home / p;
}

bool says(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

Choice choose(const Sources& s) {
    Choice choice;
    if (says(s.commandLine)) {
        choice = {fromCurrent(*s.commandLine, s.current), Source::CommandLine};
    } else if (says(s.environment)) {
        choice = {fromCurrent(*s.environment, s.current), Source::Environment};
    } else if (says(s.userSettings)) {
        choice = {fromHome(*s.userSettings, s.home), Source::UserSettings};
    } else if (says(s.systemSettings)) {
        choice = {fromHome(*s.systemSettings, s.home), Source::SystemSettings};
    } else {
        choice = {s.home / "Motavia", Source::Home};
    }
    choice.folder = choice.folder.lexically_normal();
    // "dir/" and "dir" are one folder: no empty last part.
    if (!choice.folder.has_filename() && choice.folder.has_parent_path() &&
        choice.folder != choice.folder.root_path())
        choice.folder = choice.folder.parent_path();
    return choice;
}

std::string sourceText(Source source) {
    switch (source) {
        case Source::CommandLine: return "l'option --dossier";
        case Source::Environment: return "la variable d'environnement MOTAVIA_DIR";
        case Source::UserSettings: return "les réglages de l'utilisateur (~/.config/motavia/motavia.conf)";
        case Source::SystemSettings: return "les réglages de l'ordinateur (/etc/xdg/motavia/motavia.conf)";
        case Source::Home: return "le dossier personnel";
    }
    return {};
}

textfile::Status prepare(const std::filesystem::path& folder, std::string* cause) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct ::stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (cause) *cause = std::strerror(ec ? ec.value() : errno);
        return textfile::Status::WriteError;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (cause) *cause = std::strerror(ENOTDIR);
        return textfile::Status::NotPlainFile;
    }
    return textfile::Status::Ok;
}

}  // namespace motavia::workfolder
