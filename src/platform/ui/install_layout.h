// Where the program finds what it ships with: its modules (sound, charts),
// its content (word lists, pages), its version. Found from the program's own
// folder, so an installed program works wherever its prefix is, and a program
// started from its build folder uses the build and the source tree.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace motavia::ui {

// The program's version ("1.0.0").
QString programVersion();

// The folders a module is looked for in, in order: the install's module
// folder relative to the program, then, for a program of the build tree
// (the program, or a test program one folder below it), the build folder.
QStringList moduleFolders();

// Loads a module ("motavia_sound") from the first of moduleFolders() that
// holds one that loads: its root object and its file; a null root and the
// loader's last complaint when none loads.
struct Module {
    QObject* root = nullptr;
    QString file;
    QString error;
};
Module findModule(const QString& name);
QObject* loadModule(const QString& name);

// The module `name` as its interface T, looked for the first time it is
// asked for and kept; nullptr when it is not there, does not load, or is not
// a T (then the feature it brings stays off).
template <typename T>
T* loadedModule(const QString& name) {
    static T* const module = qobject_cast<T*>(loadModule(name));
    return module;
}

// The folder of the shipped content (also before the application object
// exists, from any thread): the installed data folder relative to
// the program, or the source tree's content/ for a program of the build
// tree. Empty when neither is there.
QString shippedContentFolder();

}  // namespace motavia::ui
