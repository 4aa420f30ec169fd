#include "start/ui/program_start.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <string>
#include <utility>

#include "catalogue/status_text.h"
#include "editor/ui/word_list_editor.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/install_layout.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "results/ui/printing.h"
#include "session/shipped_content.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

const QString kSettingsFile = u"motavia/motavia.conf"_s;
const QString kFolderKey = u"dossier"_s;

// Qt's options that QApplication takes for itself, each with its value or not.
const QStringList kQtOptionsWithValue{
    u"platform"_s,    u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s,     u"qwindowgeometry"_s,
    u"qwindowicon"_s, u"qwindowtitle"_s,       u"style"_s,         u"stylesheet"_s, u"display"_s,
    u"session"_s,     u"geometry"_s,           u"title"_s};
const QStringList kQtFlags{u"reverse"_s, u"widgetcount"_s, u"nograb"_s, u"dograb"_s, u"sync"_s};

std::optional<std::string> settingsFolder(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    const QString value = settings.value(kFolderKey).toString().trimmed();
    if (value.isEmpty()) return std::nullopt;
    return value.toStdString();
}

// The terminal gets plain spaces: the narrow no-break spaces of the on-screen
// texts may not exist in its encoding.
void printLine(std::FILE* stream, QString text) {
    text.replace(QChar(0x202F), u' ');
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
}

QString joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names) list.append(qs(n));
    return list.join(u", "_s);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption folder(u"dossier"_s, QString(), u"dossier"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s, u"aide"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    const QCommandLineOption diagnostic(u"diagnostic"_s);
    parser.addOptions({folder, help, version, diagnostic});
    for (const QString& name : kQtOptionsWithValue)
        parser.addOption(QCommandLineOption(name, QString(), u"x"_s));
    for (const QString& name : kQtFlags) parser.addOption(QCommandLineOption(name));

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.front();
            result.error = u"option inconnue « %1%2 »."_s.arg(name.size() == 1 ? u"-"_s : u"--"_s, name);
        } else {
            result.error = u"il manque le dossier après l'option --dossier."_s;
        }
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.error = u"argument inattendu « %1 » (un dossier se donne par --dossier)."_s.arg(
            parser.positionalArguments().front());
    } else if (parser.isSet(folder) && parser.value(folder).isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.error = u"le dossier donné à l'option --dossier est vide."_s;
    } else {
        if (parser.isSet(folder)) result.folder = parser.value(folder);
        if (parser.isSet(diagnostic)) result.action = CommandLine::Action::Diagnostic;
    }
    return result;
}

QString helpText() {
    return u"Utilisation : motavia [options]\n"
           u"Entraînement à l'orthographe grammaticale pour l'école primaire :\n"
           u"les accords en genre et en nombre dans le groupe nominal.\n"
           u"\n"
           u"Options :\n"
           u"  --dossier DOSSIER  travailler dans ce dossier (listes de mots, pages, résultats)\n"
           u"  -h, --help         afficher cette aide et quitter\n"
           u"  -v, --version      afficher la version et quitter\n"
           u"  --diagnostic       dire où sont le dossier de travail, le contenu fourni et\n"
           u"                     les modules (son, graphiques, voix), sans rien changer, et quitter\n"
           u"\n"
           u"Le dossier de travail est le premier de ceux-ci qui est indiqué : l'option\n"
           u"--dossier, la variable d'environnement MOTAVIA_DIR, la clé « dossier » de\n"
           u"~/.config/motavia/motavia.conf, la même clé dans /etc/xdg/motavia/motavia.conf\n"
           u"(pour tous les utilisateurs de l'ordinateur), sinon ~/Motavia. Il est créé\n"
           u"s'il manque, et les listes de mots et les pages fournies y sont copiées\n"
           u"sans jamais remplacer un fichier modifié par l'enseignant."_s;
}

QString versionText() { return u"Motavia "_s + programVersion(); }

QString diagnosticText(const CommandLine& commandLine, bool* complete) {
    bool all = true;
    QStringList lines{versionText(), u"Programme : "_s + QCoreApplication::applicationFilePath()};

    const workfolder::Choice choice = chooseWorkingFolder(commandLine);
    const QString folder = qs(std::string(reinterpret_cast<const char*>(choice.folder.u8string().c_str())));
    lines.append(u"Dossier de travail : %1 (choisi par %2 ; %3)"_s.arg(
        folder, qs(workfolder::sourceText(choice.source)),
        QFileInfo(folder).isDir() ? u"il existe"_s : u"il sera créé au démarrage"_s));

    const QString shipped = shippedContentFolder();
    if (shipped.isEmpty()) {
        all = false;
        lines.append(u"Contenu fourni : introuvable"_s);
    } else {
        const qsizetype files = QDir(shipped).entryList(QDir::Files).size();
        lines.append(u"Contenu fourni : %1 (%2 fichiers)"_s.arg(shipped).arg(files));
    }

    for (const auto& [name, what] :
         {std::pair{u"motavia_sound"_s, u"Module du son"_s},
          std::pair{u"motavia_charts"_s, u"Module des graphiques"_s},
          std::pair{u"motavia_speech"_s, u"Module de la lecture à voix haute"_s}}) {
        const Module module = findModule(name);
        if (module.root) {
            lines.append(u"%1 : %2 (chargé)"_s.arg(what, module.file));
        } else {
            all = false;
            lines.append(
                u"%1 : introuvable dans %2 (%3)"_s.arg(what, moduleFolders().join(u", "_s), module.error));
        }
    }

    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_fr.qm"_s;
    lines.append(QFileInfo(translations).isFile()
                     ? u"Textes de Qt en français : "_s + translations
                     : u"Textes de Qt en français : absents (paquet qt6-translations-l10n)"_s);
    if (complete) *complete = all;
    return lines.join(u'\n');
}

workfolder::Choice chooseWorkingFolder(const CommandLine& commandLine) {
    workfolder::Sources sources;
    if (commandLine.folder) sources.commandLine = commandLine.folder->toStdString();
    if (qEnvironmentVariableIsSet("MOTAVIA_DIR"))
        sources.environment = qEnvironmentVariable("MOTAVIA_DIR").toStdString();
    // The user's configuration folder first, then the computer's (XDG_CONFIG_DIRS, /etc/xdg).
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    sources.userSettings =
        settingsFolder(userFolder.isEmpty() ? QString() : userFolder + u'/' + kSettingsFile);
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (dir == userFolder) continue;
        if ((sources.systemSettings = settingsFolder(dir + u'/' + kSettingsFile))) break;
    }
    sources.home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    sources.current = std::filesystem::current_path();
    return workfolder::choose(sources);
}

FolderCheck checkWorkingFolder(const workfolder::Choice& choice) {
    FolderCheck check;
    check.folder = workfolder::prepare(choice.folder, &check.cause);
    if (check.folder != textfile::Status::Ok) return check;
    const QString shipped = shippedContentFolder();
    check.contentFound = !shipped.isEmpty();
    if (check.contentFound)
        check.content =
            shippedcontent::refresh(shipped.toStdString(), choice.folder, programVersion().toStdString());
    return check;
}

bool reportWorkingFolder(const workfolder::Choice& choice, const FolderCheck& check, QWidget* parent) {
    const QString folder = qs(std::string(reinterpret_cast<const char*>(choice.folder.u8string().c_str())));
    if (check.folder != textfile::Status::Ok) {
        const QString text =
            u"Le dossier de travail «\u202F%1\u202F» (donné par %2) n'a pas pu être créé ou ouvert\u202F: "
            u"%3.\n"
            u"Vérifiez qu'il est accessible, ou indiquez-en un autre (motavia --help)."_s.arg(
                folder, qs(workfolder::sourceText(choice.source)), qs(check.cause));
        printLine(stderr, u"motavia : "_s + text);
        messages::error(parent, text);
        return false;
    }
    if (!check.contentFound) {
        printLine(stderr,
                  u"motavia : les listes de mots et les pages fournies sont introuvables ; "
                  u"le dossier de travail est utilisé tel qu'il est."_s);
        return true;
    }
    const shippedcontent::Report& report = check.content;
    if (!report.kept.empty()) {
        printLine(stderr,
                  u"motavia : fichiers modifiés dans %1, gardés tels quels malgré une version plus "
                  u"récente fournie : %2"_s.arg(folder, joined(report.kept)));
    }
    if (report.status == textfile::Status::WriteError) {
        const QString text =
            u"Le dossier de travail «\u202F%1\u202F» (donné par %2) ne peut pas être écrit\u202F: %3 "
            u"fichier(s) "
            u"fourni(s) n'ont pas pu y être copiés (%4…). Les résultats des élèves ne pourront pas non "
            u"plus y être enregistrés.\nCause\u202F: %5\n"
            u"Vérifiez les droits sur ce dossier, ou indiquez-en un autre (motavia --help)."_s.arg(
                folder, qs(workfolder::sourceText(choice.source)), QString::number(report.failed.size()),
                qs(report.failed.front()), qs(textfile::failureCause(report.status)));
        printLine(stderr, u"motavia : "_s + text);
        messages::error(parent, text);
    }
    return true;
}

bool prepareWorkingFolder(const workfolder::Choice& choice, QWidget* parent) {
    return reportWorkingFolder(choice, checkWorkingFolder(choice), parent);
}

void installFrenchTranslations(QCoreApplication& app) {
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {u"qtbase"_s, u"qtmultimedia"_s}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::French, QLocale::France), catalogue, u"_"_s, path))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void connectSubsystems(Session& session) {
    QObject::connect(&session, &Session::lessonPageRequested, &session,
                     [&session](const QString& page) { showLessonPage(session, page); });
    QObject::connect(&session, &Session::wordListEditorRequested, &session,
                     [&session](const QString&) { openWordListEditor(session); });
    QObject::connect(&session, &Session::completeResultsPrintRequested, &session,
                     [&session](const QString& code) { printCompleteResults(session, code); });
}

}  // namespace motavia::ui
