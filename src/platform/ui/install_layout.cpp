#include "platform/ui/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

// The relative folders and the build tree's own folders come from the build
// system (see CMakeLists.txt).
#ifndef MOTAVIA_REL_MODULE_DIR
#error "MOTAVIA_REL_MODULE_DIR must be defined by the build"
#endif

namespace motavia::ui {

namespace {

// The program's folder, also before the application object exists (the
// working folder is prepared while Qt starts).
QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath().section(u'/', 0, -2);
}

// True when the program runs from the build tree: it is the build folder
// itself or a folder right below it (tests, benchmarks). A program copied or
// installed elsewhere never takes anything from the build tree.
bool inBuildTree(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QString build = QFileInfo(QString::fromUtf8(MOTAVIA_BUILD_DIR)).canonicalFilePath();
    if (build.isEmpty()) return false;
    const QString here = QFileInfo(folder).canonicalFilePath();
    return here == build || QFileInfo(here).path() == build;
}

}  // namespace

QString programVersion() { return QString::fromUtf8(MOTAVIA_VERSION); }

QStringList moduleFolders() {
    const QString here = programFolder();
    if (here.isEmpty()) return {};
    QStringList folders{QDir::cleanPath(here + u'/' + QString::fromUtf8(MOTAVIA_REL_MODULE_DIR))};
    if (inBuildTree(here)) folders.append(QString::fromUtf8(MOTAVIA_BUILD_DIR));
    return folders;
}

Module findModule(const QString& name) {
    Module found;
    for (const QString& folder : moduleFolders()) {
        QPluginLoader loader(folder + u'/' + name);
        if (QObject* root = loader.instance()) return {root, loader.fileName(), QString()};
        found.error = loader.errorString();
    }
    return found;
}

QObject* loadModule(const QString& name) { return findModule(name).root; }

QString shippedContentFolder() {
    const QString here = programFolder();
    if (here.isEmpty()) return {};
    const QString installed = QDir::cleanPath(here + u'/' + QString::fromUtf8(MOTAVIA_REL_CONTENT_DIR));
    if (QFileInfo(installed).isDir()) return installed;
    const QString source = QString::fromUtf8(MOTAVIA_SOURCE_CONTENT_DIR);
    if (inBuildTree(here) && QFileInfo(source).isDir()) return source;
    return {};
}

}  // namespace motavia::ui
