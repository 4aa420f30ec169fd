#include "results/ui/complete_results_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "catalogue/text_file.h"
#include "exercise/results_record.h"
#include "results/level_chooser.h"
#include "results/ui/level_chooser_window.h"
#include "session/ui/session.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::WorkingFolder;

const QString kWindow = u"frmResComp"_s;
const QColor kGreenText(0, 255, 0);
const QColor kRedText(255, 0, 0);

QColor ink(QLabel* label) { return label->palette().color(QPalette::WindowText); }
QColor back(QLabel* label) { return label->palette().color(QPalette::Window); }

// A series with seven right first answers and three wrong ones (the second,
// the fifth only by its case, the last one left empty).
std::array<exercise::CompleteEntry, exercise::kSeriesLength> series() {
    std::array<exercise::CompleteEntry, exercise::kSeriesLength> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        entries[i] = {"une élève " + n, "des élèves " + n, "des élèves " + n};
    }
    entries[1].firstAnswer = "des éleves 2";
    entries[4].firstAnswer = "Des élèves 5";
    entries[9].firstAnswer = "";
    return entries;
}

struct CompleteResultsWindowTest : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session = std::make_unique<Session>();
    // Stands for the start window: the window disables it while it is open.
    std::unique_ptr<QWidget> start = std::make_unique<QWidget>();

    void SetUp() override {
        start->setObjectName(Session::kStartWindow);
        session->windows().add(Session::kStartWindow, start.get());
        start->show();
        session->change([](session::SessionState& s) {
            s.classChosen("CM1 B");
            s.pupilChosen("Zoé Martin");
        });
    }
    void TearDown() override {
        if (QWidget* w = window()) delete w;
        session.reset();
        start.reset();
    }

    // The complete results of "Zoé Martin" for `code`, and the hand-over file.
    void record(const std::string& code) {
        ASSERT_EQ(exercise::recordSeries(*motavia::names::PupilName::of("Zoé Martin"), code, 70, 90, series(),
                                         {5, 6, 2007})
                      .outcome,
                  exercise::Recording::Outcome::Recorded);
        handOver(code);
    }
    void handOver(const std::string& code) {
        ASSERT_EQ(textfile::writeLines(textfile::pathOf("NIVEAU_RES_COMP.txt"), {code}),
                  textfile::Status::Ok);
    }
    QWidget* window() const { return openWindow(kWindow); }
    QLabel* cell(int i) const { return child<QLabel>(window(), u"lblRés(%1)"_s.arg(i)); }
    QString text(const QString& name) const { return child<QLabel>(window(), name)->text(); }
    void closeWith(const std::function<void(QWidget*)>& how) {
        how(window());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(CompleteResultsWindowTest, ShowsTheSeriesRightAnswersGreenWrongRed) {
    record("18J");
    openCompleteResults(*session);
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "Résultats complets d'un élève");
    EXPECT_EQ(str(text(u"lblTitre"_s)), " MOTAVIA ");
    EXPECT_EQ(str(text(u"lblNomElève"_s)), "Zoé Martin");
    EXPECT_EQ(str(text(u"lblClasse"_s)), "CM1 B");
    EXPECT_EQ(str(child(w, u"lblNomElève"_s)->toolTip()),
              "Pour faire appraître ton nom ici, utilise le menu Elèves.");
    EXPECT_EQ(str(child(w, u"lblClasse"_s)->toolTip()),
              "Pour faire apparaître ici le nom de ta classe, utilise le menu Elèves.");
    EXPECT_EQ(str(text(u"Label5"_s)), "Ecrire les GN avec adjectifs qualificatifs terminés au féminin");
    EXPECT_EQ(str(text(u"Label6"_s)), "N° du Niveau   Score/100   Date \u202F:");
    EXPECT_EQ(str(text(u"Label1"_s)), resultsline::format("18J", 70, {5, 6, 2007}));
    EXPECT_EQ(str(text(u"Label2"_s)), "GN départ");
    EXPECT_EQ(str(text(u"Label3"_s)), "Réponse de l'élève");
    EXPECT_EQ(str(text(u"Label4"_s)), "Bonne réponse");
    EXPECT_EQ(str(child<QPushButton>(w, u"cmdFermer"_s)->text()), "Fermer");

    const auto entries = series();
    for (int row = 0; row < 10; ++row) {
        const auto& e = entries[static_cast<std::size_t>(row)];
        EXPECT_EQ(str(cell(3 * row)->text()), e.phrase);
        EXPECT_EQ(str(cell(3 * row + 1)->text()), e.firstAnswer);
        EXPECT_EQ(str(cell(3 * row + 2)->text()), e.expected);
        const bool right = row != 1 && row != 4 && row != 9;
        EXPECT_EQ(ink(cell(3 * row + 1)), right ? kGreenText : kRedText) << "row " << row + 1;
        // Not by colour alone: a sign says it too, and its name for a screen reader.
        const auto* sign = child<QLabel>(w, u"lblSigne(%1)"_s.arg(row));
        EXPECT_EQ(sign->text(), right ? u"\u2713"_s : u"\u2717"_s) << "row " << row + 1;
        EXPECT_EQ(sign->accessibleName(), right ? u"juste"_s : u"faux"_s);
        EXPECT_EQ(back(cell(3 * row)), QColor(255, 255, 0));
        EXPECT_EQ(ink(cell(3 * row)), QColor(0, 0, 128));
        EXPECT_EQ(back(cell(3 * row + 1)), QColor(0, 0, 128));
        EXPECT_EQ(back(cell(3 * row + 2)).green(), 160);
        for (int c = 0; c < 3; ++c) {
            const QFont font = cell(3 * row + c)->font();
            EXPECT_EQ(font.family(), u"Times New Roman"_s);
            EXPECT_TRUE(font.bold());
            EXPECT_EQ(font.pointSizeF(), 14);
            // A long phrase wraps in its cell and can be read whole in its tool tip.
            EXPECT_TRUE(cell(3 * row + c)->wordWrap());
            EXPECT_EQ(cell(3 * row + c)->toolTip(), cell(3 * row + c)->text());
        }
    }
    EXPECT_EQ(w->findChild<QLabel*>(u"lblRés(30)"_s), nullptr);
    EXPECT_TRUE(folder.messages.empty());
}

// An answer the exercise counted in the other spelling of 1990 is shown as
// right while the option is checked; the file keeps what the pupil typed.
TEST_F(CompleteResultsWindowTest, AnAnswerInTheOtherSpellingIsRightWhileTheOptionIsChecked) {
    auto entries = series();
    entries[0] = {"un événement", "des évènements", "des événements"};
    ASSERT_EQ(exercise::recordSeries(*motavia::names::PupilName::of("Zoé Martin"), "3", 70, 90, entries,
                                     {5, 6, 2007})
                  .outcome,
              exercise::Recording::Outcome::Recorded);
    handOver("3");
    for (const bool accepted : {true, false}) {
        if (!accepted)
            session->changeMenus([](session::MenuState& m) {
                m.rightPassword(true, true);
                m.clickRectifiedSpelling();
            });
        openCompleteResults(*session);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(str(cell(1)->text()), "des évènements");
        EXPECT_EQ(ink(cell(1)), accepted ? kGreenText : kRedText) << accepted;
        EXPECT_EQ(child<QLabel>(window(), u"lblSigne(0)"_s)->accessibleName(), accepted ? u"juste"_s : u"faux"_s);
        closeWith([](QWidget* w) { w->close(); });
    }
}

TEST_F(CompleteResultsWindowTest, GroupNineteenInSmallerType) {
    const struct {
        const char* code;
        qreal points;
    } cases[] = {{"19C", 12}, {"39A", 12}, {"18J", 14}, {"20E", 14}, {"40E", 14}};
    for (const auto& c : cases) {
        record(c.code);
        openCompleteResults(*session);
        for (int i : {0, 1, 2, 28, 29})
            EXPECT_EQ(cell(i)->font().pointSizeF(), c.points) << c.code << " " << i;
        closeWith([](QWidget* w) { w->close(); });
    }
}

TEST_F(CompleteResultsWindowTest, ShortFileShowsTheRowsRead) {
    // The results line, the empty line, one whole item and a phrase.
    folder.write(u"Zoé Martin NIVEAU 3.txt"_s,
                 "   3         40         01/02/2007\r\n\r\nun \xE9l\xE8ve\r\n"
                 "des \xE9l\xE8ves\r\ndes \xE9l\xE8ves\r\n\r\nun cheval\r\n");
    handOver("3");
    openCompleteResults(*session);
    EXPECT_EQ(str(text(u"Label1"_s)), "   3         40         01/02/2007");
    EXPECT_EQ(str(cell(0)->text()), "un élève");
    EXPECT_EQ(ink(cell(1)), kGreenText);
    EXPECT_EQ(str(cell(3)->text()), "un cheval");
    for (int i = 4; i < 30; ++i) EXPECT_TRUE(cell(i)->text().isEmpty()) << i;
    EXPECT_NE(ink(cell(4)), kGreenText);  // nothing to call right
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(CompleteResultsWindowTest, NothingRecordedShowsAnEmptyTable) {
    const struct {
        const char* what;
        const char* code;  // nullptr: no hand-over file
        const char* pupil;
        const char* title;
    } cases[] = {
        {"no complete results", "40C", "Zoé Martin",
         "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (N à Q)"},
        {"no hand-over file", nullptr, "Zoé Martin", ""},
        {"no pupil", "11", "", "Ecrire les groupes nominaux au pluriel (toutes règles)"},
    };
    record("20C");  // another level's results are not shown
    for (const auto& c : cases) {
        QFile::remove(folder.file(u"NIVEAU_RES_COMP.txt"_s));
        if (c.code) handOver(c.code);
        session->change([&c](session::SessionState& s) { s.pupilChosen(c.pupil); });
        openCompleteResults(*session);
        EXPECT_EQ(str(text(u"Label5"_s)), c.title) << c.what;
        EXPECT_EQ(str(text(u"lblNomElève"_s)), c.pupil) << c.what;
        EXPECT_TRUE(text(u"Label1"_s).isEmpty()) << c.what;
        for (int i = 0; i < 30; ++i) EXPECT_TRUE(cell(i)->text().isEmpty()) << c.what << " " << i;
        closeWith([](QWidget* w) { w->close(); });
    }
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(CompleteResultsWindowTest, UnreadableFileIsSaid) {
    handOver("13");
    QDir(folder.path()).mkdir(u"Zoé Martin NIVEAU 13.txt"_s);
    openCompleteResults(*session);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages[0].title), "Erreur");
    EXPECT_TRUE(folder.messages[0].text.contains(u"Zoé Martin NIVEAU 13.txt"_s))
        << str(folder.messages[0].text);
    EXPECT_EQ(str(text(u"Label5"_s)), "Ecrire les noms des membres de la famille au masculin ou au féminin");
    EXPECT_TRUE(cell(0)->text().isEmpty());
}

TEST_F(CompleteResultsWindowTest, StartWindowDisabledWhileOpen) {
    record("18J");
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* w) { child<QPushButton>(w, u"cmdFermer"_s)->click(); },
        [](QWidget* w) { w->close(); },  // the close box
    };
    for (const auto& way : ways) {
        openCompleteResults(*session);
        ASSERT_NE(window(), nullptr);
        EXPECT_FALSE(start->isEnabled());
        closeWith(way);
        EXPECT_EQ(window(), nullptr);
        EXPECT_TRUE(start->isEnabled());
    }
}

TEST_F(CompleteResultsWindowTest, OpenWindowOnlyComesToTheFrontOnAnotherLevel) {
    record("18J");
    record("19C");
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    openLevelChooser(*session, session::ChooserUse::ReadComplete);
    QWidget* chooser = openWindow(u"ChoixNiveau"_s);
    ASSERT_NE(chooser, nullptr);
    const std::vector<std::string> codes = results::chooserCodes();
    const auto button = [&](const std::string& code) {
        const auto at = std::find(codes.begin(), codes.end(), code);
        return child<QPushButton>(chooser, u"cmd(%1)"_s.arg(at - codes.begin()));
    };

    button("18J")->click();
    QPointer<QWidget> shown = window();
    ASSERT_TRUE(shown);
    const QString title = text(u"Label5"_s);
    button("19C")->click();
    EXPECT_EQ(folder.read(u"NIVEAU_RES_COMP.txt"_s), "19C\r\n");
    EXPECT_EQ(window(), shown.data());
    EXPECT_EQ(text(u"Label5"_s), title);
    EXPECT_EQ(cell(0)->font().pointSizeF(), 14);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += w->objectName() == kWindow && w->isVisible();
    EXPECT_EQ(open, 1);

    // Closed, then clicked again: the other level.
    closeWith([](QWidget* w) { w->close(); });
    button("19C")->click();
    ASSERT_NE(window(), nullptr);
    EXPECT_NE(text(u"Label5"_s), title);
    EXPECT_EQ(cell(0)->font().pointSizeF(), 12);
    EXPECT_TRUE(folder.messages.empty());
}

}  // namespace
}  // namespace motavia::ui
