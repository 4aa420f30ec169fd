// Prints the chosen pupil's results the way the teacher does, from the start
// window's menu, on the system's default printer: the program's own printing
// path, for the test that runs it against a real print queue.
//
// Usage: motavia_print_probe <working folder>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrinterInfo>

#include <cstdio>

#include "platform/ui/message_box.h"
#include "session/ui/session.h"
#include "start/ui/program_start.h"
#include "start/ui/start_window.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: motavia_print_probe <working folder>\n");
        return 2;
    }
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        std::fprintf(stderr, "no default printer\n");
        return 1;
    }
    std::printf("default printer: %s\n", printer.printerName().toLocal8Bit().constData());
    int errors = 0;
    motavia::ui::messages::setInterceptor([&errors](const motavia::ui::messages::Message& m) {
        std::printf("%s: %s\n", m.title.toLocal8Bit().constData(), m.text.toLocal8Bit().constData());
        if (m.kind == motavia::ui::messages::Kind::Error) ++errors;
        return true;
    });
    motavia::ui::Session session;
    motavia::ui::connectSubsystems(session);
    motavia::ui::StartWindow start(session);
    session.changeMenus([](motavia::session::MenuState& m) { m.rightPassword(true, true); });
    auto* entry = start.findChild<QAction*>(u"mnuImpRésultElèveChoisi"_s);
    if (!entry || !entry->isEnabled()) {
        std::fprintf(stderr, "the printing entry is not there or not enabled\n");
        return 1;
    }
    entry->trigger();
    return errors == 0 ? 0 : 1;
}
