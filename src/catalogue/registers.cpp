#include "catalogue/registers.h"

#include "catalogue/folder_lock.h"

namespace motavia::registers {

std::string pupilRegisterFile(std::string_view className) {
    return "ELEVES" + std::string(className) + ".txt";
}

textfile::Lines read(std::string_view fileName, const std::filesystem::path& folder) {
    return textfile::readLines(textfile::inFolder(folder, fileName));
}

textfile::Status rewrite(std::string_view fileName, const std::vector<std::string>& names,
                         const std::filesystem::path& folder) {
    return textfile::writeLines(textfile::inFolder(folder, fileName), names);
}

Update update(std::string_view fileName, const std::function<void(std::vector<std::string>&)>& change,
              const std::filesystem::path& folder) {
    // The lock is taken before reading, so that no other copy writes the
    // register between this read and this write. Reading needs no lock (a
    // rewrite replaces the file whole), so even without it the list is read
    // and changed, and only a change that needs writing fails.
    const folderlock::Lock lock(folder);
    const auto file = textfile::inFolder(folder, fileName);
    const auto current = textfile::readLines(file);
    if (textfile::unreadable(current.status)) return {current.status, {}, false};

    Update result{textfile::Status::Ok, current.lines, false};
    change(result.lines);
    if (result.lines == current.lines) return result;
    if (!lock.held()) {
        result.status = lock.status();
        return result;
    }
    result.status = textfile::writeLines(file, result.lines);
    result.written = result.status == textfile::Status::Ok;
    return result;
}

Removal removeName(std::string_view fileName, std::string_view name, const std::filesystem::path& folder) {
    Removal removal;
    const folderlock::Lock lock(folder);
    const auto file = textfile::inFolder(folder, fileName);
    const auto current = textfile::readLines(file);
    if (current.status == textfile::Status::Missing) return removal;
    if (current.status != textfile::Status::Ok) {
        removal.status = current.status;
        return removal;
    }
    std::vector<std::string> kept;
    for (const auto& line : current.lines)
        if (line != name) kept.push_back(line);
    removal.found = kept.size() != current.lines.size();
    if (!removal.found) return removal;
    if (!lock.held()) {
        removal.status = lock.status();
        return removal;
    }
    if (kept.empty()) {
        removal.status = textfile::remove(file);
        removal.deleted = removal.status == textfile::Status::Ok;
    } else {
        removal.status = textfile::writeLines(file, kept);
    }
    return removal;
}

textfile::Status writeDefaultPupil(const DefaultPupil& who, const std::filesystem::path& folder) {
    return textfile::writeLines(textfile::inFolder(folder, kDefaultPupilFile), {who.className, who.pupil});
}

textfile::Status deleteDefaultPupil(const std::filesystem::path& folder) {
    return textfile::remove(textfile::inFolder(folder, kDefaultPupilFile));
}

std::optional<DefaultPupil> readDefaultPupil(const std::filesystem::path& folder, textfile::Status* status) {
    const auto read = textfile::readLines(textfile::inFolder(folder, kDefaultPupilFile));
    if (status) *status = read.status;
    if (read.status != textfile::Status::Ok) return std::nullopt;
    DefaultPupil who;
    if (!read.lines.empty()) who.className = read.lines[0];
    if (read.lines.size() > 1) who.pupil = read.lines[1];
    return who;
}

}  // namespace motavia::registers
