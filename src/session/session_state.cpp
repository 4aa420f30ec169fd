/*
 * Keeps the chosen class and pupil in step with the menu model and the files of the working
 * folder. An empty string stands for "none chosen", and the password step derives its two flags
 * from that. Most operations change the names here, pass the event to `m_menus`, and leave reading
 * and writing to the catalogue functions. Deleting a class's results takes three calls in order:
 * deleting, confirmed, deleted.
 */
#include "session/session_state.h"

#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/status_text.h"
#include "catalogue/threshold.h"

namespace motavia::session {

SessionState::SessionState(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path SessionState::file(std::string_view utf8Name) const {
    return textfile::inFolder(m_folder, utf8Name);
}

SessionState::StartUp SessionState::startUp() {
    StartUp result;
    // Temporary files of rewrites cut short by a kill or a power cut.
    textfile::removeStaleTemporaries(m_folder);
    // Must precede the threshold write: the fresh model sets 90, and that is the number written to
    // the file.
    m_menus = MenuState();
    result.threshold = threshold::writeThreshold(m_menus.threshold(), m_folder);
    textfile::Status defaultRead = textfile::Status::Ok;
    const auto who = registers::readDefaultPupil(m_folder, &defaultRead);
    if (textfile::unreadable(defaultRead))
        result.refusedDefaultPupil = std::string(
                                         "Le fichier DEFAUT.txt, qui nomme l'élève repris au démarrage, "
                                         "n'a pas été lu\u202F: ") +
                                     textfile::failureCause(defaultRead) +
                                     " Choisissez la classe et l'élève dans le menu Elèves.";
    if (who) {
        // The file may have been edited by hand: a name that could not name
        // the registers and results files would let the pupil play series
        // that can never be recorded.
        auto why = names::refusal(who->className, names::NameKind::Class);
        // Points at the name the message will quote. The pupil is checked only when the class
        // passes, so with two bad names the class is reported.
        const std::string* refused = &who->className;
        if (!why) {
            why = names::refusal(who->pupil, names::NameKind::Pupil);
            refused = &who->pupil;
        }
        if (why) {
            result.refusedDefaultPupil = "Le fichier DEFAUT.txt nomme «\u202F" + names::forMessage(*refused) +
                                         "\u202F», qui ne peut pas servir de nom de fichier. " + *why +
                                         " Aucun élève n'a donc été repris au démarrage\u202F: choisissez la "
                                         "classe et l'élève dans le menu Elèves.";
        } else {
            m_class = who->className;
            m_pupil = who->pupil;
            m_menus.defaultPupilRead();
        }
    }
    return result;
}

void SessionState::classChoiceStarted() {
    m_class.clear();
    m_pupil.clear();
    m_menus.classEntryClicked();
}

bool SessionState::pupilChoiceStarted() {
    m_pupil.clear();
    // The pupil is already cleared at this point, even though the menus stay untouched.
    if (m_class.empty()) return false;
    m_menus.pupilEntryClicked();
    return true;
}

void SessionState::classChosen(std::string name) { m_class = std::move(name); }

void SessionState::pupilChosen(std::string name) {
    m_pupil = std::move(name);
    // Counts choices rather than changes, so choosing the same pupil twice adds two.
    ++m_pupilChoices;
    // A name that may not name a file has no results file.
    const auto checked = names::PupilName::of(m_pupil);
    // The test of `checked` comes first because a refused name leaves nothing to dereference; the
    // entry is then disabled, as for a missing file.
    m_menus.pupilDialogAccepted(checked && textfile::exists(file(catalogue::resultsFileName(*checked))));
}

// The menus change before the write, so teacher mode ends even if the returned status is a
// failure.
textfile::Status SessionState::storeDefaultPupil() {
    m_menus.defaultPupilStored();
    return registers::writeDefaultPupil({m_class, m_pupil}, m_folder);
}

textfile::Status SessionState::removeDefaultPupil() {
    m_menus.defaultPupilRemoved();
    return registers::deleteDefaultPupil(m_folder);
}

textfile::Status SessionState::chooseThreshold(int value) {
    // `clickThreshold` returns the value in force: with 90 set, asking for 82, which is not
    // offered, writes 90 again.
    return threshold::writeThreshold(m_menus.clickThreshold(value), m_folder);
}

void SessionState::pupilResultsDeleting() { m_menus.pupilResultsDeleting(); }

void SessionState::classResultsDeleting() { m_menus.classResultsDeleting(); }

void SessionState::pupilResultsDeleted(bool classLeft) {
    m_pupil.clear();
    if (classLeft) m_class.clear();
    m_menus.pupilResultsDeleted();
}

void SessionState::classResultsDeletionConfirmed() { m_pupil.clear(); }

// Clears only the class, since the pupil was forgotten at confirmation.
void SessionState::classResultsDeleted() {
    m_class.clear();
    m_menus.classResultsDeleted();
}

void SessionState::rightPassword() { m_menus.rightPassword(!m_pupil.empty(), !m_class.empty()); }

bool SessionState::takeNotice(Notice notice) {
    // One bit per notice: value 0 gives mask 1, so the first call returns true and later ones
    // false.
    const unsigned bit = 1U << static_cast<unsigned>(notice);
    const bool first = (m_noticesGiven & bit) == 0;
    m_noticesGiven |= bit;
    return first;
}

}  // namespace motavia::session
