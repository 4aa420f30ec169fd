// Deleting recorded results: those of one pupil, or those of every pupil of a
// class, together with the names in the registers.
//
// Each deletion is first planned from what the working folder holds (which
// files exist, what the registers list), then carried out; the plan can be
// looked at, and tested, before anything is touched.
//
// A pupil's results are the results file ("<pupil>.txt") and the complete
// results of every level code, visible or erased ("<pupil> NIVEAU 12A.txt",
// "<pupil> NIVEAU 23.txt"...): none of them may outlive the deletion, or they
// would show as the results of a new pupil who is given the same name.
//
// Every class or pupil name comes from a register or the session, which a
// hand edit may have filled with anything: a name that names::refusal
// refuses ("../x", "CLASSES"...) is never put in a path; it is reported and
// the deletion goes on for the other names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/name_rules.h"
#include "catalogue/text_file.h"

namespace motavia::results {

// A name that cannot name a file, and why (French, for the message).
struct RefusedName {
    std::string name;
    names::NameKind kind = names::NameKind::Pupil;
    std::string from;  // the register it was read from; empty for the chosen class or pupil
    std::string reason;
    bool operator==(const RefusedName&) const = default;
};

// A file or register that could not be read, deleted or rewritten.
struct Failure {
    enum class Step { Read, Delete, Rewrite };
    std::string file;
    Step step = Step::Delete;
    textfile::Status status = textfile::Status::WriteError;
    bool operator==(const Failure&) const = default;
};

// A change to a register.
struct RegisterStep {
    enum class Action {
        RemoveName,  // rewrite it without `name`; delete it when that was its only line
        Delete,      // delete the whole register
    };
    std::string file;
    Action action = Action::RemoveName;
    std::string name;  // the name removed (RemoveName)
    // Carried out only when the pupil register is gone after the steps before
    // it: the class leaves the class register only with its last pupil.
    bool afterPupilRegisterGone = false;
    bool operator==(const RegisterStep&) const = default;
};

struct DeletionPlan {
    // The files to delete, by name in the working folder, in the order they
    // are deleted: for each pupil, the results file, then the complete
    // results in the order of the level table (visible code, then erased).
    std::vector<std::string> files;
    // The register changes, in order; skipped when a file above could not be
    // deleted, so that the names stay listed and the deletion can be run again.
    std::vector<RegisterStep> registers;
    std::vector<RefusedName> refused;
    std::vector<Failure> unreadable;  // registers that exist but could not be read
    // The pupil register of the class exists and was read (false for the
    // class deletion means there is nothing to do).
    bool pupilRegisterFound = false;
    std::string pupilRegister;  // its file name; empty when the class has none (no class, refused)
};

// A register that no longer held the name to take out of it: left as it was.
struct NotListed {
    std::string file;
    std::string name;
    bool operator==(const NotListed&) const = default;
};

struct DeletionReport {
    std::vector<std::string> deleted;  // files that were there and are gone
    std::vector<NotListed> notListed;  // registers where the name was gone already
    std::vector<Failure> failures;     // unreadable registers, then what could not be deleted or rewritten
    std::vector<RefusedName> refused;
    bool pupilRegisterFound = false;
    // The register changes were not made because some files are still there.
    bool registersKept = false;
    bool pupilRegisterDeleted = false;  // the class has no pupil register any more
    bool classRemoved = false;          // the class's line left CLASSES.txt
    bool classRegisterDeleted = false;  // CLASSES.txt was deleted (the class was its last line)
};

// Why the results of the chosen pupil cannot be deleted, as the text of an
// "Erreur" box: no pupil chosen, or a name that cannot name a file. nullopt
// when they can.
std::optional<std::string> pupilRefusal(const std::string& pupil);

// The same for the results of the chosen class.
std::optional<std::string> classRefusal(const std::string& className);

// The files of one pupil that exist in `folder`: results file first, then
// the complete results of all the level codes.
std::vector<std::string> existingResultsFiles(const std::filesystem::path& folder,
                                              const names::PupilName& pupil);

// The deletion of the results of `pupil`, of class `className`, in `folder`
// ("" = the current directory). The pupil's files go; the pupil leaves the
// pupil register of the class when it lists the pupil; when that was its only
// line the register is deleted and the class leaves CLASSES.txt. An empty
// pupil gives an empty plan. A refused class leaves the registers alone.
DeletionPlan planPupilDeletion(const std::filesystem::path& folder, const std::string& className,
                               const std::string& pupil);

// The deletion of the results of every pupil of `className`: for each name
// of its pupil register, in order, that pupil's files; then the register is
// deleted and the class leaves CLASSES.txt. A missing register, or a refused
// or empty class, gives a plan that does nothing. Empty lines of the register
// name no pupil and are passed over.
DeletionPlan planClassDeletion(const std::filesystem::path& folder, const std::string& className);

// Carries out a plan: deletes its files (a file already gone counts as
// deleted by someone else and is not listed; something else than a file at
// the name, a folder say, is left alone and reported), then, when every file
// is gone, changes the registers under the folder lock (registers::removeName
// rewrites through a temporary file, so a register is never half-written).
DeletionReport carryOut(const DeletionPlan& plan, const std::filesystem::path& folder);

// The text of the "Erreur" box that reports what went wrong: refused names,
// registers that could not be read, files that could not be deleted and
// registers that could not be rewritten. nullopt when all went well.
std::optional<std::string> problemsMessage(const DeletionReport& report);

}  // namespace motavia::results
