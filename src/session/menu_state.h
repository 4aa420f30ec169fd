// The enabled and checked state of the start window's menu entries, its look
// (level buttons, "Suite", the instruction pane) and the program's settings,
// with every operation that changes them. The start window only mirrors this
// model, so the rules can be tested without a display.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace motavia::session {

// Menu entries whose state can change while the program runs. Every other
// entry of the menu bar is always enabled and never checked.
enum class Entry : std::size_t {
    Sons,
    Changer,
    LectResultEleve,
    LireResComp,
    ImpResultEleveChoisi,
    ImpResComp,
    LectResultEleves,
    ImpResultatsEleves,
    SupResultElevChoisi,
    SuppResultatsEleves,
    EleveDefaut,
    EnleverEleveDefaut,
    BoutonPoints,
    BoutonPointsMots,
    SeuilEnreg,
    Seuil95,
    Seuil90,
    Seuil85,
    Seuil80,
    Seuil75,
    Seuil70,
    ListesEtendues,
    ChangerMotDePasse,  // "Changer le mot de passe", open with the rest of teacher mode
    Apercu,             // "Aperçu avant impression": printouts open in a preview first
    TableauClasse,      // "Tableau de la classe": open with the teacher entries when a class is chosen
    OrthographeRectifiee,  // "Accepter l'orthographe rectifiée (1990)": both spellings count as right
    LectureVoixHaute,   // "Lecture à voix haute": the exercise windows' buttons that read aloud
    Count
};

inline constexpr std::size_t kEntryCount = static_cast<std::size_t>(Entry::Count);

// The objectName of an entry on the start window ("mnuLectRésultElève").
std::string_view entryName(Entry entry);

// The threshold values offered, in menu order, and their entries.
inline constexpr std::array<int, 6> kThresholds{95, 90, 85, 80, 75, 70};
std::optional<Entry> thresholdEntry(int value);

// What the level chooser was opened for (it reads the check marks).
enum class ChooserUse { Edit, ReadComplete, PrintComplete };

// What is known of the computer's French voice for reading aloud: nothing
// until the speech engine first answers (it is started on first use, not at
// start-up), then whether it has one.
enum class SpeechVoice { Unknown, French, Missing };

struct EntryState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const EntryState&) const = default;
};

// The start window's look besides its menus.
struct Look {
    bool levelButtonsEnabled = false;  // cmd1 ... cmd10
    bool suiteVisible = false;         // cmdSuite
    bool suiteEnabled = true;
    bool instructionVisible = true;  // RTBCONS
    bool operator==(const Look&) const = default;
};

class MenuState {
public:
    // The state right after the start-up steps (before the default pupil is read).
    MenuState();

    const EntryState& operator[](Entry entry) const { return m_entries[index(entry)]; }
    bool enabled(Entry entry) const { return (*this)[entry].enabled; }
    bool checked(Entry entry) const { return (*this)[entry].checked; }
    const Look& look() const { return m_look; }

    bool sounds() const { return checked(Entry::Sons); }
    bool dotsButton() const { return checked(Entry::BoutonPoints); }
    bool erasedMode() const { return checked(Entry::BoutonPointsMots); }
    bool extendedLists() const { return checked(Entry::ListesEtendues); }
    bool printPreview() const { return checked(Entry::Apercu); }
    bool rectifiedSpelling() const { return checked(Entry::OrthographeRectifiee); }
    int threshold() const { return m_threshold; }
    // Reading aloud is on (the check mark; off for good once no French voice was found).
    bool readAloud() const { return checked(Entry::LectureVoixHaute); }
    SpeechVoice speechVoice() const { return m_voice; }

    // --- start-up ---------------------------------------------------------
    // The default-pupil file was found and read.
    void defaultPupilRead();

    // --- the operation shared by nearly every teacher action --------------
    // Pupil menus on, the thirteen teacher entries off; no check mark changes.
    void leaveTeacherMode();

    // --- options ----------------------------------------------------------
    void clickSounds();
    void clickDotsButton();
    void clickErasedMode();
    // Returns the new threshold; the caller writes the threshold file.
    int clickThreshold(int value);
    void clickExtendedLists();
    void clickPrintPreview();
    void clickRectifiedSpelling();
    void clickReadAloud();
    // The speech engine answered: without a French voice reading aloud goes
    // off and its entry stays disabled, even in teacher mode.
    void speechVoiceFound(SpeechVoice voice);

    // --- classes and pupils -----------------------------------------------
    void classEntryClicked();  // before the class dialog opens
    void pupilEntryClicked();  // a class is shown; before the pupil dialog opens
    void pupilDialogOpened();
    void pupilDialogAccepted(bool pupilHasResults);
    void defaultPupilStored();
    void defaultPupilRemoved();

    // --- teacher password -------------------------------------------------
    void rightPassword(bool pupilShown, bool classShown);
    void passwordCancelled();
    void passwordChangeClicked();  // teacher mode ends, as after every teacher action

    // --- exercises and results --------------------------------------------
    void seriesRecorded();
    void classResultsReaderOpened();
    void chooserOpenedFor(ChooserUse use);  // the three check marks
    void chooserReturned();
    void wordListEditorOpened();
    void completeResultsPrinted();
    void pupilOrClassPrinted();
    void pupilResultsDeleting();  // first step of a pupil's deletion (before the question)
    void classResultsDeleting();  // first step of a class's deletion
    void pupilResultsDeleted();   // after the files are gone
    void classResultsDeleted();

private:
    static constexpr std::size_t index(Entry e) { return static_cast<std::size_t>(e); }
    void set(Entry e, bool enabled) { m_entries[index(e)].enabled = enabled; }
    void check(Entry e, bool checked) { m_entries[index(e)].checked = checked; }
    void toggle(Entry e) { m_entries[index(e)].checked = !m_entries[index(e)].checked; }
    void setTeacherSet(bool enabled);
    void setResultsEntries(bool enabled);
    void setOptionEntries(bool enabled);
    void setPupilLook();
    void keepReadAloudOffWithoutVoice();

    std::array<EntryState, kEntryCount> m_entries{};
    Look m_look{};
    int m_threshold = 90;
    SpeechVoice m_voice = SpeechVoice::Unknown;
};

}  // namespace motavia::session
