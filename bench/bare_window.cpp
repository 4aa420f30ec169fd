// The start-up baseline: a bare main window with a menu bar, of the size of
// the program's start window, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(u"bareWindow"_s);
    window.setWindowTitle(u"Fenêtre nue"_s);
    for (const QString& title : {u"Fichier"_s, u"Entrée"_s, u"Options"_s, u"Aide"_s})
        window.menuBar()->addMenu(title)->addAction(title);
    window.setFixedSize(872, 610 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
