// What the program does before its start window opens: its command line, the
// choice of its working folder (from the command line, the environment and
// the settings files), the shipped content brought into that folder, and the
// translations of Qt's own texts.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <string>

#include "session/shipped_content.h"
#include "session/work_folder.h"

class QCoreApplication;
class QWidget;

namespace motavia::ui {

class Session;

struct CommandLine {
    enum class Action { Run, Help, Version, Diagnostic, Error };
    Action action = Action::Run;
    std::optional<QString> folder;  // --dossier
    QString error;                  // for Action::Error, in French
};

// Reads the arguments (the program's name first). Qt's own options
// (-platform, -style, -display…) are let through for QApplication.
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();

// What an installation holds, for a school's IT (--diagnostic): the program,
// the working folder it would use and why, the shipped content, the two
// modules and Qt's French texts. Needs an application object, not a display;
// changes nothing. `complete` tells whether everything was found.
QString diagnosticText(const CommandLine& commandLine, bool* complete);

// The working folder, by the order of workfolder::choose, from the command
// line, MOTAVIA_DIR, the user's and then the computer's settings files
// ("dossier" in motavia/motavia.conf of the XDG configuration folders).
workfolder::Choice chooseWorkingFolder(const CommandLine& commandLine);

// Makes the working folder when it is missing and brings the shipped content
// into it; a folder that cannot be made, or written, is said in an "Erreur"
// box and on standard error. Files the teacher edited and that a newer
// version would have replaced are named once, on standard error. False when
// the folder cannot be used at all (the program then stops).
bool prepareWorkingFolder(const workfolder::Choice& choice, QWidget* parent = nullptr);

// The same in two steps, so that the first can run on another thread while
// Qt starts: the check makes the folder and refreshes the content (no
// widgets, no application object needed); the report says what went wrong.
struct FolderCheck {
    textfile::Status folder = textfile::Status::Ok;  // the folder itself
    std::string cause;                               // why it could not be made
    bool contentFound = false;
    shippedcontent::Report content;
};
FolderCheck checkWorkingFolder(const workfolder::Choice& choice);
bool reportWorkingFolder(const workfolder::Choice& choice, const FolderCheck& check,
                         QWidget* parent = nullptr);

// Qt's own texts (standard buttons, file dialog, print preview) in French.
void installFrenchTranslations(QCoreApplication& app);

// Makes the subsystems answer what the windows ask of the session: a lesson
// page (the exercise windows' "&Aide", the rules window), the word-list
// editor and a printout (the level chooser's edit and print uses; the editor
// takes the level from NIVEAU.txt, which the chooser writes just before).
// Called once for each session, before its first window opens.
void connectSubsystems(Session& session);

}  // namespace motavia::ui
