#include "session/menu_state.h"

#include <utility>

namespace motavia::session {

namespace {

constexpr std::array<std::string_view, kEntryCount> kNames{
    "mnuSons",
    "mnuChanger",
    "mnuLectRésultElève",
    "mnuLireResComp",
    "mnuImpRésultElèveChoisi",
    "mnuImpResComp",
    "mnuLectRésultElèves",
    "mnuImpRésultatsElèves",
    "mnuSupRésultElevChoisi",
    "mnuSuppRésultatsElèves",
    "mnuEleveDefaut",
    "mnuEnleverEleveDefaut",
    "mnuBoutonPoints",
    "mnuBoutonPointsMots",
    "mnuSeuilEnreg",
    "mnuSeuil95",
    "mnuSeuil90",
    "mnuSeuil85",
    "mnuSeuil80",
    "mnuSeuil75",
    "mnuSeuil70",
    "mnuListesEtendues",
    "mnuChangerMotDePasse",
    "mnuApercu",
    "mnuTableauClasse",
    "mnuOrthographeRectifiée",
    "mnuLectureVoixHaute",
};

// The six entries that read, print or delete results.
constexpr std::array kResultsEntries{
    Entry::ImpResultEleveChoisi, Entry::ImpResComp,          Entry::LectResultEleves,
    Entry::ImpResultatsEleves,   Entry::SupResultElevChoisi, Entry::SuppResultatsEleves,
};

// The seven entries of the Options menu that need the password.
constexpr std::array kOptionEntries{
    Entry::EleveDefaut,      Entry::EnleverEleveDefaut, Entry::BoutonPoints,         Entry::BoutonPointsMots,
    Entry::SeuilEnreg,       Entry::ListesEtendues,     Entry::OrthographeRectifiee, Entry::LectureVoixHaute,
};

// This list, kClassBound and kAlwaysWithPassword share no entry and together hold the fifteen
// entries that setTeacherSet(false) turns off. An entry added on one side only would stay open
// after teacher mode, or not open with the password.
constexpr std::array kPupilBound{
    Entry::SupResultElevChoisi, Entry::ImpResultEleveChoisi, Entry::ImpResComp,
    Entry::EleveDefaut,         Entry::EnleverEleveDefaut,
};

constexpr std::array kClassBound{
    Entry::LectResultEleves,
    Entry::ImpResultatsEleves,
    Entry::SuppResultatsEleves,
    Entry::TableauClasse,
};

constexpr std::array kAlwaysWithPassword{
    Entry::Changer,        Entry::BoutonPoints,      Entry::BoutonPointsMots,     Entry::SeuilEnreg,
    Entry::ListesEtendues, Entry::ChangerMotDePasse, Entry::OrthographeRectifiee, Entry::LectureVoixHaute,
};

}  // namespace

std::string_view entryName(Entry entry) { return kNames.at(static_cast<std::size_t>(entry)); }

std::optional<Entry> thresholdEntry(int value) {
    // The value at index i belongs to the entry i places after Seuil95, so kThresholds and the
    // enum must keep the same order.
    for (std::size_t i = 0; i < kThresholds.size(); ++i)
        if (kThresholds[i] == value) return static_cast<Entry>(static_cast<std::size_t>(Entry::Seuil95) + i);
    return std::nullopt;
}

MenuState::MenuState() {
    // Start-up: results and teacher entries off, the pupil menus off too.
    setTeacherSet(false);
    set(Entry::LectResultEleve, false);
    set(Entry::LireResComp, false);
    check(Entry::BoutonPoints, true);
    check(Entry::Seuil90, true);
    check(Entry::ListesEtendues, true);
    check(Entry::OrthographeRectifiee, true);
    // On until the speech engine says there is no French voice.
    check(Entry::LectureVoixHaute, true);
    m_threshold = 90;
    m_look = Look{};  // no pupil yet: buttons off, "Suite" hidden, instruction shown
}

void MenuState::setResultsEntries(bool enabled) {
    for (Entry e : kResultsEntries) set(e, enabled);
}

void MenuState::setOptionEntries(bool enabled) {
    for (Entry e : kOptionEntries) set(e, enabled);
    keepReadAloudOffWithoutVoice();
}

void MenuState::keepReadAloudOffWithoutVoice() {
    if (m_voice != SpeechVoice::Missing) return;
    set(Entry::LectureVoixHaute, false);
    check(Entry::LectureVoixHaute, false);
}

// Passing true does not bring TableauClasse back; rightPassword does, when a class is shown.
void MenuState::setTeacherSet(bool enabled) {
    setResultsEntries(enabled);
    setOptionEntries(enabled);
    set(Entry::Changer, enabled);
    // Changing the password goes with the word lists' entry: both stay open
    // after a printout or a deletion, and close with everything else.
    set(Entry::ChangerMotDePasse, enabled);
    // The class table is a teacher's view: it closes with teacher mode.
    if (!enabled) set(Entry::TableauClasse, false);
}

void MenuState::setPupilLook() {
    m_look.levelButtonsEnabled = true;
    m_look.suiteVisible = true;
    m_look.suiteEnabled = true;
    m_look.instructionVisible = false;
}

void MenuState::defaultPupilRead() {
    setPupilLook();
    set(Entry::LectResultEleve, true);
    set(Entry::LireResComp, true);
    set(Entry::ImpResComp, false);
}

// Turns the two reading entries on, so a caller that wants one off, as clickExtendedLists does,
// must set it after this call.
void MenuState::leaveTeacherMode() {
    set(Entry::LectResultEleve, true);
    set(Entry::LireResComp, true);
    setTeacherSet(false);
}

void MenuState::clickSounds() { toggle(Entry::Sons); }

void MenuState::clickDotsButton() {
    leaveTeacherMode();
    toggle(Entry::BoutonPoints);
}

void MenuState::clickErasedMode() {
    leaveTeacherMode();
    // leaveTeacherMode has just turned ImpResComp off, so the branch that turns it on must come
    // after. Turning erased mode on also checks BoutonPoints; turning it off leaves that mark as
    // it is.
    if (erasedMode()) {
        check(Entry::BoutonPointsMots, false);
        set(Entry::LireResComp, true);
        set(Entry::ImpResComp, true);
    } else {
        check(Entry::BoutonPointsMots, true);
        check(Entry::BoutonPoints, true);
        set(Entry::LireResComp, true);
        set(Entry::ImpResComp, false);
    }
}

int MenuState::clickThreshold(int value) {
    leaveTeacherMode();
    // Such a value still leaves teacher mode, but marks and threshold stay: with 90 in force, the
    // call returns 90.
    if (!thresholdEntry(value)) return m_threshold;  // not a value the menu offers
    m_threshold = value;
    for (int offered : kThresholds) check(*thresholdEntry(offered), offered == value);
    return m_threshold;
}

void MenuState::clickExtendedLists() {
    leaveTeacherMode();
    set(Entry::LectResultEleve, false);
    toggle(Entry::ListesEtendues);
}

// A setting of the printouts alone: it needs no password and leaves teacher
// mode as it is.
void MenuState::clickPrintPreview() { toggle(Entry::Apercu); }

// A setting of how answers are checked, as the other teacher options: it
// needs the password and leaves teacher mode.
void MenuState::clickRectifiedSpelling() {
    leaveTeacherMode();
    toggle(Entry::OrthographeRectifiee);
}

// Like the other options of the exercises: the teacher decides, and teacher
// mode ends with the choice.
void MenuState::clickReadAloud() {
    leaveTeacherMode();
    if (m_voice != SpeechVoice::Missing) toggle(Entry::LectureVoixHaute);
}

void MenuState::speechVoiceFound(SpeechVoice voice) {
    // Once a voice was found, a later "nothing known" changes nothing.
    if (voice == SpeechVoice::Unknown) return;
    m_voice = voice;
    keepReadAloudOffWithoutVoice();
}

void MenuState::classEntryClicked() { set(Entry::LectResultEleve, false); }

void MenuState::pupilEntryClicked() {
    set(Entry::LectResultEleve, true);
    set(Entry::LireResComp, true);
    setPupilLook();
}

void MenuState::pupilDialogOpened() {
    set(Entry::LireResComp, true);
    set(Entry::ImpResComp, true);
}

void MenuState::pupilDialogAccepted(bool pupilHasResults) { set(Entry::LectResultEleve, pupilHasResults); }

void MenuState::defaultPupilStored() { leaveTeacherMode(); }

void MenuState::defaultPupilRemoved() {
    set(Entry::LectResultEleve, false);
    set(Entry::LireResComp, false);
    setTeacherSet(false);
}

void MenuState::rightPassword(bool pupilShown, bool classShown) {
    for (Entry e : kAlwaysWithPassword) set(e, true);
    for (Entry e : kPupilBound) set(e, pupilShown);
    for (Entry e : kClassBound) set(e, classShown);
    keepReadAloudOffWithoutVoice();
}

void MenuState::passwordCancelled() { setTeacherSet(false); }

void MenuState::passwordChangeClicked() { leaveTeacherMode(); }

void MenuState::seriesRecorded() { set(Entry::LectResultEleve, true); }

void MenuState::classResultsReaderOpened() { setResultsEntries(false); }

void MenuState::chooserOpenedFor(ChooserUse use) {
    check(Entry::Changer, use == ChooserUse::Edit);
    check(Entry::LireResComp, use == ChooserUse::ReadComplete);
    check(Entry::ImpResComp, use == ChooserUse::PrintComplete);
}

void MenuState::chooserReturned() {
    check(Entry::Changer, false);
    check(Entry::LireResComp, false);
    check(Entry::ImpResComp, false);
    leaveTeacherMode();
}

void MenuState::wordListEditorOpened() { leaveTeacherMode(); }

void MenuState::completeResultsPrinted() { setResultsEntries(false); }

// Changer, ChangerMotDePasse and TableauClasse keep their state, unlike after
// setTeacherSet(false).
void MenuState::pupilOrClassPrinted() {
    setResultsEntries(false);
    setOptionEntries(false);
}

void MenuState::pupilResultsDeleting() {
    setResultsEntries(false);
    setOptionEntries(false);
    set(Entry::LectResultEleve, false);
}

void MenuState::classResultsDeleting() { pupilResultsDeleting(); }

// Second step of a deletion: pupilResultsDeleting handles the menus, this the look. The buttons
// stay off until setPupilLook runs again.
void MenuState::pupilResultsDeleted() {
    m_look.levelButtonsEnabled = false;
    m_look.instructionVisible = true;
}

// "Suite" is disabled but not hidden, and the instruction stays as it was, whereas
// pupilResultsDeleted shows the instruction and leaves "Suite" alone.
void MenuState::classResultsDeleted() {
    m_look.levelButtonsEnabled = false;
    m_look.suiteEnabled = false;
}

}  // namespace motavia::session
