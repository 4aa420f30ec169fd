// The program's shared state for one run: the working folder, the chosen
// class and pupil, the menus and settings (teacher mode included), and the
// notices given once per run. Every window reads it here at the moment it
// needs it; the operations below are the ones that change more than one of
// these at a time, so their rules are tested without a display.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/text_file.h"
#include "session/menu_state.h"

namespace motavia::session {

// Messages the program gives at most once in a run.
enum class Notice {
    DamagedPasswordFile,
};

class SessionState {
public:
    // `folder` is the working folder; empty means the current directory.
    explicit SessionState(std::filesystem::path folder = {});

    const std::filesystem::path& folder() const { return m_folder; }
    // A file of the working folder by its UTF-8 name.
    std::filesystem::path file(std::string_view utf8Name) const;

    // Empty when none is chosen.
    const std::string& currentClass() const { return m_class; }
    const std::string& currentPupil() const { return m_pupil; }
    // How many times a pupil was chosen in the pupil dialog: a window waiting
    // for a choice knows it was made, even when the same pupil is chosen again.
    unsigned pupilChoices() const { return m_pupilChoices; }

    MenuState& menus() { return m_menus; }
    const MenuState& menus() const { return m_menus; }

    // --- start-up ---------------------------------------------------------
    // Removes the temporary files that interrupted rewrites left behind,
    // writes the threshold of every start (90) to the threshold file and
    // restores the class and pupil of the default-pupil file when there is
    // one and both its names may name files; otherwise nothing is restored
    // (no class, no pupil) and `refusedDefaultPupil` tells why, for a message.
    // A threshold file that cannot be written shows no message at start-up.
    struct StartUp {
        textfile::Status threshold = textfile::Status::Ok;
        std::optional<std::string> refusedDefaultPupil;
    };
    StartUp startUp();

    // --- classes and pupils -----------------------------------------------
    // "Entrée et choix de la classe": the class and pupil are forgotten
    // before the class dialog opens.
    void classChoiceStarted();
    // "Entrée et choix des noms d'élèves": the pupil is forgotten; false when
    // no class is chosen (then nothing else changes and the dialog must not open).
    bool pupilChoiceStarted();
    void classChosen(std::string name);
    // The pupil chosen in the pupil dialog; the menus show whether the pupil
    // has results to read.
    void pupilChosen(std::string name);

    textfile::Status storeDefaultPupil();
    textfile::Status removeDefaultPupil();

    // --- options ----------------------------------------------------------
    // Sets the threshold and writes it to the threshold file; the value
    // stays in force for this run even when the file cannot be written.
    textfile::Status chooseThreshold(int value);

    // --- deleting results ---------------------------------------------------
    // The first step of either deletion, before the question: the results
    // entries, the teacher's options and the pupil's results entry close.
    void pupilResultsDeleting();
    void classResultsDeleting();
    // After a pupil's results were deleted: the pupil is forgotten, and the
    // class too when its pupil register went with its last pupil; the levels
    // wait for a pupil to be chosen again.
    void pupilResultsDeleted(bool classLeft);
    // The deletion of a class's results was confirmed: the pupil is
    // forgotten before anything is deleted.
    void classResultsDeletionConfirmed();
    // After the class's results and pupil register were deleted: the class is
    // forgotten and the levels are closed.
    void classResultsDeleted();

    // --- teacher password -------------------------------------------------
    // The right password opens the teacher menus that fit what is chosen.
    void rightPassword();

    // True the first time a notice is asked for in this run.
    bool takeNotice(Notice notice);

private:
    std::filesystem::path m_folder;
    std::string m_class;
    std::string m_pupil;
    unsigned m_pupilChoices = 0;
    MenuState m_menus;
    unsigned m_noticesGiven = 0;
};

}  // namespace motavia::session
