#include "results/ui/deletion.h"

#include "catalogue/registers.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "results/deletion.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

void reportProblems(Session& session, const results::DeletionReport& report) {
    if (const auto text = results::problemsMessage(report)) messages::error(session.startWindow(), qs(*text));
}

}  // namespace

void deleteChosenPupilResults(Session& session) {
    // Teacher mode closes whatever the answer; the menus stay closed after a Cancel.
    session.change([](session::SessionState& s) { s.pupilResultsDeleting(); });
    const std::string pupil = session.state().currentPupil();
    // No pupil would mean deleting ".txt" and " NIVEAU 1.txt"; a name that a
    // hand edit made unsafe would mean deleting outside the pupil's files.
    if (const auto refusal = results::pupilRefusal(pupil)) {
        messages::error(session.startWindow(), qs(*refusal));
        return;
    }
    // Results files are named by the pupil alone: a pupil of the same name in
    // another class loses the same file.
    const std::filesystem::path folder = session.state().folder();
    const auto others = registers::sharingResultsFile(
        registers::allPupils(folder), session.state().currentClass(), pupil, textfile::ignoresCase(folder));
    QString question = u"Voulez-vous réellement effacer les résultats de "_s % qs(pupil) % u"\u202F?"_s;
    if (!others.empty()) question += u"\n\n"_s % qs(registers::sharedFilesWarning(others, true));
    if (!messages::confirm(session.startWindow(), question)) return;
    // Planned after the answer: the folder's files may have changed while the question was up.
    const results::DeletionReport report =
        results::carryOut(results::planPupilDeletion(folder, session.state().currentClass(), pupil), folder);
    session.change([&](session::SessionState& s) { s.pupilResultsDeleted(report.pupilRegisterDeleted); });
    reportProblems(session, report);
}

void deleteClassResults(Session& session) {
    session.change([](session::SessionState& s) { s.classResultsDeleting(); });
    const std::string className = session.state().currentClass();
    if (const auto refusal = results::classRefusal(className)) {
        messages::error(session.startWindow(), qs(*refusal));
        return;
    }
    const std::filesystem::path folder = session.state().folder();
    const auto others =
        registers::sharingWithClass(registers::allPupils(folder), className, textfile::ignoresCase(folder));
    QString question =
        u"Voulez-vous réellement effacer les résultats de tous les élèves de cette classe\u202F?"_s;
    if (!others.empty()) question += u"\n\n"_s % qs(registers::sharedFilesWarning(others, true));
    if (!messages::confirm(session.startWindow(), question)) return;
    session.change([](session::SessionState& s) { s.classResultsDeletionConfirmed(); });
    const results::DeletionReport report =
        results::carryOut(results::planClassDeletion(folder, className), folder);
    // Without a pupil register nor a line in the class register there was
    // nothing to delete: the class stays.
    if (report.pupilRegisterFound || report.classRemoved)
        session.change([](session::SessionState& s) { s.classResultsDeleted(); });
    reportProblems(session, report);
}

}  // namespace motavia::ui
