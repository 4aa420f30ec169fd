// Widget tests of the documentation window (frmDoc) and the About window
// (frmApropos), opened the way the start window's menus open them.
#include "lessons/ui/doc_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/rtf_view.h"
#include "platform/ui/shape.h"
#include "pupils/password.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "platform/ui/look.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::wired;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::WorkingFolder;

// Collects the warnings about the guide written to the console while it lives.
class WarningRecorder {
public:
    // Empties the shared list before the handler goes in, so each recorder starts from zero even
    // after an earlier one in the same process. The handler it replaces is kept and put back by
    // the destructor, so a recorder must end before any outer one does.
    WarningRecorder() {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&WarningRecorder::record);
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    const QStringList& warnings() const { return s_warnings; }

private:
    // The offscreen platform has warnings of its own ("does not support raise()"):
    // only those about the guide are kept.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Whatever does not match is dropped here, not passed on to the previous handler, so other
        // console output is silent while a recorder lives.
        if (type == QtWarningMsg && text.contains(u"DOCUMENTATION"_s)) s_warnings << text;
    }
    // Qt takes the message handler as a plain function pointer without a context argument, so the
    // list has to be static. Two recorders alive together would therefore share it, and the second
    // would wipe what the first had collected.
    static inline QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};

// Counts only visible windows: one that has been closed but still waits for its deferred deletion
// is hidden and so does not count as open.
int openCount(const QString& name) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) ++count;
    return count;
}

// Carries out pending deleteLater() calls for all objects. The tests run no event loop of their
// own that would do it, so a closed window could otherwise linger in memory until the end of the
// test.
void flushDeletions() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// WindowText is the palette role a QLabel paints its text with, so this is the colour on screen,
// whether or not it was set for this label alone.
QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// The window system closing a window (a key such as Alt+F4, the task bar),
// as opposed to the program calling close(): a spontaneous close event
// delivered to the window's handle, as the platform delivers it.
void closeFromSystem(QWidget* window) {
    // The handle exists only once the widget has a native window, so the window must have been
    // shown first. A failed ASSERT here leaves this helper only, and the calling test goes on with
    // a failure recorded.
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    QCloseEvent event;
    // The spontaneous flag is what lets a window tell a close coming from the system from one made
    // by the program; QtTest's helper class is used because the flag is not publicly settable.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Calls notify() directly because sendEvent() would reset the spontaneous flag before
    // delivery, turning this into an ordinary close by the program.
    QCoreApplication::instance()->notify(handle, &event);
}

// Shared by the tests of both windows. A test calls startProgram() first, since the start window
// is what the About window holds and what the checks on isEnabled() look at; documentation() and
// about() then open a window and look it up by its object name.
struct DocWindows : ::testing::Test {
    WorkingFolder folder;
    Session session;
    StartWindow* start = nullptr;

    void startProgram() {
        start = new StartWindow(wired(session));
        start->show();
    }
    // Runs before the members are destroyed, so the start window goes while the session it was
    // wired to still exists. Deleting is harmless if startProgram() was never called, as the
    // pointer is then null.
    void TearDown() override { delete start; }

    QWidget* documentation() {
        openDocumentation(session);
        return openWindow(u"frmDoc"_s);
    }
    QWidget* about() {
        openAbout(session);
        return openWindow(u"frmApropos"_s);
    }
};

TEST_F(DocWindows, DocumentationCaptionAndLook) {
    startProgram();
    QWidget* doc = documentation();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(str(doc->windowTitle()), "MOTAVIA   2007         Documentation");
    EXPECT_EQ(backgroundColour(doc), QColor(0x80, 0x40, 0x00));
    // Equal minimum and maximum sizes are what make the window impossible to resize, so both are
    // checked rather than the current size.
    EXPECT_EQ(doc->minimumSize(), QSize(790, 564));
    EXPECT_EQ(doc->maximumSize(), QSize(790, 564));
    // A title bar with the caption only.
    const Qt::WindowFlags flags = doc->windowFlags();
    // CustomizeWindowHint switches off the default title bar decorations, leaving just the ones
    // asked for; without it the missing close, minimise and maximise flags would not be decisive.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    auto* title = child<QLabel>(doc, u"lblTitre"_s);
    auto* frame = child<ShapeFrame>(doc, u"Shape1"_s);
    auto* box = child<RtfView>(doc, u"RTB"_s);
    auto* close = child<QPushButton>(doc, u"cmdFermer"_s);
    ASSERT_TRUE(title && frame && box && close);
    EXPECT_EQ(str(title->text()), " MOTAVIA ");
    EXPECT_EQ(str(title->font().family()), "Times New Roman");
    EXPECT_EQ(title->font().pointSize(), 36);
    EXPECT_EQ(textColour(title), QColor(255, 0, 0));
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(frame->geometry().contains(title->geometry()));
    EXPECT_GE(frame->borderWidth(), 3);
    EXPECT_EQ(str(close->text()), "&Fermer");
    EXPECT_EQ(str(close->toolTip()), "Clique ici pour revenir à la deuxième page du menu principal.");
    EXPECT_EQ(close->font().pointSize(), 24);

    // Top to bottom, each centred: the title, the box, the button.
    const int middle = doc->width() / 2;
    // Two pixels of tolerance absorb integer rounding: with a width of 790 the middle is 395, so
    // centres from 393 to 397 pass.
    for (const QWidget* w : std::vector<const QWidget*>{frame, box, close}) {
        EXPECT_LE(std::abs(w->geometry().center().x() - middle), 2) << str(w->objectName());
        EXPECT_TRUE(doc->rect().contains(w->geometry())) << str(w->objectName());
    }
    EXPECT_LE(frame->geometry().bottom(), box->geometry().top());
    EXPECT_LE(box->geometry().bottom(), close->geometry().top());
    // 790 * 9 / 10 is 711, so the box must be at least 712 pixels wide.
    EXPECT_GT(box->width(), doc->width() * 9 / 10);
}

TEST_F(DocWindows, DocumentationOpensOnceAndLeavesTheStartWindowUsable) {
    startProgram();
    QWidget* doc = documentation();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(doc->isEnabled());
    EXPECT_FALSE(doc->isModal());

    // The second opening brings the same window back to the front.
    doc->lower();
    // Comparing pointers shows that no second window was built, and the count on the next line
    // shows that none is visible beside it.
    EXPECT_EQ(documentation(), doc);
    EXPECT_EQ(openCount(u"frmDoc"_s), 1);
    EXPECT_TRUE(start->isEnabled());

    // The window system cannot close it: "&Fermer" is the only way out.
    closeFromSystem(doc);
    // If the close had been accepted, the deletion would happen here, and the next check would
    // fail instead of finding a window that is about to vanish.
    flushDeletions();
    ASSERT_EQ(openWindow(u"frmDoc"_s), doc);
    QTest::keyClick(doc, Qt::Key_Escape);
    EXPECT_EQ(openWindow(u"frmDoc"_s), doc);

    child<QPushButton>(doc, u"cmdFermer"_s)->click();
    flushDeletions();
    EXPECT_EQ(openWindow(u"frmDoc"_s), nullptr);
    EXPECT_TRUE(start->isEnabled());

    // Closed, it opens afresh.
    QWidget* again = documentation();
    // Only checks that a window exists; its address is not compared with the old one, because the
    // allocator may hand out the same address again.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(openCount(u"frmDoc"_s), 1);
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(DocWindows, DocumentationShowsTheShippedGuideFromTheTop) {
    folder.copyContent();
    startProgram();
    WarningRecorder console;
    QWidget* doc = documentation();
    ASSERT_NE(doc, nullptr);
    auto* box = child<RtfView>(doc, u"RTB"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(str(box->fileName()), "DOCUMENTATION.rtf");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(console.warnings().isEmpty());

    // toPlainText() shows the non-breaking spaces of the French typography as
    // blanks; the guide's narrow ones are made blanks here.
    const QString text = box->toPlainText().replace(QChar(0x202F), u' ');
    EXPECT_TRUE(text.startsWith(u"MOTAVIA\nGuide de l'enseignant\n"_s)) << str(text.left(80));
    // It tells the teacher the password the program really starts with, and the files it keeps.
    EXPECT_TRUE(text.contains(ui::qs(pupils::kDefaultPassword))) << "default password";
    for (const QString& file : {u"CLASSES.txt"_s, u"SEUIL.txt"_s, u"DEFAUT.txt"_s,
                                ui::qs(pupils::kPasswordFile), u"Fichier1.txt"_s, u"DOCUMENTATION.rtf"_s})
        EXPECT_TRUE(text.contains(file)) << str(file);
    // Every menu entry it sends the teacher to is named as the menu bar shows it.
    for (const char* entry : {"mnuFichier",
                              "mnuSons",
                              "mnuChanger",
                              "mnuElèves",
                              "mnuEntChoixClasse",
                              "mnuEntChoixElève",
                              "mnuLectRésultElève",
                              "mnuLireResComp",
                              "mnuLectRésultElèves",
                              "mnuSupRésultElevChoisi",
                              "mnuSuppRésultatsElèves",
                              "mnuRègles",
                              "mnuOptions",
                              "mnuEleveDefaut",
                              "mnuEnleverEleveDefaut",
                              "mnuBoutonPoints",
                              "mnuBoutonPointsMots",
                              "mnuSeuilEnreg",
                              "mnuListesEtendues",
                              "mnuMDP",
                              "mnuMotDePasse",
                              "mnuChangerMotDePasse"}) {
        QAction* action = start->action(QString::fromUtf8(entry));
        ASSERT_NE(action, nullptr) << entry;
        const QString shown = action->text().remove(u'&');
        EXPECT_TRUE(text.contains(u"« "_s + shown + u" »"_s)) << entry << ": " << str(shown);
    }

    // Long enough to scroll, and shown from its first line.
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->textCursor().position(), 0);

    // Scrolled down, closed and opened again: back at the top.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    child<QPushButton>(doc, u"cmdFermer"_s)->click();
    flushDeletions();
    QWidget* again = documentation();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(child<RtfView>(again, u"RTB"_s)->verticalScrollBar()->value(), 0);
}

TEST_F(DocWindows, DocumentationWithoutItsFileOpensEmpty) {
    // The order matters: the folder made for the second case is not removed, so the case without
    // any file has to run first.
    const struct {
        const char* name;
        bool folderInstead;  // a folder of that name: there, but not readable as a file
    } cases[] = {{"missing", false}, {"unreadable", true}};
    startProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderInstead) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(u"DOCUMENTATION.rtf"_s));
        }
        // A new recorder for each case empties the list, so the count of one below holds per
        // opening and is not a running total.
        WarningRecorder console;
        QWidget* doc = documentation();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(child<RtfView>(doc, u"RTB"_s)->toPlainText().isEmpty());
        // Exactly one warning is wanted, and ASSERT also protects the two calls to front() from an
        // empty list.
        ASSERT_EQ(console.warnings().size(), 1);
        EXPECT_TRUE(console.warnings().front().contains(u"DOCUMENTATION.rtf"_s));
        EXPECT_FALSE(console.warnings().front().contains(u'\n'));
        EXPECT_TRUE(folder.messages.empty());
        EXPECT_TRUE(start->isEnabled());
        // The window must be gone before the next case; otherwise documentation() would just bring
        // it to the front and never try the file again.
        child<QPushButton>(doc, u"cmdFermer"_s)->click();
        flushDeletions();
        EXPECT_EQ(openWindow(u"frmDoc"_s), nullptr);
    }
}

using AboutWindow = DocWindows;

// The alias gives these tests a suite name of their own while they reuse the same fixture.
TEST_F(AboutWindow, CaptionTextsAndLook) {
    startProgram();
    QWidget* box = about();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(str(box->windowTitle()), "A propos ");
    EXPECT_EQ(backgroundColour(box), QColor(Qt::white));
    EXPECT_EQ(box->minimumSize(), QSize(571, 520));
    EXPECT_EQ(box->maximumSize(), QSize(571, 520));
    const Qt::WindowFlags flags = box->windowFlags();
    // The window type is a bit field within the flags, so it is masked out and compared whole;
    // Qt::Tool shares bits with other types and testing a single flag would not be exact.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no task-bar entry
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    const struct {
        const char* name;
        const char* text;
        QColor colour;
        double points;  // 0: not checked
        bool bold;
    } labels[] = {
        {"Label1", "MOTAVIA", QColor(255, 0, 0), 36, false},
        {"Label5",
         "Logiciel d'entraînement à la maîtrise des accords en genre et en nombre dans le groupe nominal",
         QColor(0x00, 0x00, 0xC0), 0, true},
        {"Label6", " 20 niveaux principaux de difficulté variable et des sous-niveaux", QColor(Qt::black), 0,
         true},
        {"Label7", "18 niveaux secondaires faisant appel à la mémoire et des sous-niveaux",
         QColor(0xC0, 0x40, 0x00), 0, true},
        {"Label2", "développé par ", QColor(0x40, 0x40, 0x40), 15.75, false},
        {"Label3", "l'équipe MOTAVIA", QColor(0, 0, 255), 15.75, false},
    };
    // Holds the bottom edge of the last label in the column, which the next one must lie below.
    // Starting at -1 lets the first label sit at y = 0.
    int previousTop = -1;
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = child<QLabel>(box, QString::fromUtf8(l.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(str(label->text()), l.text);
        EXPECT_EQ(textColour(label), l.colour);
        EXPECT_EQ(str(label->font().family()), "Times New Roman");
        if (l.points > 0) {
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), l.points);
        }
        EXPECT_EQ(label->font().bold(), l.bold);
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        // The whole text fits in the label.
        if (label->wordWrap()) {
            // A wrapping label is judged by the height its text needs at the present width, a
            // single-line one by the width it asks for.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
            EXPECT_LE(label->sizeHint().width(), label->width());
        }
        // Top to bottom in this order; Label2 and Label3 share one line.
        if (std::string(l.name) == "Label3") {
            // Label3 leaves previousTop alone, as it stands beside Label2 and not below it; the
            // value then still describes the bottom of Label2 for the check on the button.
            const QLabel* by = child<QLabel>(box, u"Label2"_s);
            EXPECT_EQ(label->y(), by->y());
            EXPECT_LE(by->geometry().right(), label->geometry().left());
        } else {
            EXPECT_GT(label->y(), previousTop);
            previousTop = label->geometry().bottom();
        }
    }
    // Every label is centred: each on its own, the credit line as a whole.
    const int middle = box->width() / 2;
    for (const char* name : {"Label1", "Label5", "Label6", "Label7"}) {
        const QLabel* label = child<QLabel>(box, QString::fromUtf8(name));
        EXPECT_LE(std::abs(label->geometry().center().x() - middle), 2) << name;
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter)) << name;
    }
    // Neither half of the credit line is centred alone, so the rectangle around both is measured.
    const QRect credit =
        child<QLabel>(box, u"Label2"_s)->geometry().united(child<QLabel>(box, u"Label3"_s)->geometry());
    EXPECT_LE(std::abs(credit.center().x() - middle), 2);

    auto* ok = child<QPushButton>(box, u"cmdOK"_s);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(str(ok->text()), "&OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_GT(ok->y(), previousTop);
}

TEST_F(AboutWindow, HoldsTheStartWindowUntilEveryWayOut) {
    startProgram();
    const struct {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; each gets the
        // window as its argument.
        void (*leave)(QWidget*);
    } ways[] = {
        {"OK", [](QWidget* box) { child<QPushButton>(box, u"cmdOK"_s)->click(); }},
        {"Enter", [](QWidget* box) { QTest::keyClick(child<QPushButton>(box, u"cmdOK"_s), Qt::Key_Return); }},
        {"Escape",
         [](QWidget* box) { QTest::keyClick(child<QPushButton>(box, u"cmdOK"_s), Qt::Key_Escape); }},
        {"closed by the system", [](QWidget* box) { closeFromSystem(box); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget* box = about();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(start->isEnabled());
        EXPECT_FALSE(box->isModal());  // only the start window is held
        // Opening it again shows the same window and holds nothing more.
        EXPECT_EQ(about(), box);
        EXPECT_EQ(openCount(u"frmApropos"_s), 1);
        EXPECT_FALSE(start->isEnabled());

        // One exit has to undo both calls of about(): if the second opening had added another
        // hold, the start window would stay disabled here.
        way.leave(box);
        // Checked before the deletions are flushed, so the start window must come back at the
        // close itself. The repeat after flushDeletions() shows that destroying the window does
        // not disturb that state.
        EXPECT_EQ(openWindow(u"frmApropos"_s), nullptr);
        EXPECT_TRUE(start->isEnabled());
        flushDeletions();
        EXPECT_TRUE(start->isEnabled());
    }
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(AboutWindow, LeavesTheDocumentationUsable) {
    startProgram();
    QWidget* doc = documentation();
    QWidget* box = about();
    ASSERT_TRUE(doc && box);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(doc->isEnabled());  // the guide stays readable beside the About window
    // Both windows are open here, so Escape must leave just the About window and release the start
    // window without touching the guide.
    QTest::keyClick(child<QPushButton>(box, u"cmdOK"_s), Qt::Key_Escape);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(openWindow(u"frmDoc"_s), doc);
}

}  // namespace
}  // namespace motavia::ui
