// Every window of the program on the screen it opens on: its frame inside the
// screen's free area, title bar included, and every control it shows inside
// the window. CTest runs this file's tests once for each pixel density and
// scale factor of a 1366 x 768 laptop screen (see tests/CMakeLists.txt), and
// once more on the large screen of the other widget tests.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "editor/editor_model.h"
#include "exercise/results_record.h"
#include "exercise/ui/exercise_window.h"
#include "exercise/ui/feedback_windows.h"
#include "lessons/lesson_pages.h"
#include "lessons/ui/doc_windows.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/rtf_view.h"
#include "platform/ui/screen_fit.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/password_dialogs.h"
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

using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;
using ui::Session;

std::string placeText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The visible controls of `widget` that stand outside `window`, as
// "objectName at x,y wxh" lines. What a scroll area holds may go beyond it
// and scroll; the scroll area itself must fit.
void controlsOutside(const QWidget* window, const QWidget* widget, std::vector<std::string>& found) {
    for (const QObject* object : widget->children()) {
        const auto* control = qobject_cast<const QWidget*>(object);
        if (!control || control->isWindow() || !control->isVisibleTo(window)) continue;
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        // A control of no size shows nothing (the exercise window's announcer
        // is heard by a screen reader, never seen).
        if (!place.isEmpty() && !window->rect().contains(place))
            found.push_back(str(control->objectName()) + " (" + control->metaObject()->className() + ") at " +
                            placeText(place));
        if (!qobject_cast<const QAbstractScrollArea*>(control)) controlsOutside(window, control, found);
    }
}

// The title panes of `window` whose text does not show whole (they scroll).
std::vector<std::string> scrollingPanes(const QWidget* window) {
    std::vector<std::string> found;
    for (const ui::RtfView* pane : window->findChildren<ui::RtfView*>())
        if (pane->isVisibleTo(window) && pane->verticalScrollBar()->maximum() > 0)
            found.push_back(str(pane->objectName()) + " by " + std::to_string(pane->verticalScrollBar()->maximum()));
    return found;
}

// Seven right answers and three wrong ones, for the complete results.
std::array<exercise::CompleteEntry, exercise::kSeriesLength> fitSeries() {
    std::array<exercise::CompleteEntry, exercise::kSeriesLength> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        entries[i] = {"un chat " + n, "des chats " + n, i < 7 ? "des chats " + n : "des chat " + n};
    }
    return entries;
}

struct ScreenFit : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<ui::StartWindow> start;

    void SetUp() override {
        folder.copyContent();
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
        folder.write(u"CLASSES.txt"_s, "CM1\r\n");
        folder.write(u"ELEVESCM1.txt"_s, "Zo\xE9\r\nNo\xE9\r\n");
        folder.write(u"NIVEAU.txt"_s, "3\r\n");
        ASSERT_EQ(exercise::recordSeries(*names::PupilName::of("Zoé"), "3", 70, 90, fitSeries(), {5, 6, 2007})
                      .outcome,
                  exercise::Recording::Outcome::Recorded);
        ASSERT_EQ(textfile::writeLines(textfile::pathOf("NIVEAU_RES_COMP.txt"), {"3"}), textfile::Status::Ok);
        session = std::make_unique<Session>();
        start = std::make_unique<ui::StartWindow>(wired(*session));
        start->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        start.reset();
        session.reset();
    }

    // The window's frame inside the free area of its screen; its controls
    // inside it; its text no smaller on the screen than at 96 dpi.
    static void check(const QWidget* window, const std::string& what) {
        ASSERT_NE(window, nullptr) << what << " did not open";
        const QScreen* screen = window->screen();
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << what << ": frame " << placeText(window->frameGeometry()) << " beyond " << placeText(area);
        std::vector<std::string> outside;
        controlsOutside(window, window, outside);
        for (const std::string& control : outside)
            ADD_FAILURE() << what << " (" << placeText(window->rect()) << "): " << control << " is cut off";
        // Shrunk to fit, a window keeps at least the physical size of its
        // text at 96 dpi on this screen.
        const qreal scale = ui::contentScale(window);
        EXPECT_GE(scale * screen->devicePixelRatio(), 0.999) << what << ": content scale " << scale;
        // On a screen that holds it, a window stays as it was designed.
        if (screen->devicePixelRatio() == 1.0 && area.width() >= 1920 && area.height() >= 1080) {
            EXPECT_EQ(scale, 1.0) << what;
        }
        ::testing::Test::RecordProperty(what, std::to_string(std::lround(scale * 1000)));
    }
};

struct Opening {
    std::string what;
    QString window;
    std::function<void(Session&)> open;
    // The level buttons' title panes show their two lines whole, whatever the
    // scale.
    bool titlePanes = false;
};

std::vector<Opening> everyWindow() {
    std::vector<Opening> windows = {
        {"second page", u"frmSuite"_s, [](Session& s) { ui::showSecondPage(s); }, true},
        {"exercise 3", u"frmNiveau3"_s, [](Session& s) { ui::openExerciseWindow(s, u"3"_s); }},
        {"sentence exercise 19E", u"frmNiveau19E"_s, [](Session& s) { ui::openExerciseWindow(s, u"19E"_s); }},
        {"pupil dialog", u"frmEntréeChoixElève"_s, [](Session& s) { ui::openPupilDialog(s, nullptr); }},
        {"class dialog", u"frmEntréeChoixClasse"_s, [](Session& s) { ui::openClassDialog(s); }},
        {"password", u"frmMotDePasse"_s, [](Session& s) { ui::openPasswordDialog(s); }},
        {"password change", u"frmChangerMotDePasse"_s, [](Session& s) { ui::openPasswordChangeDialog(s); }},
        {"pupil's results", u"frmLecRésElCh"_s, [](Session& s) { ui::openPupilResultsReader(s); }},
        {"class's results", u"frmLectRésultElèves"_s, [](Session& s) { ui::openClassResultsReader(s); }},
        {"level chooser", u"ChoixNiveau"_s,
         [](Session& s) { ui::openLevelChooser(s, session::ChooserUse::ReadComplete); }},
        {"complete results", u"frmResComp"_s, [](Session& s) { ui::openCompleteResults(s); }},
        {"class table", u"frmTableauClasse"_s, [](Session& s) { ui::openClassTable(s); }},
        {"progress chart", u"frmGraphique"_s, [](Session& s) { ui::openProgressChart(s, u"Zoé"_s); }},
        {"documentation", u"frmDoc"_s, [](Session& s) { ui::openDocumentation(s); }},
        {"about", u"frmApropos"_s, [](Session& s) { ui::openAbout(s); }},
        {"Bravo", u"frmBravo"_s, [](Session& s) { ui::showBravo(s.windows(), false); }},
        {"end of series", u"frmFin"_s, [](Session& s) { ui::showEnd(s.windows(), false); }},
    };
    for (const catalogue::Group& group : catalogue::groups())
        if (!group.letters.empty())
            windows.push_back({"level page " + std::to_string(group.number),
                               u"frmNiveau%1"_s.arg(group.number),
                               [number = group.number](Session& s) { ui::showLevelPage(s, number); }, true});
    // The three editors: ten items a page, five, and the sentence levels' shape.
    for (const char* code : {"3", "18C", "19E"}) {
        const QString name = ui::qs(editor::editorWindowOf(code)->name);
        windows.push_back({std::string("editor ") + code, name, [code](Session& s) {
                               QFile file(u"NIVEAU.txt"_s);
                               if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(code) + "\r\n");
                               file.close();
                               s.requestWordListEditor(QString::fromLatin1(code));
                           }});
    }
    // Every lesson page, and the rules window.
    std::vector<std::string> pages{"frmRègles"};
    for (const lessons::Page& page : lessons::pages()) pages.push_back(page.name);
    for (const std::string& page : pages)
        windows.push_back({page, ui::qs(page), [name = ui::qs(page)](Session& s) { ui::showLessonPage(s, name); }});
    return windows;
}

TEST_F(ScreenFit, EveryWindowFitsTheScreenWithNothingCutOff) {
    check(start.get(), "start window");
    for (const std::string& pane : scrollingPanes(start.get())) ADD_FAILURE() << "start window: " << pane;
    for (const Opening& opening : everyWindow()) {
        opening.open(*session);
        QApplication::processEvents();
        QWidget* window = openWindow(opening.window);
        check(window, opening.what);
        if (window && opening.titlePanes)
            for (const std::string& pane : scrollingPanes(window)) ADD_FAILURE() << opening.what << ": " << pane;
        if (window) window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The sentence levels' wrong-word panel places its words when they are
// shown, after the window was fitted: long words stay whole and inside the
// panel, clear of "Règles".
TEST_F(ScreenFit, WrongWordsShownAfterTheFitStayWholeInThePanel) {
    std::vector<std::string> lines{"Récris la phrase."};
    for (int n = 1; n <= 50; ++n)
        lines.insert(lines.end(), {"", "masc sing", "fém plur", "Le chat est noir.", "Les ..... sont ..... .",
                                   "Les chattes sont noires."});
    folder.write(u"Fichier19E.txt"_s, testing::crlf(lines));
    ui::openExerciseWindow(*session, u"19E"_s);
    QWidget* window = openWindow(u"frmNiveau19E"_s);
    ASSERT_NE(window, nullptr);
    auto* dots = window->findChild<QPushButton*>(u"cmdEffacer"_s);
    ASSERT_NE(dots, nullptr);
    if (dots->isVisible()) dots->click();
    window->findChild<QLineEdit*>(u"txtMotFin"_s)
        ->setText(u"Extraordinairementlongues anticonstitutionnellement sont extraordinairement noires."_s);
    window->findChild<QPushButton*>(u"cmdValider"_s)->click();
    auto* heading = window->findChild<QWidget*>(u"lblMotsFaux"_s);
    ASSERT_NE(heading, nullptr);
    ASSERT_TRUE(heading->isVisibleTo(window));
    check(window, "sentence exercise with its wrong words");
    const QWidget* rules = window->findChild<QWidget*>(u"cmdR"_s);
    for (int i : {0, 1, 3, 4}) {
        auto* word = window->findChild<QLabel*>(u"lblMotF(%1)"_s.arg(i));
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(word->isVisibleTo(window)) << i;
        EXPECT_GE(word->contentsRect().width(), QFontMetrics(word->font()).horizontalAdvance(word->text()))
            << str(word->text());
        EXPECT_TRUE(word->parentWidget()->rect().contains(word->geometry())) << str(word->text());
    }
    EXPECT_LE(window->findChild<QLabel*>(u"lblMotF(1)"_s)->geometry().right(), rules->geometry().left());
}

// A shrunk window keeps its proportions: its size, its controls' places and
// its fonts are those of its design times one factor.
TEST_F(ScreenFit, AShrunkWindowKeepsItsProportions) {
    ui::openExerciseWindow(*session, u"3"_s);
    QWidget* window = openWindow(u"frmNiveau3"_s);
    ASSERT_NE(window, nullptr);
    const qreal scale = ui::contentScale(window);
    const auto near = [scale](int shown, int design) { return std::abs(shown - design * scale) <= 1.0; };
    EXPECT_TRUE(near(window->width(), 900) && near(window->height(), 500)) << placeText(window->rect());
    const struct {
        const char* name;
        QRect design;
        qreal points;
    } controls[] = {
        {"lblTitre", {16, 8, 200, 40}, 24},
        {"lblNomElève", {290, 340, 250, 28}, 14},
        {"cmdFermer", {744, 444, 140, 44}, 14},
    };
    for (const auto& c : controls) {
        const auto* control = window->findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        const QRect r = control->geometry();
        EXPECT_TRUE(near(r.left(), c.design.left()) && near(r.top(), c.design.top()) &&
                    near(r.x() + r.width(), c.design.x() + c.design.width()) &&
                    near(r.y() + r.height(), c.design.y() + c.design.height()))
            << c.name << " at " << placeText(r) << ", scale " << scale;
        EXPECT_NEAR(control->font().pointSizeF(), c.points * scale, 0.01) << c.name;
    }
}

// The fit factor: the tighter side decides; a window that fits is left as it is.
TEST(ScreenFitFactor, TheTighterSideDecides) {
    const struct {
        QSize needed;
        QMargins frame;
        QSize room;
        double factor;
    } cases[] = {
        {{872, 632}, {4, 40, 4, 4}, {1366, 768}, 1.0},
        {{872, 632}, {4, 40, 4, 4}, {1093, 614}, 570.0 / 632},
        {{1000, 400}, {0, 0, 0, 0}, {800, 800}, 0.8},
        {{872, 632}, {4, 40, 4, 4}, {683, 384}, 340.0 / 632},
        {{0, 0}, {4, 40, 4, 4}, {683, 384}, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ui::fitFactor(c.needed, c.frame, c.room), c.factor, 1e-9)
            << c.needed.width() << "x" << c.needed.height() << " in " << c.room.width() << "x" << c.room.height();
}

}  // namespace
}  // namespace motavia
