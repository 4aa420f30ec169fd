// The French typography of what the windows show: every caption, window
// title, menu entry, tool tip and accessible name or description of the main
// windows, and the message boxes of a few refusals, fail on a plain space
// before ! ? : ; » or after «. Texts read from the shipped content (word
// lists, title panes, lesson texts) are not the program's own and are left
// out: the rich-text panes are not read, nor the text boxes.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../core/french_typography.h"
#include "editor/ui/word_list_editor.h"
#include "exercise/ui/exercise_window.h"
#include "exercise/ui/feedback_windows.h"
#include "lessons/ui/doc_windows.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/look.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/password_dialogs.h"
#include "pupils/ui/simple_combo.h"
#include "results/printouts.h"
#include "results/ui/class_table.h"
#include "results/ui/complete_results_window.h"
#include "results/ui/level_chooser_window.h"
#include "results/ui/progress_chart.h"
#include "results/ui/results_readers.h"
#include "session/ui/session.h"
#include "start/ui/level_pages.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::typographyFault;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;
using ui::Session;
using ui::StartWindow;

// Adds a failure for `text` when it is at fault, naming the window, the
// object and what the text is.
void expectTypography(const QString& text, const std::string& where) {
    if (text.isEmpty()) return;
    if (const auto fault = typographyFault(str(text))) ADD_FAILURE() << where << ": " << *fault;
}

std::string whereIn(const QWidget* window, const QObject* object, const char* what) {
    return str(window->objectName()) + " / " + str(object->objectName()) + " (" + what + ")";
}

// Every text a widget of `window` and its actions show or give to a screen
// reader, hidden ones included (they show later).
// A level button describes itself to screen readers with the text of its
// title pane, which is shipped content: texts that are the text of a
// rich-text pane of the window are left out.
void expectWindowTypography(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QStringList content;
    for (const QTextEdit* pane : window->findChildren<QTextEdit*>())
        content.append(pane->toPlainText().simplified());
    for (QWidget* w : widgets) {
        if (w->isWindow()) expectTypography(w->windowTitle(), whereIn(window, w, "title"));
        expectTypography(w->toolTip(), whereIn(window, w, "tool tip"));
        expectTypography(w->statusTip(), whereIn(window, w, "status tip"));
        expectTypography(w->whatsThis(), whereIn(window, w, "what's this"));
        expectTypography(w->accessibleName(), whereIn(window, w, "accessible name"));
        if (!content.contains(w->accessibleDescription().simplified()))
            expectTypography(w->accessibleDescription(), whereIn(window, w, "accessible description"));
        if (auto* label = qobject_cast<QLabel*>(w))
            expectTypography(label->text(), whereIn(window, w, "text"));
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            expectTypography(button->text(), whereIn(window, w, "text"));
        if (auto* group = qobject_cast<QGroupBox*>(w))
            expectTypography(group->title(), whereIn(window, w, "title"));
        if (auto* menu = qobject_cast<QMenu*>(w))
            expectTypography(menu->title(), whereIn(window, w, "title"));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            expectTypography(line->placeholderText(), whereIn(window, w, "placeholder"));
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                expectTypography(header->model()->headerData(i, header->orientation()).toString(),
                                 whereIn(window, w, "heading"));
        for (QAction* action : w->actions()) {
            expectTypography(action->text(), whereIn(window, action, "menu text"));
            expectTypography(action->toolTip(), whereIn(window, action, "menu tool tip"));
            expectTypography(action->statusTip(), whereIn(window, action, "menu status tip"));
        }
    }
}

// Besides, a results file and a complete-results level, for the readers.
struct WindowTypography : motavia::testing::ProgramWithAPupil {
    void moreFiles() override {
        folder.write(u"Zoé.txt"_s, "   3        80         12/03/2026\r\n");
        folder.write(u"NIVEAU_RES_COMP.txt"_s, "3\r\n");
    }
};

TEST_F(WindowTypography, EveryWindowShowsFrenchTypography) {
    expectWindowTypography(start.get());
    const struct {
        QString window;
        std::function<void(Session&)> open;
    } windows[] = {
        {u"frmSuite"_s, [](Session& s) { ui::showSecondPage(s); }},
        {u"frmNiveau12"_s, [](Session& s) { ui::showLevelPage(s, 12); }},
        {u"frmNiveau18"_s, [](Session& s) { ui::showLevelPage(s, 18); }},
        {u"frmNiveau3"_s, [](Session& s) { ui::openExerciseWindow(s, u"3"_s); }},
        {u"frmNiveau19E"_s, [](Session& s) { ui::openExerciseWindow(s, u"19E"_s); }},
        {u"frmEntréeChoixClasse"_s, [](Session& s) { ui::openClassDialog(s); }},
        {u"frmEntréeChoixElève"_s, [](Session& s) { ui::openPupilDialog(s, nullptr); }},
        {u"frmMotDePasse"_s, [](Session& s) { ui::openPasswordDialog(s); }},
        {u"frmChangerMotDePasse"_s, [](Session& s) { ui::openPasswordChangeDialog(s); }},
        {u"frmLecRésElCh"_s, [](Session& s) { ui::openPupilResultsReader(s); }},
        {u"frmLectRésultElèves"_s, [](Session& s) { ui::openClassResultsReader(s); }},
        {u"ChoixNiveau"_s, [](Session& s) { ui::openLevelChooser(s, session::ChooserUse::ReadComplete); }},
        {u"frmResComp"_s, [](Session& s) { ui::openCompleteResults(s); }},
        {u"frmChange11"_s, [](Session& s) { ui::openWordListEditor(s); }},
        {u"frmTableauClasse"_s, [](Session& s) { ui::openClassTable(s); }},
        {u"frmGraphique"_s, [](Session& s) { ui::openProgressChart(s, u"Zoé"_s); }},
        {u"frmAccGenDet"_s, [](Session& s) { ui::showLessonPage(s, u"frmAccGenDet"_s); }},
        {u"frmAccNombNom3"_s, [](Session& s) { ui::showLessonPage(s, u"frmAccNombNom3"_s); }},
        {u"frmRègles"_s, [](Session& s) { ui::showLessonPage(s, u"frmRègles"_s); }},
        {u"frmDoc"_s, [](Session& s) { ui::openDocumentation(s); }},
        {u"frmApropos"_s, [](Session& s) { ui::openAbout(s); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(str(w.window));
        w.open(*session);
        QApplication::processEvents();
        QWidget* window = openWindow(w.window);
        ASSERT_NE(window, nullptr);
        expectWindowTypography(window);
        window->close();
        QApplication::processEvents();
    }
    expectWindowTypography(ui::showBravo(session->windows(), false));
    expectWindowTypography(ui::showEnd(session->windows(), false));
    ui::closeBravo(session->windows());
    ui::closeEnd(session->windows());
    EXPECT_TRUE(folder.messages.empty()) << str(folder.messages.front().text);
}

// Enters teacher mode as the right password does.
void enterTeacherModeForTypography(Session& session) {
    session.changeMenus([&](session::MenuState& m) {
        m.rightPassword(!session.currentPupil().isEmpty(), !session.currentClass().isEmpty());
    });
}

// Types into the entry line of a name dialog as the keyboard would.
void typeNameForTypography(QWidget* dialog, const QString& text) {
    QLineEdit* entry = child<ui::SimpleCombo>(dialog, u"Combo1"_s)->entry();
    entry->clear();
    QTest::keyClicks(entry, text);
}

// The message boxes of a few refusals and questions, as the windows put them.
TEST_F(WindowTypography, MessageBoxesShowFrenchTypography) {
    folder.answer = false;  // every question is answered "Annuler": nothing is deleted or printed

    // A wrong password, then the right one.
    for (const QString& typed : {u"abc"_s, u"MX47HTNC"_s}) {
        start->action(u"mnuMotDePasse"_s)->trigger();
        QWidget* dialog = openWindow(u"frmMotDePasse"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(child<QLineEdit>(dialog, u"txtMotDePasse"_s), typed);
        child<QPushButton>(dialog, u"cmdOK"_s)->click();
    }
    // Teacher entries: deleting and printing the chosen pupil's results, the
    // class printout's level box.
    for (const QString& entry : {u"mnuSupRésultElevChoisi"_s, u"mnuImpRésultElèveChoisi"_s,
                                 u"mnuImpRésultatsElèves"_s, u"mnuSuppRésultatsElèves"_s}) {
        enterTeacherModeForTypography(*session);
        start->action(entry)->trigger();
        QApplication::processEvents();
    }
    // A word list cut short, and a level the editor has no list for.
    QByteArray list = folder.read(u"Fichier4.txt"_s);
    list.truncate(list.size() / 2);
    folder.write(u"Fichier4.txt"_s, list);
    ui::openExerciseWindow(*session, u"4"_s);
    folder.write(u"NIVEAU.txt"_s, "38C\r\n");
    session->requestWordListEditor(u"18C"_s);

    // The class dialog's refusals; the last leaves the pupil dialog without a class.
    start->action(u"mnuEntChoixClasse"_s)->trigger();
    QWidget* dialog = openWindow(u"frmEntréeChoixClasse"_s);
    ASSERT_NE(dialog, nullptr);
    for (const auto& [typed, button] :
         {std::pair{u"CM1"_s, u"cmdAjouter"_s}, std::pair{u""_s, u"cmdAjouter"_s},
          std::pair{u"CM2"_s, u"cmdOK"_s}, std::pair{u"CM1/B"_s, u"cmdAjouter"_s},
          std::pair{u""_s, u"cmdOK"_s}}) {
        typeNameForTypography(dialog, typed);
        child<QPushButton>(dialog, button)->click();
    }
    ui::WindowRegistry::dismiss(dialog);
    start->action(u"mnuEntChoixElève"_s)->trigger();

    ASSERT_GE(folder.messages.size(), 12u);
    for (const ui::messages::Message& m : folder.messages) {
        expectTypography(m.title, "title of the box \"" + str(m.text) + "\"");
        expectTypography(m.text, "message box");
    }
}

// The narrow no-break space is in the fonts the program writes with (the
// windows' font and the printouts' serif family, Liberation Serif here), not
// borrowed from another font; it is narrower than two blanks, and drawn alone
// it leaves a label blank. (A missing glyph draws the font's missing-glyph
// box, which in Liberation Serif is blank too: hence the check that the font
// itself holds the sign.)
TEST(NarrowSpaceGlyph, TheProgramFontsDrawIt) {
    const QString narrow(QChar(0x202F));
    for (const QFont& font :
         {ui::programFont(24), ui::programFont(24, true), ui::programFont(24, false, true),
          QFont(QString::fromUtf8(results::kSerifFamily.data(),
                                  static_cast<qsizetype>(results::kSerifFamily.size())))}) {
        SCOPED_TRACE(str(QFontInfo(font).family()));
        const QFontMetrics metrics(font);
        EXPECT_TRUE(metrics.inFontUcs4(0x202F));
        EXPECT_GT(metrics.horizontalAdvance(narrow), 0);
        EXPECT_LT(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(u"  "_s));

        QLabel label(narrow.repeated(3));
        label.setFont(font);
        label.adjustSize();
        const QImage image = label.grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QRgb background = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != background ? 1 : 0;
        EXPECT_EQ(ink, 0);
    }
}

}  // namespace
}  // namespace motavia
