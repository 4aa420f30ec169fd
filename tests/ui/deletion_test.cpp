#include "results/ui/deletion.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

const QByteArray kMissing("<missing>");

// The thirteen entries both deletions close, whatever the answer.
const char* const kClosed[] = {
    "mnuImpRésultElèveChoisi", "mnuImpResComp",          "mnuLectRésultElèves", "mnuImpRésultatsElèves",
    "mnuSupRésultElevChoisi",  "mnuSuppRésultatsElèves", "mnuLectRésultElève",  "mnuEleveDefaut",
    "mnuEnleverEleveDefaut",   "mnuBoutonPoints",        "mnuBoutonPointsMots", "mnuSeuilEnreg",
    "mnuListesEtendues",
};

// A program started on a folder with two classes, the default pupil Bob of
// CM1, and teacher mode entered with the password.
struct Program {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;

    explicit Program(bool answer = true) {
        folder.answer = answer;
        folder.write(u"CLASSES.txt"_s, "CE2\r\nCM1\r\n");
        folder.write(u"ELEVESCM1.txt"_s, "Ana\r\nBob\r\nZo\xE9\r\n");
        folder.write(u"ELEVESCE2.txt"_s, "Dan\r\n");
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nBob\r\n");
        folder.write(u"Ana.txt"_s, "ana\r\n");
        folder.write(u"Ana NIVEAU 3.txt"_s, "a3\r\n");
        folder.write(u"Bob.txt"_s, "bob\r\n");
        folder.write(u"Bob NIVEAU 3.txt"_s, "b3\r\n");
        folder.write(u"Bob NIVEAU 12A.txt"_s, "b12A\r\n");
        folder.write(u"Bob NIVEAU 23.txt"_s, "b23\r\n");
        folder.write(u"Dan.txt"_s, "dan\r\n");
    }
    void startAsTeacher() {
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
        session->change([](session::SessionState& s) { s.rightPassword(); });
        ASSERT_TRUE(folder.messages.empty());
    }
    // Changes the chosen class and pupil as the dialogs do.
    void choose(const std::string& className, const std::string& pupil) {
        session->change([&](session::SessionState& s) {
            s.classChosen(className);
            s.pupilChosen(pupil);
            s.rightPassword();
        });
    }

    QString label(const QString& name) const { return child<QLabel>(start.get(), name)->text(); }
    bool enabled(const char* widget) const {
        return child<QWidget>(start.get(), QString::fromUtf8(widget))->isEnabled();
    }
    bool levelButtonsEnabled() const {
        bool any = false;
        for (int i = 1; i <= 10; ++i) any = any || enabled(("cmd" + std::to_string(i)).c_str());
        return any;
    }
    bool actionEnabled(const char* name) const {
        QAction* a = start->action(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }
    void expectTeacherModeClosed() const {
        for (const char* name : kClosed) EXPECT_FALSE(actionEnabled(name)) << name;
        EXPECT_TRUE(actionEnabled("mnuChanger"));  // keeps its state
    }
    void expectOneMessage(messages::Kind kind, const QString& title, const QString& text) const {
        ASSERT_EQ(folder.messages.size(), 1U);
        EXPECT_EQ(folder.messages[0].kind, kind);
        EXPECT_EQ(str(folder.messages[0].title), str(title));
        EXPECT_EQ(str(folder.messages[0].text), str(text));
    }
};

TEST(ResultsDeletionMenus, ChosenPupilOkAndCancel) {
    const struct {
        const char* what;
        bool answer;
        const char* className;
        const char* pupil;
        QByteArray registerAfter;
        QByteArray classesAfter;
        const char* classAfter;
        const char* pupilAfter;
    } cases[] = {
        {"a pupil of a class of three, OK", true, "CM1", "Bob", "Ana\r\nZo\xE9\r\n", "CE2\r\nCM1\r\n", "CM1",
         ""},
        {"the same, Cancel", false, "CM1", "Bob", "Ana\r\nBob\r\nZo\xE9\r\n", "CE2\r\nCM1\r\n", "CM1", "Bob"},
        {"the only pupil of a class, OK", true, "CE2", "Dan", kMissing, "CM1\r\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program p(c.answer);
        auto& folder = p.folder;
        p.startAsTeacher();
        p.choose(c.className, c.pupil);
        ASSERT_TRUE(p.levelButtonsEnabled());

        deleteChosenPupilResults(*p.session);

        p.expectOneMessage(messages::Kind::Confirmation, u"Confirmation"_s,
                           u"Voulez-vous réellement effacer les résultats de "_s %
                               QString::fromUtf8(c.pupil) % u"\u202F?"_s);
        const QString registerFile = u"ELEVES"_s % QString::fromUtf8(c.className) % u".txt"_s;
        EXPECT_EQ(folder.read(registerFile), c.registerAfter);
        EXPECT_EQ(folder.read(u"CLASSES.txt"_s), c.classesAfter);
        const QString resultsFile = QString::fromUtf8(c.pupil) % u".txt"_s;
        EXPECT_EQ(folder.read(resultsFile) == kMissing, c.answer);
        if (std::string(c.pupil) == "Bob") {
            for (const QString& name :
                 {u"Bob NIVEAU 3.txt"_s, u"Bob NIVEAU 12A.txt"_s, u"Bob NIVEAU 23.txt"_s})
                EXPECT_EQ(folder.read(name) == kMissing, c.answer) << str(name);
        }
        EXPECT_EQ(folder.read(u"Ana NIVEAU 3.txt"_s), "a3\r\n");
        EXPECT_EQ(folder.read(u"DEFAUT.txt"_s), "CM1\r\nBob\r\n");

        EXPECT_EQ(str(p.label(u"lblClasse"_s)), c.classAfter);
        EXPECT_EQ(str(p.label(u"lblNomElève"_s)), c.pupilAfter);
        EXPECT_EQ(p.levelButtonsEnabled(), !c.answer);
        EXPECT_EQ(child(p.start.get(), u"RTBCONS"_s)->isVisible(), c.answer);
        EXPECT_TRUE(child(p.start.get(), u"cmdSuite"_s)->isEnabled());
        p.expectTeacherModeClosed();
    }
}

// A folder written before names were checked across classes may hold two
// pupils of one name in two classes, who share one results file: both
// confirmations say so before anything is deleted.
TEST(ResultsDeletionMenus, ConfirmationsSayWhenAnotherClassSharesTheFiles) {
    const struct {
        const char* what;
        bool wholeClass;
        const char* question;
    } cases[] = {
        {"the chosen pupil", false, "Voulez-vous réellement effacer les résultats de Bob\u202F?"},
        {"the class", true,
         "Voulez-vous réellement effacer les résultats de tous les élèves de cette classe\u202F?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program p(false);
        p.folder.write(u"ELEVESCE2.txt"_s, "Bob\r\nDan\r\n");
        p.startAsTeacher();
        p.choose("CM1", "Bob");
        if (c.wholeClass)
            deleteClassResults(*p.session);
        else
            deleteChosenPupilResults(*p.session);
        p.expectOneMessage(messages::Kind::Confirmation, u"Confirmation"_s,
                           QString::fromUtf8(c.question) %
                               u"\n\nAttention\u202F: un élève d'une autre classe porte le même nom, et les "
                               u"résultats sont enregistrés sous le nom de l'élève seul\u202F: "
                               u"«\u202FBob\u202F» (CE2). Leurs "
                               u"résultats sont dans les mêmes fichiers et seront effacés aussi."_s);
        EXPECT_EQ(p.folder.read(u"Bob.txt"_s), "bob\r\n");
    }
}

TEST(ResultsDeletionMenus, ClassOkAndCancel) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "OK" : "Cancel");
        Program p(answer);
        auto& folder = p.folder;
        p.startAsTeacher();

        deleteClassResults(*p.session);

        p.expectOneMessage(
            messages::Kind::Confirmation, u"Confirmation"_s,
            u"Voulez-vous réellement effacer les résultats de tous les élèves de cette classe\u202F?"_s);
        for (const QString& name : {u"Ana.txt"_s, u"Ana NIVEAU 3.txt"_s, u"Bob.txt"_s, u"Bob NIVEAU 3.txt"_s,
                                    u"Bob NIVEAU 12A.txt"_s, u"Bob NIVEAU 23.txt"_s, u"ELEVESCM1.txt"_s})
            EXPECT_EQ(folder.read(name) == kMissing, answer) << str(name);
        EXPECT_EQ(folder.read(u"CLASSES.txt"_s), answer ? "CE2\r\n" : "CE2\r\nCM1\r\n");
        EXPECT_EQ(folder.read(u"Dan.txt"_s), "dan\r\n");
        EXPECT_EQ(folder.read(u"ELEVESCE2.txt"_s), "Dan\r\n");
        EXPECT_EQ(folder.read(u"DEFAUT.txt"_s), "CM1\r\nBob\r\n");

        EXPECT_EQ(str(p.label(u"lblClasse"_s)), answer ? "" : "CM1");
        EXPECT_EQ(str(p.label(u"lblNomElève"_s)), answer ? "" : "Bob");
        EXPECT_EQ(p.levelButtonsEnabled(), !answer);
        EXPECT_EQ(child(p.start.get(), u"cmdSuite"_s)->isEnabled(), !answer);
        EXPECT_FALSE(child(p.start.get(), u"RTBCONS"_s)->isVisible());
        p.expectTeacherModeClosed();
    }
}

// The class deletion of a class without a pupil register forgets the pupil
// and nothing else.
TEST(ResultsDeletionMenus, ClassWithoutPupilRegister) {
    Program p;
    p.startAsTeacher();
    p.choose("CM2", "Bob");
    deleteClassResults(*p.session);
    ASSERT_EQ(p.folder.messages.size(), 1U);  // the question only
    EXPECT_EQ(str(p.label(u"lblClasse"_s)), "CM2");
    EXPECT_TRUE(p.label(u"lblNomElève"_s).isEmpty());
    EXPECT_EQ(p.folder.read(u"Bob.txt"_s), "bob\r\n");
    EXPECT_EQ(p.folder.read(u"CLASSES.txt"_s), "CE2\r\nCM1\r\n");
    p.expectTeacherModeClosed();
}

// Nothing chosen, or a chosen name that cannot name a file: an "Erreur" box,
// no question, nothing deleted, and teacher mode closed all the same.
TEST(ResultsDeletionMenus, RefusedBeforeTheQuestion) {
    const struct {
        const char* what;
        bool classDeletion;
        const char* className;
        const char* pupil;
        const char* text;  // the whole text, or its start for a refused name
    } cases[] = {
        {"no pupil", false, "CM1", "", "Vous n'avez pas choisi l'élève\u202F!"},
        {"no class", true, "", "", "Vous n'avez pas choisi la classe\u202F!"},
        {"a pupil named after a program file", false, "CM1", "CLASSES", "L'élève «\u202FCLASSES\u202F»"},
        {"a class that climbs out of the folder", true, "../CM1", "", "La classe «\u202F../CM1\u202F»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        auto& folder = p.folder;
        folder.write(u".txt"_s, "x\r\n");
        folder.write(u" NIVEAU 1.txt"_s, "x\r\n");
        p.startAsTeacher();
        p.session->change([&](session::SessionState& s) {
            s.classChosen(c.className);
            s.pupilChosen(c.pupil);
        });
        if (c.classDeletion)
            deleteClassResults(*p.session);
        else
            deleteChosenPupilResults(*p.session);
        ASSERT_EQ(folder.messages.size(), 1U);
        EXPECT_EQ(folder.messages[0].kind, messages::Kind::Error);
        EXPECT_EQ(str(folder.messages[0].title), "Erreur");
        EXPECT_TRUE(str(folder.messages[0].text).starts_with(c.text)) << str(folder.messages[0].text);
        for (const QString& name : {u".txt"_s, u" NIVEAU 1.txt"_s, u"CLASSES.txt"_s, u"ELEVESCM1.txt"_s,
                                    u"Bob.txt"_s, u"Ana.txt"_s})
            EXPECT_NE(folder.read(name), kMissing) << str(name);
        EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CE2\r\nCM1\r\n");
        EXPECT_EQ(str(p.label(u"lblClasse"_s)), c.className);  // nothing is forgotten
        p.expectTeacherModeClosed();
    }
}

// After the question, what could not be done is reported in one "Erreur" box
// that names it; the rest is done.
TEST(ResultsDeletionMenus, ProblemsAreReportedAfterTheDeletion) {
    Program p;
    auto& folder = p.folder;
    // A name of the register that climbs out of the working folder.
    const QString outside = QDir(folder.path()).dirName() + u"-secret"_s;
    const QString outsideFile = folder.path() + u"/../"_s + outside + u".txt"_s;
    {
        QFile f(outsideFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("secret\r\n");
    }
    folder.write(u"ELEVESCM1.txt"_s, "Ana\r\n../" + outside.toUtf8() + "\r\nBob\r\n");
    p.startAsTeacher();
    deleteClassResults(*p.session);
    ASSERT_EQ(folder.messages.size(), 2U);
    EXPECT_EQ(folder.messages[1].kind, messages::Kind::Error);
    EXPECT_TRUE(folder.messages[1].text.contains(u"«\u202F../"_s + outside + u"\u202F»"_s))
        << str(folder.messages[1].text);
    QFile f(outsideFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "secret\r\n");
    f.remove();
    EXPECT_EQ(folder.read(u"Ana.txt"_s), kMissing);  // the others' results are gone
    EXPECT_EQ(folder.read(u"Bob.txt"_s), kMissing);
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CE2\r\n");
    EXPECT_TRUE(p.label(u"lblClasse"_s).isEmpty());

    // A folder where a complete-results file should be cannot be deleted: the
    // pupil stays in the register, so that the deletion can be run again.
    folder.messages.clear();
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Dan NIVEAU 12A.txt/inside"_s));
    p.choose("CE2", "Dan");
    deleteChosenPupilResults(*p.session);
    ASSERT_EQ(folder.messages.size(), 2U);
    EXPECT_EQ(folder.messages[1].kind, messages::Kind::Error);
    EXPECT_TRUE(folder.messages[1].text.contains(u"Dan NIVEAU 12A.txt"_s)) << str(folder.messages[1].text);
    EXPECT_EQ(folder.read(u"Dan.txt"_s), kMissing);
    EXPECT_EQ(folder.read(u"ELEVESCE2.txt"_s), "Dan\r\n");
    EXPECT_TRUE(p.label(u"lblNomElève"_s).isEmpty());
    EXPECT_EQ(str(p.label(u"lblClasse"_s)), "CE2");  // the class kept its register
}

}  // namespace
}  // namespace motavia::ui
