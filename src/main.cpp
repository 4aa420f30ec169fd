// MOTAVIA: drill program for gender and number agreement in the French noun
// phrase. Every file it reads or writes lives in its working folder, which it
// chooses and prepares at start (see start/ui/program_start.h).
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <future>

#include "platform/ui/accessibility.h"
#include "platform/ui/install_layout.h"
#include "session/ui/session.h"
#include "start/ui/program_start.h"
#include "start/ui/start_window.h"

using namespace Qt::StringLiterals;

// The window icon is compiled into the static ui library; its resources are
// linked in only when asked for by name, outside any namespace.
static void registerIcon() { Q_INIT_RESOURCE(icons); }

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before the application object exists, so that
    // --help, --version and a bad option need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const motavia::ui::CommandLine commandLine = motavia::ui::parseCommandLine(arguments);
    switch (commandLine.action) {
        case motavia::ui::CommandLine::Action::Help: print(stdout, motavia::ui::helpText()); return 0;
        case motavia::ui::CommandLine::Action::Version: print(stdout, motavia::ui::versionText()); return 0;
        case motavia::ui::CommandLine::Action::Error:
            print(stderr, u"motavia : "_s + commandLine.error + u"\nEssayez « motavia --help »."_s);
            return 2;
        case motavia::ui::CommandLine::Action::Diagnostic: {
            const QCoreApplication app(argc, argv);
            bool complete = false;
            print(stdout, motavia::ui::diagnosticText(commandLine, &complete));
            return complete ? 0 : 1;
        }
        case motavia::ui::CommandLine::Action::Run: break;
    }

    // The working folder is chosen, made and brought up to date on another
    // thread while Qt starts; nothing reads it before the start window.
    const motavia::workfolder::Choice folder = motavia::ui::chooseWorkingFolder(commandLine);
    std::future<motavia::ui::FolderCheck> checked =
        std::async(std::launch::async, [&folder] { return motavia::ui::checkWorkingFolder(folder); });

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Motavia"_s);
    QApplication::setApplicationVersion(motavia::ui::programVersion());
    QApplication::setDesktopFileName(u"org.motavia.Motavia"_s);
    motavia::ui::installFrenchTranslations(app);
    motavia::ui::installAccessibility();

    if (!motavia::ui::reportWorkingFolder(folder, checked.get())) return 1;
    // The pages name their files relative to the working folder.
    QDir::setCurrent(QString::fromStdString(folder.folder.string()));

    motavia::ui::Session session(folder.folder);
    motavia::ui::connectSubsystems(session);
    motavia::ui::StartWindow start(session);
    QObject::connect(&start, &motavia::ui::StartWindow::quitRequested, &app, &QApplication::quit);
    start.show();
    // The icon is read once the window is up: reading an image makes Qt load
    // its list of image plugins, which the first paint does not need.
    QTimer::singleShot(0, &app, [] {
        registerIcon();
        QApplication::setWindowIcon(QIcon(QPixmap(u":/icons/org.motavia.Motavia.png"_s)));
    });
    return QApplication::exec();
}
