// Printing: the printouts laid out on PDF pages (read back with pdftotext),
// the class printout's level box, the path taken when there is no printer,
// and the preview option.
#include "results/ui/printing.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "results/printouts.h"
#include "results/ui/level_chooser_window.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// The text of a PDF file, laid out as on the page; pages end with a form feed.
QString pdfText(const QString& file) {
    // The last argument "-" sends the text to standard output. waitForFinished() also returns
    // false when the program cannot be started, so a missing pdftotext is reported here, and the
    // caller goes on with an empty text.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << str(file);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Even n gives a level 3 line with score 80, odd n a level 12A line with score 100. The day is 1 +
// n % 9, always one digit after the written 0: n = 1 gives 12A, 100, 02/12/2026. An even count
// therefore holds as many lines of one level as of the other.
QByteArray resultsLines(int count) {
    QByteArray bytes;
    for (int n = 0; n < count; ++n)
        bytes += QByteArray(n % 2 ? "   12A" : "   3") + (n % 2 ? "        100" : "         80") +
                 "         0" + QByteArray::number(1 + n % 9) + "/12/2026\r\n";
    return bytes;
}

// The session and the start window are built in SetUp, not with the members, so that they find the
// files and the print hooks already in place.
struct Printing : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;
    QString pdf;       // where the no-printer path saves
    int previews = 0;  // previews shown

    void SetUp() override {
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
        folder.write(u"CLASSES.txt"_s, "CM1\r\n");
        // The byte E9 is é in the single-byte encoding of these files; the printouts must show it
        // as "Léo".
        folder.write(u"ELEVESCM1.txt"_s, "Ana\r\nL\xe9o\r\n");
        folder.write(u"Ana.txt"_s, resultsLines(4));
        pdf = folder.file(u"sortie.pdf"_s);
        // No printer on this computer: the PDF path, with the file named here.
        printHooks().defaultPrinter = [] { return QPrinterInfo(); };
        printHooks().pdfFileName = [this](const QString&) { return pdf; };
        // Counts the preview instead of running the dialog, which would wait for a user.
        printHooks().preview = [this](QPrintPreviewDialog&) { ++previews; };
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
        session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    }
    void TearDown() override {
        start.reset();
        session.reset();
        // The hooks are shared by the whole program and their lambdas capture this fixture, so
        // they must be reset before it is destroyed.
        printHooks() = {};
    }
    void trigger(const QString& entry) {
        auto* a = start->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr);
        // A disabled action ignores trigger(), and a test expecting no file would then pass
        // without having tried to print. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_TRUE(a->isEnabled()) << str(entry);
        a->trigger();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const auto& m : folder.messages) t.push_back(str(m.title));
        return t;
    }
};

TEST_F(Printing, PupilPrintoutOnPdfPagesKeepsItsColumns) {
    folder.write(u"Ana.txt"_s, resultsLines(200));
    const auto printout = results::pupilPrintout({}, "Ana");
    ASSERT_TRUE(printout.has_value());
    ASSERT_TRUE(writePdf(*printout, pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Motavia"_s));
    EXPECT_TRUE(text.contains(u"Résultats de Ana"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"Niveau +Score +Date"_s)));
    // 200 lines do not fit one page; nothing is lost on the way.
    EXPECT_GE(text.count(u'\f'), 2);
    // The optional form feed is needed because the first line of a new page follows it directly,
    // without a line break. The 200 lines alternate between the two levels, hence 100 of each.
    EXPECT_EQ(text.count(QRegularExpression(u"(?m)^\f? *3 +80 +0\\d/12/2026 *$"_s)), 100);
    EXPECT_EQ(text.count(QRegularExpression(u"(?m)^\f? *12A +100 +0\\d/12/2026 *$"_s)), 100);
    // The monospace lines keep their columns: on each page, every date of a
    // level 3 line starts at the same place.
    for (const QString& page : text.split(u'\f', Qt::SkipEmptyParts)) {
        // Only level 3 lines are compared with each other: "12A" is two characters longer than
        // "3", so the dates of those lines start two places further right.
        QList<qsizetype> dates;
        for (const QString& line : page.split(u'\n'))
            if (line.contains(QRegularExpression(u"^ *3 +80 "_s))) dates.append(line.indexOf(u"/12/2026"_s));
        for (qsizetype d : dates) EXPECT_EQ(d, dates.front());
    }
}

TEST_F(Printing, LongTitleLinesWrapInsteadOfRunningOffThePage) {
    results::Printout p;
    results::PrintStyle big;
    big.points = 16;
    p.lines.push_back({"40E   ", big, false});
    p.lines.push_back(
        {"GN départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet.",
         big, true});
    ASSERT_TRUE(writePdf(p, pdf));
    // simplified() turns line breaks and runs of spaces into single spaces, so the checks hold
    // wherever the title was wrapped.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(u"attribut du sujet."_s)) << str(text);
    EXPECT_TRUE(text.startsWith(u"40E GN départ effacé"_s)) << str(text);
}

TEST_F(Printing, NoPrinterOffersAPdfFile) {
    trigger(u"mnuImpRésultElèveChoisi"_s);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Motavia", "Motavia"}));
    EXPECT_EQ(str(folder.messages[0].text), "L'imprimante est-elle prête\u202F?");
    EXPECT_EQ(folder.messages[0].kind, messages::Kind::Notice);
    EXPECT_EQ(folder.messages[1].kind, messages::Kind::Question);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Résultats de Ana"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"12A +100 +02/12/2026"_s)));
    // The teacher's results entries stay closed after a printout.
    EXPECT_FALSE(start->findChild<QAction*>(u"mnuImpRésultElèveChoisi"_s)->isEnabled());
    EXPECT_FALSE(start->findChild<QAction*>(u"mnuEleveDefaut"_s)->isEnabled());
    EXPECT_TRUE(start->findChild<QAction*>(u"mnuChanger"_s)->isEnabled());
}

TEST_F(Printing, NoPrinterAndNoFileChosenWritesNothing) {
    folder.answer = false;  // no PDF, thank you
    trigger(u"mnuImpRésultElèveChoisi"_s);
    EXPECT_FALSE(QFile::exists(pdf));
    folder.answer = true;
    printHooks().pdfFileName = [](const QString&) { return QString(); };  // the file dialog cancelled
    // A printout leaves the teacher's results entries disabled; they are opened again because
    // trigger() requires an enabled entry.
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    trigger(u"mnuImpRésultElèveChoisi"_s);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(Printing, PupilWithoutResultsPrintsNothing) {
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nL\xe9o\r\n");
    // The window is wired to the old session, so it must go before that session is replaced. Both
    // are rebuilt to start from the new DEFAUT.txt, which names Léo, a pupil without a results
    // file.
    start.reset();
    session = std::make_unique<Session>();
    start = std::make_unique<StartWindow>(wired(*session));
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    trigger(u"mnuImpRésultElèveChoisi"_s);
    EXPECT_EQ(titles(), std::vector<std::string>{"Motavia"});  // only "L'imprimante est-elle prête ?"
    EXPECT_FALSE(QFile::exists(pdf));
}

// The level box comes back for an empty or non-numeric answer; "Annuler"
// stops the printout, which would otherwise ask for ever.
TEST_F(Printing, ClassPrintoutLevelBox) {
    // Answers are used up in order. The three typed ones each bring the box back and nullopt
    // stands for Cancel, which makes four boxes.
    folder.typed = {u""_s, u"A4"_s, u"0"_s, std::nullopt};
    trigger(u"mnuImpRésultatsElèves"_s);
    std::size_t boxes = 0;
    for (const auto& m : folder.messages)
        if (m.kind == messages::Kind::TextInput) {
            ++boxes;
            EXPECT_EQ(str(m.title), "Choix du niveau");
            EXPECT_EQ(str(m.text), "Tapez le niveau choisi (Ex\u202F: 4)");
        }
    EXPECT_EQ(boxes, 4u);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(folder.messages.back().kind, messages::Kind::TextInput);  // nothing after Cancel

    folder.messages.clear();
    // "12A" is accepted although "A4" was refused: an answer may end with a letter but must start
    // with a number.
    folder.typed = {u" "_s, u"12A"_s};
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    trigger(u"mnuImpRésultatsElèves"_s);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Ecrire les noms d'animaux domestiques au masculin ou au féminin"_s));
    EXPECT_TRUE(text.contains(u"Résultats de Ana"_s));
    EXPECT_TRUE(text.contains(u"Résultats de Léo"_s));
    // Ana's four lines are 3, 12A, 3, 12A, so the chosen level leaves two. Léo has no results but
    // still gets his heading.
    EXPECT_EQ(text.count(QRegularExpression(u"12A +100"_s)), 2);
    EXPECT_FALSE(text.contains(QRegularExpression(u"(?m)^ *3 +80"_s)));
}

// The suggested PDF file stays in the documents folder whatever was typed.
TEST_F(Printing, SuggestedPdfFileStaysInTheDocumentsFolder) {
    QString suggested;
    // Records the proposal, then answers like a cancelled dialog, so nothing is written to the
    // real documents folder.
    printHooks().pdfFileName = [&](const QString& s) {
        suggested = s;
        return QString();
    };
    folder.typed = {u"4/../../x"_s};
    trigger(u"mnuImpRésultatsElèves"_s);
    const QFileInfo file(suggested);
    // Each slash becomes a hyphen, turning "4/../../x" into "4-..-..-x"; without separators the
    // dots are part of a plain file name and cannot lead to another folder.
    EXPECT_EQ(file.fileName(), u"Résultats CM1 niveau 4-..-..-x.pdf"_s) << str(suggested);
    EXPECT_EQ(
        file.absolutePath(),
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());
}

TEST_F(Printing, ClassPrintoutWithoutClass) {
    folder.write(u"DEFAUT.txt"_s, "\r\n\r\n");
    start.reset();
    session = std::make_unique<Session>();
    start = std::make_unique<StartWindow>(wired(*session));
    session->changeMenus([](session::MenuState& m) { m.rightPassword(false, true); });
    // One valid level, so the box is passed at the first try and the missing class is what stops
    // the printout.
    folder.typed = {u"4"_s};
    trigger(u"mnuImpRésultatsElèves"_s);
    EXPECT_EQ(str(folder.messages.back().text), "Vous n'avez pas choisi le nom de la classe\u202F!");
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(Printing, CompleteResultsFromTheLevelChooser) {
    QByteArray complete = "   3         70         06/12/2026\r\n\r\n";
    // Ten blocks of three lines: the group given, what the pupil typed and the right answer. Only
    // block 4 holds a mistake: "le chat4", "les chat4", "les chats4". The text "les chat4"
    // searched for below can thus come only from the pupil's line.
    for (int n = 1; n <= 10; ++n) {
        const QByteArray k = QByteArray::number(n);
        complete += "le chat" + k + "\r\n" + (n == 4 ? "les chat" : "les chats") + k + "\r\nles chats" + k +
                    "\r\n\r\n";
    }
    folder.write(u"Ana NIVEAU 3.txt"_s, complete);
    openLevelChooser(*session, session::ChooserUse::PrintComplete);
    QWidget* chooser = openWindow(u"ChoixNiveau"_s);
    ASSERT_NE(chooser, nullptr);
    child<QPushButton>(chooser, u"cmd(2)"_s)->click();  // "3"
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    for (const char16_t* line : {u"GN départ", u"Frappe de l'élève", u"GN correct", u"les chat4",
                                 u"Ecrire les noms communs au pluriel ou au singulier (s)"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(line))) << str(QString::fromUtf16(line));
    EXPECT_FALSE(QFile::exists(folder.file(u"NIVEAU_RES_COMP.txt"_s)));  // printing writes no file
    EXPECT_TRUE(chooser->isVisible());
}

TEST_F(Printing, PreviewOptionShowsThePreviewInstead) {
    start->findChild<QAction*>(u"mnuApercu"_s)->trigger();
    EXPECT_TRUE(start->findChild<QAction*>(u"mnuApercu"_s)->isChecked());
    trigger(u"mnuImpRésultElèveChoisi"_s);
    EXPECT_EQ(previews, 1);
    // The preview needs no printer, so the notice about the printer is the only message even
    // though none is installed.
    EXPECT_EQ(titles(), std::vector<std::string>{"Motavia"});  // no question about a PDF file
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace motavia::ui
