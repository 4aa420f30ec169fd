/*
 * Reads and rewrites the text registers of a working folder, and finds pupils of different classes
 * whose results would land in the same file. Nothing is remembered between calls: a change locks
 * the folder, reads the file, works on the lines in memory and writes only when they differ. For
 * shared names, one pass over the class register and the pupil registers gives a flat list, which
 * the search functions filter and the message functions turn into French text.
 */
#include "catalogue/registers.h"

#include <algorithm>

#include "catalogue/folder_lock.h"
#include "catalogue/name_rules.h"

namespace motavia::registers {

std::string pupilRegisterFile(const names::ClassName& className) {
    return "ELEVES" + className.text() + ".txt";
}

textfile::Lines read(std::string_view fileName, const std::filesystem::path& folder) {
    return textfile::readLines(textfile::inFolder(folder, fileName));
}

// The list is built whatever the status, so look at the status before taking an empty list for an
// empty register.
Names readNames(std::string_view fileName, const std::filesystem::path& folder) {
    const textfile::Read read = textfile::read(textfile::inFolder(folder, fileName));
    return {read.status, names::NameList::fromFileBytes(read.bytes)};
}

// Replaces the whole list without reading the old one or taking the folder lock here; a change
// that depends on the present content goes through `update`.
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
    // Returns before `change` runs: a list built on lines that were not read would overwrite the
    // register.
    if (textfile::unreadable(current.status)) return {current.status, {}, false};

    Update result{textfile::Status::Ok, current.lines, false};
    change(result.lines);
    // An unchanged list is a success with `written` false, even when the lock was not obtained.
    if (result.lines == current.lines) return result;
    // From here on `result.lines` holds the changed list even if it does not reach the disk:
    // `status` and `written` tell whether it did.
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
    // Drops every line that matches exactly, case and blanks included: removing "A" from "A", "B",
    // "A" keeps one line of three, and the difference in count is what sets `found`.
    std::vector<std::string> kept;
    for (const auto& line : current.lines)
        if (line != name) kept.push_back(line);
    removal.found = kept.size() != current.lines.size();
    if (!removal.found) return removal;
    if (!lock.held()) {
        removal.status = lock.status();
        return removal;
    }
    // A register left without lines is deleted rather than written empty. A blank line among those
    // kept still counts, so that register is rewritten.
    if (kept.empty()) {
        removal.status = textfile::remove(file);
        removal.deleted = removal.status == textfile::Status::Ok;
    } else {
        removal.status = textfile::writeLines(file, kept);
    }
    return removal;
}

// The order matters: `readDefaultPupil` takes the first line as the class and the second as the
// pupil.
textfile::Status writeDefaultPupil(const DefaultPupil& who, const std::filesystem::path& folder) {
    return textfile::writeLines(textfile::inFolder(folder, kDefaultPupilFile), {who.className, who.pupil});
}

textfile::Status deleteDefaultPupil(const std::filesystem::path& folder) {
    return textfile::remove(textfile::inFolder(folder, kDefaultPupilFile));
}

std::optional<DefaultPupil> readDefaultPupil(const std::filesystem::path& folder, textfile::Status* status) {
    const auto read = textfile::readLines(textfile::inFolder(folder, kDefaultPupilFile));
    // Set before the early return, so that the caller can tell why there is no default pupil.
    if (status) *status = read.status;
    if (read.status != textfile::Status::Ok) return std::nullopt;
    DefaultPupil who;
    // A short file leaves the missing fields empty, and lines after the second are ignored.
    if (!read.lines.empty()) who.className = read.lines[0];
    if (read.lines.size() > 1) who.pupil = read.lines[1];
    return who;
}

std::vector<ClassPupil> allPupils(const std::filesystem::path& folder) {
    std::vector<ClassPupil> all;
    const textfile::Lines classes = read(kClassRegister, folder);
    for (const std::string& className : classes.lines) {
        // A blank or refused line cannot name a register file, so it is passed over.
        const auto checked = names::ClassName::of(className);
        if (!checked) continue;
        if (std::any_of(all.begin(), all.end(),
                        [&](const ClassPupil& p) { return p.className == className; }))
            continue;  // a class listed twice
        // The loop keeps the temporary result of `read` alive until it ends, so its strings can be
        // moved out instead of copied.
        for (std::string& pupil : read(pupilRegisterFile(*checked), folder).lines)
            if (!pupil.empty()) all.push_back({className, std::move(pupil)});
    }
    return all;
}

// Results files carry the pupil's name without the class, so equal names in two classes collide.
// With `ignoreCase`, "ZOÉ" also matches "Zoé", as both have the key "zoé".
std::vector<ClassPupil> sharingResultsFile(const std::vector<ClassPupil>& all, std::string_view className,
                                           std::string_view pupil, bool ignoreCase) {
    std::vector<ClassPupil> sharing;
    const std::u32string key = names::fileKey(pupil);
    for (const ClassPupil& p : all)
        if (p.className != className && (p.pupil == pupil || (ignoreCase && names::fileKey(p.pupil) == key)))
            sharing.push_back(p);
    return sharing;
}

std::vector<ClassPupil> sharingWithClass(const std::vector<ClassPupil>& all, std::string_view className,
                                         bool ignoreCase) {
    std::vector<ClassPupil> sharing;
    for (const ClassPupil& p : all) {
        if (p.className != className) continue;
        // One pupil can be found twice, when the class holds both "Zoé" and "ZOÉ" and case is
        // ignored; the search in `sharing` keeps a single entry.
        for (ClassPupil& other : sharingResultsFile(all, className, p.pupil, ignoreCase))
            if (std::find(sharing.begin(), sharing.end(), other) == sharing.end())
                sharing.push_back(std::move(other));
    }
    return sharing;
}

// Meant for at least one pupil: a count of 1 gives the singular, any other count the plural.
std::string sharedFilesWarning(const std::vector<ClassPupil>& others, bool deleting) {
    std::string text = "Attention\u202F: " + std::string(others.size() == 1 ? "un élève" : "des élèves") +
                       " d'une autre classe " + (others.size() == 1 ? "porte" : "portent") +
                       " le même nom, et les résultats sont enregistrés sous le nom de l'élève seul\u202F: " +
                       listForMessage(others) + ". ";
    text += deleting ? "Leurs résultats sont dans les mêmes fichiers et seront effacés aussi."
                     : "Les séries montrées ici sont aussi les leurs.";
    return text;
}

std::string listForMessage(const std::vector<ClassPupil>& pupils) {
    std::string text;
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        // The last separator is " et ": three pupils read as "A, B et C", two as "A et B".
        if (i > 0) text += i + 1 == pupils.size() ? " et " : ", ";
        text += "«\u202F" + names::forMessage(pupils[i].pupil) + "\u202F» (" +
                names::forMessage(pupils[i].className) + ")";
    }
    return text;
}

std::string sharedNameRefusal(std::string_view pupil, const std::vector<ClassPupil>& others) {
    return "Un élève d'une autre classe a déjà ce nom\u202F: " + listForMessage(others) +
           ". Les résultats sont enregistrés sous le nom de l'élève seul, donc les deux élèves "
           "partageraient le même fichier de résultats. Tapez un nom qui les distingue, par exemple «\u202F" +
           names::forMessage(pupil) + " B.\u202F» avec l'initiale du nom de famille.";
}

}  // namespace motavia::registers
