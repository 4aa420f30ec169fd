// The teachers' guide (DOCUMENTATION.rtf, as the documentation window shows
// it) against the program itself. Every text the guide quotes between « »
// must be shown by the program exactly so: a menu entry, a button, a label, a
// window caption or a message, with the "&" of the shortcuts left out. And
// every entry of the teacher's menus (the Options menu, the password menu and
// each entry the password opens) must be named in the guide. So a caption
// renamed in the program, or a teacher entry added to it, fails here until the
// guide says the same.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/results_line.h"
#include "exercise/ui/exercise_window.h"
#include "lessons/lesson_pages.h"
#include "lessons/ui/doc_windows.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/look.h"
#include "platform/ui/rtf_view.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/password_dialogs.h"
#include "results/ui/class_table.h"
#include "results/ui/level_chooser_window.h"
#include "results/ui/printing.h"
#include "results/ui/progress_chart.h"
#include "results/ui/results_readers.h"
#include "session/menu_state.h"
#include "session/ui/session.h"
#include "start/ui/level_pages.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui::guide_captions {
namespace {

using motavia::testing::child;
using motavia::testing::crlf;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// A text as the user reads it: no shortcut marks ("&&" is a real "&"), every
// kind of blank one plain blank, no blanks at the ends.
QString asShown(QString text) {
    text.replace(u"&&"_s, QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    for (const QChar blank : {QChar(0x00A0), QChar(0x202F), QChar(0x2009), QChar(0x2007)})
        text.replace(blank, u' ');
    return text.simplified();
}

// Every text the program was seen showing, with where it was seen.
class ShownTexts {
public:
    void add(const QString& text, const QString& where) {
        const QString shown = asShown(text);
        if (!shown.isEmpty()) m_where.emplace(shown, where);
    }
    // The window's caption and all its buttons, labels and menu entries,
    // hidden ones included (they show at some moment of the window's life).
    void addWindow(const QWidget* window) {
        const QString name = window->objectName();
        add(window->windowTitle(), name);
        for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
            add(b->text(), name + u'/' + b->objectName());
        for (const QLabel* l : window->findChildren<QLabel*>()) add(l->text(), name + u'/' + l->objectName());
        for (const QAction* a : window->findChildren<QAction*>())
            if (!a->isSeparator()) add(a->text(), name + u'/' + a->objectName());
    }
    void addOpenWindows() {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) addWindow(w);
    }
    bool has(const QString& text) const { return m_where.count(text) > 0; }
    // A quote ending in "…" that no text equals names a text by its beginning
    // ("Liste étendue d'adjectifs qualificatifs…" for the buttons of that kind).
    bool names(const QString& quote) const {
        if (has(quote)) return true;
        if (!quote.endsWith(u'…')) return false;
        const QString start = quote.chopped(1);
        for (const auto& [text, where] : m_where)
            if (text.startsWith(start) && text.size() > start.size()) return true;
        return false;
    }

private:
    std::multimap<QString, QString> m_where;
};

// The guide's paragraphs as the documentation window shows them, blanks made plain.
QStringList guideParagraphs(const QWidget* documentation) {
    const QString text = child<RtfView>(documentation, u"RTB"_s)->toPlainText();
    QStringList paragraphs;
    for (const QString& p : text.split(u'\n')) paragraphs << asShown(p);
    return paragraphs;
}

// The texts the guide quotes, each once, in the guide's order.
QStringList guideQuotes(const QStringList& paragraphs) {
    static const QRegularExpression quote(u"« (.+?) »"_s);
    QStringList quotes;
    for (const QString& p : paragraphs) {
        for (auto it = quote.globalMatch(p); it.hasNext();) {
            const QString q = it.next().captured(1);
            if (!quotes.contains(q)) quotes << q;
        }
    }
    return quotes;
}

struct GuideCaptions : ::testing::Test {
    WorkingFolder folder;
    Session session;
    StartWindow* start = nullptr;

    void SetUp() override {
        folder.copyContent();
        folder.write(u"CLASSES.txt"_s, crlf({"CM1 B"}));
        folder.write(u"ELEVESCM1 B.txt"_s, crlf({"Zoé"}));
        folder.write(u"DEFAUT.txt"_s, crlf({"CM1 B", "Zoé"}));
        folder.write(u"Zoé.txt"_s, crlf({resultsline::format("3", 85, {5, 9, 2008}),
                                         resultsline::format("23", 60, {6, 9, 2008})}));
        start = new StartWindow(wired(session));
        start->show();
    }
    void TearDown() override {
        printHooks() = {};
        delete start;
    }

    QWidget* documentation() {
        openDocumentation(session);
        return openWindow(u"frmDoc"_s);
    }
    // Collects what the open windows show, then closes every one but the start window.
    void collectAndClose(ShownTexts& shown) {
        shown.addOpenWindows();
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != start && w->isVisible()) open.emplace_back(w);
        for (const QPointer<QWidget>& w : open) delete w.data();  // a window may have taken another with it
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void teacherMode() {
        session.changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    }

    // Opens each window the guide speaks of, in the states in which it shows
    // its different captions, and collects their texts.
    ShownTexts everythingShown() {
        ShownTexts shown;
        shown.addWindow(start);  // menus, level buttons, "Suite", "GN Départ visible"
        showSecondPage(session);
        for (const catalogue::Group& group : catalogue::groups())
            if (!group.letters.empty()) showLevelPage(session, group.number);
        collectAndClose(shown);

        // The exercise windows: one of one answer, one of sentences, then
        // the first again in erased-phrase mode (its dots button changes).
        openExerciseWindow(session, u"3"_s);
        openExerciseWindow(session, u"18J"_s);
        showLessonPage(session, u"frmRègles"_s);
        collectAndClose(shown);
        teacherMode();
        session.changeMenus([](session::MenuState& m) { m.clickErasedMode(); });
        openExerciseWindow(session, u"3"_s);
        shown.addWindow(start);  // "GN Départ effacé"
        collectAndClose(shown);
        teacherMode();
        session.changeMenus([](session::MenuState& m) { m.clickErasedMode(); });

        // The lesson pages, from their table: each button's caption at load
        // and, for a list toggle, the caption it takes once clicked.
        for (const lessons::Page& page : lessons::pages()) {
            lessons::PageState state(page, true);
            for (const lessons::Button& b : page.buttons) {
                const QString where = qs(page.name) + u'/' + qs(b.name);
                shown.add(qs(b.text), where);
                if (b.action == lessons::Action::ListToggle) {
                    lessons::PageState toggled(page, true);
                    toggled.click(b.name, true);
                    shown.add(qs(toggled.text(b.name)), where);
                }
            }
        }

        // Classes, pupils and the password.
        openClassDialog(session);
        collectAndClose(shown);
        openPupilDialog(session, start);
        collectAndClose(shown);
        openPasswordDialog(session);
        collectAndClose(shown);
        teacherMode();
        openPasswordChangeDialog(session);
        collectAndClose(shown);

        // The results: the readers, the chart, the class table, the level chooser.
        openPupilResultsReader(session);
        collectAndClose(shown);
        openProgressChart(session, u"Zoé"_s);
        collectAndClose(shown);
        teacherMode();
        openClassResultsReader(session);
        collectAndClose(shown);
        teacherMode();
        openClassTable(session);
        collectAndClose(shown);
        teacherMode();
        openLevelChooser(session, session::ChooserUse::ReadComplete);
        collectAndClose(shown);

        // The word-list editor, as the level chooser asks for it.
        teacherMode();
        folder.write(u"NIVEAU.txt"_s, "3\r\n");
        session.requestWordListEditor(u"3"_s);
        collectAndClose(shown);

        // A printout with no printer: its messages ("L'imprimante est-elle
        // prête ?", the offer of a PDF file, declined).
        printHooks().defaultPrinter = [] { return QPrinterInfo(); };
        folder.answer = false;
        folder.messages.clear();
        teacherMode();
        printPupilResults(session);
        EXPECT_FALSE(folder.messages.empty());
        for (const auto& m : folder.messages) shown.add(m.text, u"message"_s);
        folder.answer = true;
        return shown;
    }
};

TEST_F(GuideCaptions, EveryQuotedTextIsShownByTheProgram) {
    ShownTexts shown = everythingShown();
    QWidget* doc = documentation();
    ASSERT_NE(doc, nullptr);
    shown.addWindow(doc);
    const QStringList quotes = guideQuotes(guideParagraphs(doc));
    ASSERT_GT(quotes.size(), 40) << "the guide was not read";

    for (const QString& q : quotes) {
        EXPECT_TRUE(shown.names(q)) << "the guide quotes « " << str(q) << " », which the program never shows";
    }
    // One scrolling pane: the text wraps within the width of the box.
    EXPECT_EQ(child<RtfView>(doc, u"RTB"_s)->horizontalScrollBar()->maximum(), 0);
}

// The teacher's menus: every entry of "Options" and "MDP", and every entry
// that the right password opens, is named in the guide as it shows. The
// threshold values are named in the paragraph of their submenu.
TEST_F(GuideCaptions, NamesEveryEntryOfTheTeacherMenus) {
    QWidget* doc = documentation();
    ASSERT_NE(doc, nullptr);
    const QStringList paragraphs = guideParagraphs(doc);
    const QStringList quotes = guideQuotes(paragraphs);

    // Entries the password opens, as the menu model says (a pupil and a class shown).
    std::vector<QAction*> teacherEntries;
    session::MenuState before;
    before.defaultPupilRead();
    session::MenuState after = before;
    after.rightPassword(true, true);
    for (std::size_t i = 0; i < session::kEntryCount; ++i) {
        const auto entry = static_cast<session::Entry>(i);
        if (!before.enabled(entry) && after.enabled(entry)) {
            QAction* a = start->action(qs(session::entryName(entry)));
            ASSERT_NE(a, nullptr) << session::entryName(entry);
            teacherEntries.push_back(a);
        }
    }
    EXPECT_GE(teacherEntries.size(), 13U);

    // The two teacher menus, submenus included.
    std::vector<QAction*> menuEntries;
    const std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            menuEntries.push_back(a);
            if (a->menu()) walk(a->menu());
        }
    };
    for (const QString& name : {u"mnuOptions"_s, u"mnuMDP"_s}) {
        const auto* menu = start->findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << str(name);
        walk(menu);
    }
    EXPECT_GE(menuEntries.size(), 10U);

    std::set<QString> checked;
    for (const std::vector<QAction*>* list : {&teacherEntries, &menuEntries}) {
        for (QAction* a : *list) {
            const QString caption = asShown(a->text());
            if (!checked.insert(a->objectName()).second) continue;
            SCOPED_TRACE(str(a->objectName()));
            // (A submenu's own entry belongs to the submenu itself.)
            const auto* owner = qobject_cast<const QMenu*>(a->parent());
            if (owner && owner->menuAction() != a && owner->objectName() == u"mnuSeuilEnreg"_s) {
                // "95", "90"...: in the sentence that quotes "Enregistrer les résultats complets…".
                const QString heading = u"« "_s + asShown(owner->title()) + u" »"_s;
                bool named = false;
                for (const QString& p : paragraphs)
                    if (p.contains(heading) && p.contains(QRegularExpression(u"\\b"_s + caption + u"\\b"_s)))
                        named = true;
                EXPECT_TRUE(named) << "threshold " << str(caption);
                continue;
            }
            EXPECT_TRUE(quotes.contains(caption)) << "the guide does not name « " << str(caption) << " »";
        }
    }
}

}  // namespace
}  // namespace motavia::ui::guide_captions
