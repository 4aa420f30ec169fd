// MOTAVIA: drill program for gender and number agreement in the French noun
// phrase. Every file it reads or writes lives in the current directory.
#include <QApplication>

#include "session/ui/session.h"
#include "start/ui/start_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Motavia"));
    motavia::ui::Session session;
    motavia::ui::StartWindow start(session);
    QObject::connect(&start, &motavia::ui::StartWindow::quitRequested, &app, &QApplication::quit);
    start.show();
    return QApplication::exec();
}
