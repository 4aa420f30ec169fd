/*
 * Takes the program from its arguments to a usable working folder: arguments become a CommandLine,
 * chooseWorkingFolder() turns that into a folder and its source, and prepareWorkingFolder() makes
 * or checks the folder and tells whether the start may go on. Environment variables are shared by
 * the whole process, so the tests that set them go through a scoped guard. Tests that prepare a
 * folder create the fixture first, then compare its message list with what the user should have
 * been told.
 */
#include "start/ui/program_start.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <fstream>

#include "../core/full_disk.h"
#include "ui_fixture.h"

namespace motavia::ui {
namespace {

using Action = CommandLine::Action;
using namespace Qt::StringLiterals;

struct Case {
    QStringList arguments;
    Action action;
    std::optional<QString> folder;
    // An empty part is contained in every string, so rows without one put no condition on the
    // error text.
    QString errorPart;
};

TEST(CommandLineOptions, EachCaseGivesItsAction) {
    // The order of options matters little: -v followed by --dossier x still gives Version, while
    // --diagnostic followed by --dossier x keeps x as its folder.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt, {}},
        {{u"--dossier"_s, u"/srv/École"_s}, Action::Run, u"/srv/École"_s, {}},
        {{u"--dossier=classe"_s}, Action::Run, u"classe"_s, {}},
        {{u"--help"_s}, Action::Help, std::nullopt, {}},
        {{u"-h"_s}, Action::Help, std::nullopt, {}},
        {{u"--version"_s}, Action::Version, std::nullopt, {}},
        {{u"-v"_s, u"--dossier"_s, u"x"_s}, Action::Version, std::nullopt, {}},
        {{u"--diagnostic"_s, u"--dossier"_s, u"x"_s}, Action::Diagnostic, u"x"_s, {}},
        // Qt's own options go through to QApplication.
        {{u"-platform"_s, u"offscreen"_s, u"-reverse"_s}, Action::Run, std::nullopt, {}},
        {{u"--inconnue"_s}, Action::Error, std::nullopt, u"option inconnue « --inconnue »"_s},
        {{u"-x"_s}, Action::Error, std::nullopt, u"option inconnue « -x »"_s},
        {{u"--dossier"_s}, Action::Error, std::nullopt, u"il manque le dossier"_s},
        {{u"--dossier="_s}, Action::Error, std::nullopt, u"vide"_s},
        {{u"Motavia"_s}, Action::Error, std::nullopt, u"argument inattendu « Motavia »"_s},
    };
    for (const Case& c : cases) {
        // The program's name goes first, as in argv, so a row lists only what the user types.
        const CommandLine parsed = parseCommandLine(QStringList{u"motavia"_s} + c.arguments);
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(parsed.action, c.action) << what.toStdString();
        if (c.action == Action::Run || c.action == Action::Diagnostic) {
            EXPECT_EQ(parsed.folder, c.folder) << what.toStdString();
        }
        EXPECT_TRUE(parsed.error.contains(c.errorPart))
            << what.toStdString() << ": " << parsed.error.toStdString();
    }
    EXPECT_TRUE(helpText().contains(u"--dossier"_s));
    EXPECT_TRUE(helpText().contains(u"/etc/xdg/motavia/motavia.conf"_s));
    EXPECT_TRUE(versionText().startsWith(u"Motavia "_s));
}

// Sets an environment variable for the test's length.
class Environment {
public:
    // Presence is stored apart from the value because qgetenv() returns an empty array both for an
    // unset variable and for an empty one. Both are read before qputenv() overwrites them.
    Environment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    // A variable that was not set is removed again rather than left empty. Guards in one scope
    // unwind in reverse order, so each one restores what it found.
    ~Environment() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Replaces the whole file with one line. The temporary stream closes at the end of its statement,
// so the file is complete before chooseWorkingFolder() reads it.
void writeSettings(const QString& configFolder, const QString& line) {
    QDir().mkpath(configFolder + u"/motavia"_s);
    std::ofstream(QString(configFolder + u"/motavia/motavia.conf"_s).toStdString())
        << line.toStdString() << '\n';
}

TEST(CommandLineOptions, TheSettingsFilesAreReadUserFirstThenComputer) {
    QTemporaryDir tmp;
    const QString user = tmp.path() + u"/user"_s;
    const QString system = tmp.path() + u"/system"_s;
    const Environment home("HOME", tmp.path().toUtf8());
    const Environment userConfig("XDG_CONFIG_HOME", user.toUtf8());
    const Environment systemConfig("XDG_CONFIG_DIRS", system.toUtf8());
    // An inherited value would outrank the settings files compared below.
    qunsetenv("MOTAVIA_DIR");

    EXPECT_EQ(chooseWorkingFolder({}).folder, std::filesystem::path(tmp.path().toStdString()) / "Motavia");

    writeSettings(system, u"dossier=/mnt/partage/Motavia"_s);
    workfolder::Choice choice = chooseWorkingFolder({});
    EXPECT_EQ(choice.folder, "/mnt/partage/Motavia");
    EXPECT_EQ(choice.source, workfolder::Source::SystemSettings);

    // The computer's file is still there, so this shows that the user's own file wins. The tilde
    // becomes HOME and the blanks stay part of the name.
    writeSettings(user, u"dossier=~/Classe de CM1"_s);
    choice = chooseWorkingFolder({});
    EXPECT_EQ(choice.folder, std::filesystem::path(tmp.path().toStdString()) / "Classe de CM1");
    EXPECT_EQ(choice.source, workfolder::Source::UserSettings);

    {
        // Both settings files still exist: the variable wins over them, and the option wins over
        // the variable while that is still set.
        const Environment variable("MOTAVIA_DIR", "/srv/motavia");
        EXPECT_EQ(chooseWorkingFolder({}).folder, "/srv/motavia");
        CommandLine option;
        option.folder = u"/srv/option"_s;
        EXPECT_EQ(chooseWorkingFolder(option).folder, "/srv/option");
    }
}

TEST(ProgramStart, QtsOwnButtonsSpeakFrench) {
    installFrenchTranslations(*QCoreApplication::instance());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Read while the translators are installed, since removing one makes Qt announce a language
    // change to the widgets.
    QString cancel = box.button(QDialogButtonBox::Cancel)->text();
    // Found as children of the application, so installFrenchTranslations() must give them that
    // parent. Left in place, they would translate texts in later tests of the same process.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(cancel.remove(u'&'), u"Annuler"_s);
}

TEST(ProgramStart, AFolderThatCannotBeMadeStopsTheStartWithAMessage) {
    testing::WorkingFolder folder;
    QFile file(u"fichier"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the user has.
    const workfolder::Choice choice{std::filesystem::current_path() / "fichier" / "Motavia",
                                    workfolder::Source::CommandLine};
    EXPECT_FALSE(prepareWorkingFolder(choice));
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages.front().kind, messages::Kind::Error);
    EXPECT_TRUE(folder.messages.front().text.contains(u"fichier/Motavia"_s));
    EXPECT_TRUE(folder.messages.front().text.contains(u"l'option --dossier"_s));
}

TEST(ProgramStart, AFreshFolderGetsTheShippedContent) {
    testing::WorkingFolder folder;
    const workfolder::Choice choice{std::filesystem::current_path() / "Motavia", workfolder::Source::Home};
    EXPECT_TRUE(prepareWorkingFolder(choice));
    EXPECT_TRUE(folder.messages.empty());
    EXPECT_TRUE(QFile::exists(u"Motavia/Fichier1.txt"_s));
    EXPECT_TRUE(QFile::exists(u"Motavia/TITNIV1.rtf"_s));
    EXPECT_TRUE(QFile::exists(u"Motavia/MOTAVIA.manifest"_s));
}

TEST(ProgramStart, AFolderThatCannotBeWrittenIsSaidOnceAndTheProgramGoesOn) {
    testing::WorkingFolder folder;
    const workfolder::Choice choice{std::filesystem::current_path(), workfolder::Source::Environment};
    bool goesOn = false;
    {
        // The inner scope limits FullDisk to the call, so the checks and the folder listing run
        // after its destructor.
        const testing::FullDisk full;
        goesOn = prepareWorkingFolder(choice);
    }
    // Unlike a folder that cannot be made, one that cannot be written gives an error message and
    // still returns true.
    EXPECT_TRUE(goesOn);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages.front().kind, messages::Kind::Error);
    EXPECT_TRUE(folder.messages.front().text.contains(u"ne peut pas être écrit"_s));
    EXPECT_TRUE(folder.messages.front().text.contains(u"MOTAVIA_DIR"_s));
    EXPECT_TRUE(QDir().entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing half-written left behind";
}

}  // namespace
}  // namespace motavia::ui
