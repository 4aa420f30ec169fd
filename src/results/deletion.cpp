#include "results/deletion.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/folder_lock.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/status_text.h"

namespace motavia::results {

namespace {

// At most this many failures are named one by one in the message: a folder
// that refuses every deletion would otherwise give a box taller than the screen.
constexpr std::size_t kFailuresNamed = 10;

// Something stands at the name, a link to nowhere included (it is deleted
// like a file; the file it points to is never touched).
bool standsThere(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    return status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::none;
}

// Deletes one file. `existed` tells whether anything stood at the name. A
// folder standing at the name is left alone, even an empty one.
textfile::Status deleteFile(const std::filesystem::path& file, bool& existed) {
    existed = false;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return textfile::Status::Ok;
    if (ec) return textfile::Status::WriteError;
    existed = true;
    if (status.type() == std::filesystem::file_type::directory) return textfile::Status::NotPlainFile;
    return textfile::remove(file);
}

// Deletes a whole register under the folder lock, so that no other copy of
// the program is rewriting it at that moment.
textfile::Status deleteRegister(const std::filesystem::path& folder, const std::string& fileName) {
    const folderlock::Lock lock(folder);
    if (!lock.held()) return lock.status();
    bool existed = false;
    return deleteFile(textfile::inFolder(folder, fileName), existed);
}

bool lists(const std::vector<std::string>& lines, const std::string& name) {
    return std::find(lines.begin(), lines.end(), name) != lines.end();
}

// The class leaves the class register once its pupil register is gone; a
// class register that does not list it is left as it is (even when its only
// line is another class).
void planClassRemoval(DeletionPlan& plan, const std::filesystem::path& folder, const std::string& className) {
    const std::string file(registers::kClassRegister);
    const auto classes = registers::read(file, folder);
    if (textfile::unreadable(classes.status)) {
        plan.unreadable.push_back({file, Failure::Step::Read, classes.status});
        return;
    }
    if (lists(classes.lines, className))
        plan.registers.push_back({file, RegisterStep::Action::RemoveName, className, true});
}

// Checks a class name and reads its pupil register into `lines`; false when
// there is no register to work on (none chosen, refused, missing, unreadable).
bool readPupilRegister(DeletionPlan& plan, const std::filesystem::path& folder, const std::string& className,
                       std::vector<std::string>& lines) {
    std::string why;
    const auto checked = names::ClassName::of(className, &why);
    if (!checked) {
        if (!className.empty()) plan.refused.push_back({className, names::NameKind::Class, {}, why});
        return false;
    }
    plan.pupilRegister = registers::pupilRegisterFile(*checked);
    auto read = registers::read(plan.pupilRegister, folder);
    if (textfile::unreadable(read.status)) {
        plan.unreadable.push_back({plan.pupilRegister, Failure::Step::Read, read.status});
        return false;
    }
    if (read.status == textfile::Status::Missing) return false;
    plan.pupilRegisterFound = true;
    lines = std::move(read.lines);
    return true;
}

std::string quoted(const std::string& name) { return "«\u202F" + names::forMessage(name) + "\u202F»"; }

std::string refusedLine(const RefusedName& r) {
    if (!r.from.empty())
        return "Le nom " + quoted(r.name) + " du fichier " + r.from +
               " ne peut pas servir de nom de fichier\u202F: aucun fichier n'a été supprimé pour ce nom. " +
               r.reason;
    if (r.kind == names::NameKind::Class)
        return "La classe " + quoted(r.name) +
               " ne peut pas servir de nom de fichier\u202F: la liste de ses élèves n'a pas été modifiée. " +
               r.reason;
    return "L'élève " + quoted(r.name) +
           " ne peut pas servir de nom de fichier\u202F: aucun de ses fichiers n'a été supprimé. " + r.reason;
}

std::string failureLine(const Failure& f) {
    const char* verb = "supprimé";
    if (f.step == Failure::Step::Read) verb = "lu";
    if (f.step == Failure::Step::Rewrite) verb = "modifié";
    return "Le fichier " + f.file + " n'a pas pu être " + verb +
           "\u202F: " + textfile::failureCause(f.status);
}

}  // namespace

std::optional<std::string> pupilRefusal(const std::string& pupil) {
    if (pupil.empty()) return "Vous n'avez pas choisi l'élève\u202F!";
    if (const auto why = names::refusal(pupil, names::NameKind::Pupil))
        return refusedLine({pupil, names::NameKind::Pupil, {}, *why});
    return std::nullopt;
}

std::optional<std::string> classRefusal(const std::string& className) {
    if (className.empty()) return "Vous n'avez pas choisi la classe\u202F!";
    if (const auto why = names::refusal(className, names::NameKind::Class))
        return "La classe " + quoted(className) +
               " ne peut pas servir de nom de fichier\u202F: rien n'a été supprimé. " + *why;
    return std::nullopt;
}

std::vector<std::string> existingResultsFiles(const std::filesystem::path& folder,
                                              const names::PupilName& pupil) {
    std::vector<std::string> files;
    const auto keep = [&](std::string name) {
        if (standsThere(textfile::inFolder(folder, name))) files.push_back(std::move(name));
    };
    keep(catalogue::resultsFileName(pupil));
    for (const catalogue::Level& level : catalogue::levels()) {
        keep(catalogue::completeResultsFileName(pupil, level.visible));
        if (!level.erased.empty()) keep(catalogue::completeResultsFileName(pupil, level.erased));
    }
    return files;
}

DeletionPlan planPupilDeletion(const std::filesystem::path& folder, const std::string& className,
                               const std::string& pupil) {
    DeletionPlan plan;
    std::string why;
    const auto checked = names::PupilName::of(pupil, &why);
    if (!checked) {
        if (!pupil.empty()) plan.refused.push_back({pupil, names::NameKind::Pupil, {}, why});
        return plan;
    }
    plan.files = existingResultsFiles(folder, *checked);

    std::vector<std::string> lines;
    if (!readPupilRegister(plan, folder, className, lines)) return plan;
    // A register that does not list the pupil is not the pupil's to change,
    // even when its only line is another pupil.
    if (!lists(lines, pupil)) return plan;
    const bool onlyThisPupil =
        std::all_of(lines.begin(), lines.end(), [&](const auto& l) { return l == pupil; });
    // The register is rewritten without the name, or deleted when it held that
    // single line; a register that would be left empty (the name written
    // several times) is deleted too.
    plan.registers.push_back({plan.pupilRegister,
                              lines.size() == 1 || !onlyThisPupil ? RegisterStep::Action::RemoveName
                                                                  : RegisterStep::Action::Delete,
                              pupil, false});
    if (onlyThisPupil) planClassRemoval(plan, folder, className);
    return plan;
}

DeletionPlan planClassDeletion(const std::filesystem::path& folder, const std::string& className) {
    DeletionPlan plan;
    std::vector<std::string> lines;
    if (!readPupilRegister(plan, folder, className, lines)) {
        // A class whose pupil register is gone already (a deletion cut short
        // by a kill or a failed rewrite right after deleting it) still leaves
        // the class register, so that trying again finishes the job.
        if (!plan.pupilRegister.empty() && plan.unreadable.empty()) {
            plan.registers.push_back({plan.pupilRegister, RegisterStep::Action::Delete, {}, false});
            planClassRemoval(plan, folder, className);
        }
        return plan;
    }
    std::set<std::string> seen;
    for (const std::string& pupil : lines) {
        if (pupil.empty() || !seen.insert(pupil).second) continue;
        std::string why;
        const auto checked = names::PupilName::of(pupil, &why);
        if (!checked) {
            plan.refused.push_back({pupil, names::NameKind::Pupil, plan.pupilRegister, why});
            continue;
        }
        // Complete results are looked for even when the results file is gone
        // (deleted by hand, say): they belong to the pupil all the same.
        for (std::string& file : existingResultsFiles(folder, *checked))
            plan.files.push_back(std::move(file));
    }
    plan.registers.push_back({plan.pupilRegister, RegisterStep::Action::Delete, {}, false});
    planClassRemoval(plan, folder, className);
    return plan;
}

DeletionReport carryOut(const DeletionPlan& plan, const std::filesystem::path& folder) {
    DeletionReport report;
    report.refused = plan.refused;
    report.failures = plan.unreadable;
    report.pupilRegisterFound = plan.pupilRegisterFound;

    for (const std::string& file : plan.files) {
        bool existed = false;
        const auto status = deleteFile(textfile::inFolder(folder, file), existed);
        if (status != textfile::Status::Ok)
            report.failures.push_back({file, Failure::Step::Delete, status});
        else if (existed)
            report.deleted.push_back(file);
    }
    // Files still there keep their pupils in the registers: once the cause is
    // mended the same deletion finds them again.
    if (report.failures.size() > plan.unreadable.size()) {
        report.registersKept = !plan.registers.empty();
        return report;
    }

    bool pupilRegisterGone = false;
    for (const RegisterStep& step : plan.registers) {
        if (step.afterPupilRegisterGone && !pupilRegisterGone) continue;
        bool deleted = false;
        textfile::Status status = textfile::Status::Ok;
        if (step.action == RegisterStep::Action::Delete) {
            status = deleteRegister(folder, step.file);
            deleted = status == textfile::Status::Ok;
        } else {
            const registers::Removal removal = registers::removeName(step.file, step.name, folder);
            status = removal.status;
            deleted = removal.deleted;
            if (status == textfile::Status::Ok && !removal.found)
                report.notListed.push_back({step.file, step.name});
        }
        if (status != textfile::Status::Ok) {
            report.failures.push_back(
                {step.file,
                 step.action == RegisterStep::Action::Delete ? Failure::Step::Delete : Failure::Step::Rewrite,
                 status});
            continue;
        }
        if (step.file == plan.pupilRegister) {
            pupilRegisterGone = deleted;
            report.pupilRegisterDeleted = deleted;
        } else {
            report.classRemoved = true;
            report.classRegisterDeleted = deleted;
        }
    }
    return report;
}

std::optional<std::string> problemsMessage(const DeletionReport& report) {
    if (report.refused.empty() && report.failures.empty() && report.notListed.empty()) return std::nullopt;
    std::string text;
    const auto add = [&](const std::string& line) {
        if (!text.empty()) text += "\n\n";
        text += line;
    };
    for (const RefusedName& r : report.refused) add(refusedLine(r));
    for (const NotListed& n : report.notListed)
        add(quoted(n.name) + " n'était plus dans " + n.file +
            " (un autre poste l'a sans doute déjà retiré)\u202F: ce fichier n'a pas été modifié.");
    const std::size_t named = std::min(report.failures.size(), kFailuresNamed);
    for (std::size_t i = 0; i < named; ++i) add(failureLine(report.failures[i]));
    if (report.failures.size() > named)
        add("… et " + std::to_string(report.failures.size() - named) + " autres fichiers.");
    if (report.registersKept)
        add("Les listes des élèves et des classes n'ont pas été modifiées\u202F: la suppression pourra être "
            "refaite "
            "quand ces fichiers pourront être supprimés.");
    return text;
}

}  // namespace motavia::results
