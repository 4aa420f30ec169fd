#include "start/ui/start_window.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "catalogue/catalogue.h"
#include "exercise/ui/exercise_window.h"
#include "lessons/lesson_pages.h"
#include "lessons/ui/doc_windows.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/speech.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/password_dialogs.h"
#include "results/ui/class_table.h"
#include "results/ui/deletion.h"
#include "results/ui/level_chooser_window.h"
#include "results/ui/printing.h"
#include "results/ui/results_readers.h"
#include "session/ui/session.h"
#include "start/ui/level_pages.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// The menu bar, top to bottom: depth 0 is the bar itself; an entry followed by
// deeper entries is a submenu; "-" is a separator.
struct MenuLine {
    int depth;
    const char16_t* name;
    const char16_t* text;
};

constexpr MenuLine kMenuBar[] = {
    {0, u"mnuFichier", u"&Fichier"},
    {1, u"mnuSons", u"&Sons"},
    {1, u"mnuChanger", u"Visualiser et changer des mots d'un niveau"},
    {1, u"mnuQuitter", u"&Quitter"},
    {0, u"mnuElèves", u"&Elèves"},
    {1, u"mnuEntChoixClasse", u"Entrée et choix de la &classe"},
    {1, u"mnuEntChoixElève", u"Entrée et choix des &noms d'élèves"},
    {1, u"mnuLectRésultElève", u"&Lecture des résultats de l'élève choisi"},
    {1, u"mnuLireResComp", u"Lecture des résultats COMPLETS de l'élève choisi"},
    {1, u"mnuSép", u"-"},
    {1, u"mnuImpRésultElèveChoisi", u"&Impression des résultats de l'élève choisi"},
    {1, u"mnuImpResComp", u"Impression des résultats COMPLETS de l'élève choisi"},
    {1, u"mnuLectRésultElèves", u"Lecture des &résultats de tous les élèves pour le niveau choisi"},
    {1, u"mnuImpRésultatsElèves", u"Im&pression des résultats de tous les élèves pour le niveau choisi"},
    {1, u"mnuSupRésultElevChoisi", u"&Suppression des résultats de l'élève choisi"},
    {1, u"mnuSuppRésultatsElèves", u"Suppression des résultats de &tous les élèves de la classe choisie"},
    {1, u"mnuSép9", u"-"},
    {1, u"mnuTableauClasse", u"Tableau de la classe"},
    {0, u"mnuRègles", u"Règles"},
    {1, u"mnuAccGenreDet", u"Accord en genre du déterminant dans le GN"},
    {1, u"mnuAccNombDet", u"Accord en nombre du déterminant dans le GN"},
    {1, u"mnuSép1", u"-"},
    {1, u"mnuPlurNomGén", u"Pluriel des noms communs (règle générale)"},
    {1, u"mnuPlurNomsComm", u"Pluriel des noms communs terminés au singulier par"},
    {2, u"mnuPlurNomsxz", u"s, x ou z (Rappel règle générale)"},
    {2, u"mnuPlurNomaueau", u"au ou eau"},
    {2, u"mnuPlurNomou", u"ou"},
    {2, u"mnuPlurNomeu", u"eu"},
    {2, u"mnuPlurNomal", u"al"},
    {2, u"mnuPlurNomail", u"ail"},
    {1, u"mnuSép2", u"-"},
    {1, u"mnuMascFémNoms", u"Masculin ou féminin des noms"},
    {2, u"mnuAnimDom", u"d'animaux domestiques"},
    {2, u"mnuAnimSauv", u"d'animaux sauvages"},
    {2, u"mnuAnimaux", u"d'animaux domestiques ou sauvages"},
    {2, u"mnuMembFam", u"des membres de la famille"},
    {2, u"mnuMétiers", u"de métiers"},
    {3, u"mnuMétierInvE", u"invariables ou féminin avec e ajouté"},
    {3, u"mnuMétierEuse", u"dont le féminin se termine par euse ou trice"},
    {3, u"mnuMétierEre", u"dont le féminin se termine par ère ou enne ou onne"},
    {1, u"mnuSép3", u"-"},
    {1, u"mnuPlurAdjGén", u"Pluriel des adjectifs qualificatifs (règle générale)"},
    {1, u"mnuPlurAdk", u"Pluriel des adjectifs qualificatifs"},
    {2, u"mnuPlurAdjsxeaueu", u"terminés au singulier par s, x, eau, eu"},
    {2, u"mnuPlurAdjalou", u"terminés au singulier par al ou par ou"},
    {2, u"mnuAdjCouleur", u"indiquant une couleur"},
    {1, u"mnuSép4", u"-"},
    {1, u"mnuFémAdj", u"Féminin des adjectifs qualificatifs terminés par"},
    {2, u"mnuFémAdjVoyelle", u"une voyelle"},
    {2, u"mnuFémAdjcdfgk", u"c, d, f, g ou k"},
    {2, u"mnuFémAdjl", u"la lettre l (al, el, il, ol, ul)"},
    {2, u"mnuFémAdjn", u"la lettre n (an, en, in, on, un)"},
    {2, u"mnuFémAdjr", u"la lettre r (er, ir, eur)"},
    {2, u"mnuFémAdjs", u"la lettre s (as, is, os, rs, us)"},
    {2, u"mnuFémAdjt", u"la lettre t (at, et, it, nt, ot, rt, ut)"},
    {2, u"mnuFémAdjx", u"la lettre x (aux, eux, ix, oux)"},
    {1, u"mnuSép5", u"-"},
    {1, u"mnuPlurNomsComp", u"Pluriel des noms composés"},
    {0, u"mnuOptions", u"Options"},
    {1, u"mnuEleveDefaut", u"Mettre l'élève choisi comme élève par défaut"},
    {1, u"mnuEnleverEleveDefaut", u"Enlever l'élève par défaut"},
    {1, u"mnuSép6", u"-"},
    {1, u"mnuBoutonPoints", u"Utiliser le bouton pour effacer les points qui remplacent les mots"},
    {1, u"mnuBoutonPointsMots", u"Utiliser le BOUTON pour effacer les POINTS et les MOTS DE DEPART"},
    {1, u"mnuSép7", u"-"},
    {1, u"mnuSeuilEnreg", u"Enregistrer les résultats complets si le bilan est inférieur à"},
    {2, u"mnuSeuil95", u"95"},
    {2, u"mnuSeuil90", u"90"},
    {2, u"mnuSeuil85", u"85"},
    {2, u"mnuSeuil80", u"80"},
    {2, u"mnuSeuil75", u"75"},
    {2, u"mnuSeuil70", u"70"},
    {1, u"mnuSép8", u"-"},
    {1, u"mnuListesEtendues", u"Pouvoir visualiser les listes étendues sur certaines pages de Règles"},
    {1, u"mnuOrthographeRectifiée", u"Accepter l'orthographe rectifiée (1990)"},
    {1, u"mnuSép11", u"-"},
    {1, u"mnuLectureVoixHaute", u"Lecture à voix haute"},
    {1, u"mnuSép10", u"-"},
    {1, u"mnuApercu", u"Aperçu avant impression"},
    {0, u"mnuMDP", u"MDP"},
    {1, u"mnuMotDePasse", u"Saisie du mot de passe"},
    {1, u"mnuChangerMotDePasse", u"Changer le mot de passe"},
    {0, u"mnuDoc", u"Documentation"},
    {0, u"mnuInfos", u"&?"},
    {1, u"mnuApropos", u"&A propos de Motavia"},
};

constexpr int kRowTop = 104;
constexpr int kRowHeight = 50;
constexpr int kRightColumn = 640;
constexpr int kRightWidth = 220;

}  // namespace

StartWindow::StartWindow(Session& session, QWidget* parent) : QMainWindow(parent), m_session(session) {
    setObjectName(u"frmDébut"_s);
    setWindowTitle(u"MOTAVIA   2007     Début"_s);
    setFont(programFont(12));
    buildMenus();
    buildBody();
    startUp();
}

StartWindow::~StartWindow() {
    // The other windows are top-level windows of their own; they go with the
    // start window.
    m_session.windows().closeAll(this);
}

void StartWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(u"menuBar"_s);
    bar->setFont(programFont(11));
    std::vector<QMenu*> open;  // the menu at each depth below the bar
    const int count = static_cast<int>(std::size(kMenuBar));
    for (int i = 0; i < count; ++i) {
        const MenuLine& line = kMenuBar[i];
        const QString name = QString::fromUtf16(line.name);
        const QString text = QString::fromUtf16(line.text);
        const bool hasChildren = i + 1 < count && kMenuBar[i + 1].depth > line.depth;
        open.resize(static_cast<std::size_t>(line.depth));

        QAction* action = nullptr;
        if (text == u"-"_s) {
            action = open.back()->addSeparator();
        } else if (hasChildren) {
            auto* menu = new QMenu(text, line.depth == 0 ? static_cast<QWidget*>(bar) : open.back());
            menu->setObjectName(name);
            menu->setFont(programFont(11));
            if (line.depth == 0)
                bar->addMenu(menu);
            else
                open.back()->addMenu(menu);
            action = menu->menuAction();
            open.push_back(menu);
        } else if (line.depth == 0) {
            action = bar->addAction(text);  // a command on the bar itself
        } else {
            action = open.back()->addAction(text);
        }
        action->setObjectName(name);
        m_actions.insert(name, action);
    }

    // Entries that carry a check mark (settings, thresholds, and the three
    // that tell the level chooser what it was opened for).
    for (const char16_t* name :
         {u"mnuSons", u"mnuChanger", u"mnuLireResComp", u"mnuImpResComp", u"mnuBoutonPoints",
          u"mnuBoutonPointsMots", u"mnuSeuil95", u"mnuSeuil90", u"mnuSeuil85", u"mnuSeuil80", u"mnuSeuil75",
          u"mnuSeuil70", u"mnuListesEtendues", u"mnuOrthographeRectifiée", u"mnuApercu", u"mnuLectureVoixHaute"})
        m_actions.value(QString::fromUtf16(name))->setCheckable(true);

    connect(m_actions.value(u"mnuQuitter"_s), &QAction::triggered, this, &QWidget::close);
    connect(m_actions.value(u"mnuSons"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::Sons); });
    connect(m_actions.value(u"mnuBoutonPoints"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::BoutonPoints); });
    connect(m_actions.value(u"mnuBoutonPointsMots"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::BoutonPointsMots); });
    connect(m_actions.value(u"mnuListesEtendues"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::ListesEtendues); });
    connect(m_actions.value(u"mnuApercu"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::Apercu); });
    connect(m_actions.value(u"mnuOrthographeRectifiée"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::OrthographeRectifiee); });
    connect(m_actions.value(u"mnuLectureVoixHaute"_s), &QAction::triggered, this,
            [this] { onSettingClicked(session::Entry::LectureVoixHaute); });
    // The Options menu shows whether this computer can read aloud: the speech
    // engine is started the first time the menu opens (or an exercise does).
    QMenu* options = m_actions.value(u"mnuOptions"_s)->menu();
    options->setToolTipsVisible(true);
    connect(options, &QMenu::aboutToShow, this, [this] { m_session.speech(); });
    for (int value : session::kThresholds) {
        QAction* a = m_actions.value(qs(session::entryName(*session::thresholdEntry(value))));
        connect(a, &QAction::triggered, this, [this, value] { onThresholdClicked(value); });
    }
    connect(m_actions.value(u"mnuEntChoixClasse"_s), &QAction::triggered, this, &StartWindow::onClassEntry);
    connect(m_actions.value(u"mnuEntChoixElève"_s), &QAction::triggered, this, &StartWindow::onPupilEntry);
    connect(m_actions.value(u"mnuEleveDefaut"_s), &QAction::triggered, this,
            &StartWindow::onStoreDefaultPupil);
    connect(m_actions.value(u"mnuEnleverEleveDefaut"_s), &QAction::triggered, this,
            &StartWindow::onRemoveDefaultPupil);
    connect(m_actions.value(u"mnuMotDePasse"_s), &QAction::triggered, this,
            [this] { openPasswordDialog(m_session); });
    connect(m_actions.value(u"mnuChangerMotDePasse"_s), &QAction::triggered, this,
            &StartWindow::onChangePassword);
    // The teacher's results: readers, the level chooser in its three uses, deletion.
    connect(m_actions.value(u"mnuLectRésultElève"_s), &QAction::triggered, this,
            [this] { openPupilResultsReader(m_session); });
    connect(m_actions.value(u"mnuLectRésultElèves"_s), &QAction::triggered, this,
            [this] { openClassResultsReader(m_session); });
    connect(m_actions.value(u"mnuChanger"_s), &QAction::triggered, this,
            [this] { openLevelChooser(m_session, session::ChooserUse::Edit); });
    connect(m_actions.value(u"mnuLireResComp"_s), &QAction::triggered, this,
            [this] { openLevelChooser(m_session, session::ChooserUse::ReadComplete); });
    connect(m_actions.value(u"mnuImpResComp"_s), &QAction::triggered, this,
            [this] { openLevelChooser(m_session, session::ChooserUse::PrintComplete); });
    connect(m_actions.value(u"mnuImpRésultElèveChoisi"_s), &QAction::triggered, this,
            [this] { printPupilResults(m_session); });
    connect(m_actions.value(u"mnuImpRésultatsElèves"_s), &QAction::triggered, this,
            [this] { printClassResults(m_session); });
    connect(m_actions.value(u"mnuTableauClasse"_s), &QAction::triggered, this,
            [this] { openClassTable(m_session); });
    connect(m_actions.value(u"mnuSupRésultElevChoisi"_s), &QAction::triggered, this,
            [this] { deleteChosenPupilResults(m_session); });
    connect(m_actions.value(u"mnuSuppRésultatsElèves"_s), &QAction::triggered, this,
            [this] { deleteClassResults(m_session); });
    connect(m_actions.value(u"mnuDoc"_s), &QAction::triggered, this,
            [this] { openDocumentation(m_session); });
    connect(m_actions.value(u"mnuApropos"_s), &QAction::triggered, this, [this] { openAbout(m_session); });
    // The "Règles" entries each show their lesson page; the submenu headers show nothing.
    for (const MenuLine& line : kMenuBar) {
        const QString name = QString::fromUtf16(line.name);
        if (const auto page = lessons::pageForMenuEntry(name.toStdString())) {
            connect(m_actions.value(name), &QAction::triggered, this,
                    [this, page = qs(*page)] { showLessonPage(m_session, page); });
        }
    }
    // A click on a checkable entry toggles its mark by itself; the model
    // decides, so every entry it knows is shown again from it afterwards.
    for (std::size_t i = 0; i < session::kEntryCount; ++i) {
        QAction* a = m_actions.value(qs(session::entryName(static_cast<session::Entry>(i))));
        connect(a, &QAction::triggered, this, &StartWindow::showState);
    }
}

void StartWindow::buildBody() {
    auto* body = new QWidget(this);
    body->setObjectName(u"body"_s);
    paintBackground(body, colours::kStartGreen);
    setCentralWidget(body);

    m_title = std::make_unique<TitleBlock>(body, 10, 8, true);

    for (int i = 0; i < 10; ++i) {
        const int y = kRowTop + i * kRowHeight;
        const QString number = QString::number(i + 1);
        m_levelButtons[static_cast<std::size_t>(i)] =
            makeLevelButton(body, u"cmd"_s + number, QRect(10, y, 64, kRowHeight - 6));
        m_levelButtons[static_cast<std::size_t>(i)]->setText(number);
        connect(m_levelButtons[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, number] { openExerciseWindow(m_session, number); });
        const QString pane = qs(*catalogue::titlePaneFile(number.toStdString()));
        m_panes[static_cast<std::size_t>(i)] =
            makePane(body, u"RTB(%1)"_s.arg(i), QRect(82, y, 540, kRowHeight - 6), QString());
        m_panes[static_cast<std::size_t>(i)]->setAccessibleName(u"Titre du niveau "_s + number);
        m_panes[static_cast<std::size_t>(i)]->setProperty("paneFile", pane);
    }
    // Covers the rows of levels 1 and 2 in erased-phrase mode.
    m_erasedPane = makePane(body, u"RTBGNDEPART"_s, QRect(10, kRowTop, 612, 2 * kRowHeight - 6), QString());
    m_erasedPane->setAccessibleName(u"Le GN de départ effacé"_s);

    const PupilLabels labels = makePupilLabels(body, kRightColumn, 12, kRightWidth);
    m_pupil = labels.pupil;
    m_class = labels.cls;
    m_mode = makeModeLabel(body, QRect(kRightColumn, 180, kRightWidth, 32));

    m_instructionPane = makePane(body, u"RTBCONS"_s, QRect(kRightColumn, 366, kRightWidth, 140), QString());
    m_instructionPane->setAccessibleName(u"Consigne"_s);
    m_suite =
        makeFramedButton(body, u"cmdSuite"_s, u"&Suite"_s, u"Clique ici pour passer à la page suivante."_s,
                         u"Shape3"_s, colours::kDarkGreen, QRect(kRightColumn, 430, kRightWidth, 76));
    connect(m_suite, &QPushButton::clicked, this, [this] { showSecondPage(m_session); });
    m_instructionPane->raise();  // stands over the frame of "Suite" while it is hidden
    auto* quit =
        makeFramedButton(body, u"cmdQuitter"_s, u"&Quitter"_s, u"Clique ici pour quitter le logiciel."_s,
                         u"Shape2"_s, colours::kTitleRed, QRect(kRightColumn, 520, kRightWidth, 76));
    connect(quit, &QPushButton::clicked, this, &StartWindow::quitRequested);

    body->setFixedSize(kRightColumn + kRightWidth + 12, kRowTop + 10 * kRowHeight + 6);
    setFixedSize(body->width(), body->height() + menuBar()->sizeHint().height());
}

void StartWindow::startUp() {
    m_session.windows().add(Session::kStartWindow, this);
    connect(&m_session, &Session::changed, this, &StartWindow::showState);
    // Blinking title.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(u"Timer1"_s);
    m_blinkTimer->setInterval(600);
    connect(m_blinkTimer, &QTimer::timeout, this, &StartWindow::blink);
    m_blinkTimer->start();
    m_erasedPane->hide();
    // Title panes and the instruction for choosing a pupil.
    for (RtfView* pane : m_panes) pane->loadFile(pane->property("paneFile").toString());
    // A screen reader says each level button with the title beside it.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_levelButtons[i]->setAccessibleDescription(m_panes[i]->toPlainText().simplified());
    m_instructionPane->loadFile(u"ConsDéb.rtf"_s);
    // The menus start with the pupil and teacher menus off, the threshold is
    // back to 90 (a folder that cannot be written keeps it in memory only, and
    // the start-up shows no message) and the default pupil comes back.
    const auto started = m_session.change([](session::SessionState& s) { return s.startUp(); });
    centreOnScreen(this);
    if (started.refusedDefaultPupil) messages::error(this, qs(*started.refusedDefaultPupil));
}

void StartWindow::showState() {
    const session::MenuState& menus = m_session.menus();
    m_class->setText(m_session.currentClass());
    m_pupil->setText(m_session.currentPupil());
    for (std::size_t i = 0; i < session::kEntryCount; ++i) {
        const auto entry = static_cast<session::Entry>(i);
        QAction* a = m_actions.value(qs(session::entryName(entry)));
        a->setEnabled(menus.enabled(entry));
        // A submenu is disabled on its own widget too: otherwise enabling the
        // window again (after a dialog) would enable it with the window.
        if (a->menu()) a->menu()->setEnabled(menus.enabled(entry));
        if (a->isCheckable()) a->setChecked(menus.checked(entry));
    }
    m_actions.value(u"mnuLectureVoixHaute"_s)
        ->setToolTip(menus.speechVoice() == session::SpeechVoice::Missing ? speechMissingHelp() : QString());
    const session::Look& look = menus.look();
    const bool erased = menus.erasedMode();
    for (int i = 0; i < 10; ++i) {
        QPushButton* button = m_levelButtons[static_cast<std::size_t>(i)];
        button->setEnabled(look.levelButtonsEnabled);
        const auto caption = catalogue::buttonCaption(std::to_string(i + 1), erased);
        button->setVisible(caption.has_value());
        m_panes[static_cast<std::size_t>(i)]->setVisible(caption.has_value());
        if (caption) button->setText(qs(*caption));
    }
    m_suite->setVisible(look.suiteVisible);
    m_suite->setEnabled(look.suiteEnabled);
    m_instructionPane->setVisible(look.instructionVisible);
    if (erased != m_erasedPane->isVisibleTo(this)) {
        if (erased) m_erasedPane->loadFile(u"RTFGNDEPART.RTF"_s);
        m_erasedPane->setVisible(erased);
        m_erasedPane->raise();
    }
    showMode(m_mode, erased);
}

void StartWindow::blink() { m_title->step(); }

void StartWindow::onSettingClicked(session::Entry entry) {
    m_session.changeMenus([entry](session::MenuState& m) {
        switch (entry) {
            case session::Entry::Sons: m.clickSounds(); break;
            case session::Entry::BoutonPoints: m.clickDotsButton(); break;
            case session::Entry::BoutonPointsMots: m.clickErasedMode(); break;
            case session::Entry::ListesEtendues: m.clickExtendedLists(); break;
            case session::Entry::Apercu: m.clickPrintPreview(); break;
            case session::Entry::OrthographeRectifiee: m.clickRectifiedSpelling(); break;
            case session::Entry::LectureVoixHaute: m.clickReadAloud(); break;
            default: break;
        }
    });
}

void StartWindow::onThresholdClicked(int value) {
    if (m_session.change([value](session::SessionState& s) { return s.chooseThreshold(value); }) !=
        textfile::Status::Ok)
        messages::error(
            this,
            u"Le seuil de %1 n'a pas pu être enregistré dans le fichier SEUIL.txt\u202F: "
            u"le dossier de travail est peut-être protégé en écriture. Les exercices ouverts "
            u"à partir de maintenant ne pourront pas en tenir compte."_s.arg(m_session.menus().threshold()));
}

void StartWindow::onClassEntry() {
    m_session.change([](session::SessionState& s) { s.classChoiceStarted(); });
    openClassDialog(m_session);
}

void StartWindow::onPupilEntry() {
    if (!m_session.change([](session::SessionState& s) { return s.pupilChoiceStarted(); })) {
        messages::error(this, u"Vous n'avez pas choisi la classe\u202F!"_s);
        return;
    }
    openPupilDialog(m_session, nullptr);
}

void StartWindow::onStoreDefaultPupil() {
    if (m_session.change([](session::SessionState& s) { return s.storeDefaultPupil(); }) !=
        textfile::Status::Ok)
        messages::error(this,
                        u"L'élève par défaut n'a pas pu être enregistré dans le fichier DEFAUT.txt\u202F: le "
                        u"dossier de travail est peut-être protégé en écriture ou plein."_s);
}

void StartWindow::onRemoveDefaultPupil() {
    if (m_session.change([](session::SessionState& s) { return s.removeDefaultPupil(); }) !=
        textfile::Status::Ok)
        messages::error(this,
                        u"Le fichier DEFAUT.txt n'a pas pu être supprimé\u202F: le dossier de travail est "
                        u"peut-être protégé en écriture. L'élève par défaut reviendra au prochain "
                        u"démarrage."_s);
}

void StartWindow::onChangePassword() {
    m_session.changeMenus([](session::MenuState& m) { m.passwordChangeClicked(); });
    openPasswordChangeDialog(m_session);
}

}  // namespace motavia::ui
