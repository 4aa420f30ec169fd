/*
 * Exercises the word list editor inside a running program: a level is requested, its boxes are
 * read or filled page by page, and the list is saved or abandoned. The fixture keeps a session and
 * a start window over a working folder holding the shipped lists, and the level to edit travels
 * through NIVEAU.txt. Each test finds the editor by its object name and checks the file's
 * contents, the recorded messages and which buttons are available. While an editor is open the
 * start window is disabled, and leaving the editor must enable it again. Pending deletions are
 * carried out by hand before a test checks that a window is gone.
 */
#include "editor/ui/word_list_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#include "../core/full_disk.h"
#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "editor/editor_model.h"
#include "exercise/level_rules.h"
#include "exercise/ui/exercise_window.h"
#include "results/level_chooser.h"
#include "results/ui/level_chooser_window.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using editor::Field;
using motavia::testing::child;
using motavia::testing::crlf;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// Reads the list from the content directory fixed at build time, not from the working folder. A
// file that cannot be opened gives an empty array, which then fails the comparison with a saved
// list.
QByteArray shipped(const QString& name) {
    QFile f(QStringLiteral(MOTAVIA_CONTENT) + u"/"_s + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using motavia::testing::FullDisk;

// Types text as key presses (QTest's own typing takes ASCII only).
void typeText(QWidget* target, const QString& text) {
    // One press and release per UTF-16 unit, which is enough for accented letters. The events go
    // straight to the target, and the character travels as the event's text because no key code is
    // given.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// A playable item of level 19E, numbered.
editor::Item sentence(int n) {
    // The number makes every item different, so a sentence saved in the wrong place shows up. For
    // 1 the category is "masc sing" and the phrase "Le chat 1 est noir."; for 2 the category
    // becomes "fém sing".
    const std::string k = std::to_string(n);
    return {n % 2 ? "masc sing" : "fém sing", "fém plur", "Le chat " + k + " est noir.",
            "Les ..... " + k + " sont ..... .", "Les chattes " + k + " sont noires."};
}

struct EditorWindowTest : ::testing::Test {
    WorkingFolder folder;
    // Created with the fixture, after the folder but before SetUp() has copied any content into
    // it.
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::unique_ptr<StartWindow> start;

    void SetUp() override {
        folder.copyContent();
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
        // Opens teacher mode, so that finding Entry::Changer disabled once the editor is open
        // means that something closed it.
        session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    }
    // The window is wired to the session, so it has to go first.
    void TearDown() override {
        start.reset();
        session.reset();
    }

    // The editor of a level, as the chooser asks for it.
    QWidget* request(const QString& code) {
        // Writes the level to NIVEAU.txt as the chooser does, because the editor checks that file
        // and not just the code passed to it. The result is null when no window opened. The code
        // must be one that has an editor window, since the lookup is dereferenced unchecked.
        folder.write(u"NIVEAU.txt"_s, code.toUtf8() + "\r\n");
        session->requestWordListEditor(code);
        return openWindow(qs(editor::editorWindowOf(code.toStdString())->name));
    }
    static QLineEdit* box(QWidget* w, Field field, int row) {
        // Boxes are named after their field and their row on the page, counted from 0: the fifth
        // row of Genre is "Genre(4)". The row is not the question number.
        return child<QLineEdit>(w, u"%1(%2)"_s.arg(qs(editor::boxName(field))).arg(row));
    }
    static QPushButton* button(QWidget* w, const QString& name) { return child<QPushButton>(w, name); }
    static QString instruction(QWidget* w) {
        return child<QPlainTextEdit>(w, u"txtConsigne"_s)->toPlainText();
    }
    static QString levelLabel(QWidget* w) { return child<QLabel>(w, u"lblNiveau"_s)->text(); }
    // Gives an empty text when there is no message, so it can be printed by checks that expect
    // none.
    std::string lastMessage() const {
        return folder.messages.empty() ? "" : str(folder.messages.back().text);
    }
    // deleteLater() waits for an event loop that the tests do not run. Sending the pending
    // DeferredDelete events, for every object, destroys the closed windows now.
    void closeDeleted() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The chooser's edit use on 38C opens the editor of 18C: five items a page,
// shown from the file; saving an unchanged shipped list leaves it byte for
// byte; "&Quitter" gives the start window back.
TEST_F(EditorWindowTest, OpensFromTheChooserShowsTheFileAndSavesItUnchanged) {
    openLevelChooser(*session, session::ChooserUse::Edit);
    const std::vector<std::string> codes = results::chooserCodes();
    // The chooser numbers its buttons in the order of chooserCodes(), so the position of 38C in
    // that list is also its button number.
    const auto at = std::find(codes.begin(), codes.end(), "38C") - codes.begin();
    child<QPushButton>(openWindow(u"ChoixNiveau"_s), u"cmd(%1)"_s.arg(at))->click();
    // Levels 18C and 38C share one word list, so the chooser stores the code that owns the file.
    EXPECT_EQ(folder.read(u"NIVEAU.txt"_s), "18C\r\n");

    QWidget* w = openWindow(u"frmChange20"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "Visualiser les mots du niveau 18C ou 38C     " +
                                         *catalogue::title("18C", catalogue::TitleUse::WordListEditor));
    EXPECT_EQ(w->size(), QSize(675, 562));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(session->menus().enabled(session::Entry::Changer));  // teacher mode has ended
    EXPECT_EQ(str(child<QLabel>(w, u"lblTitre"_s)->text()), "MOTAVIA");
    EXPECT_EQ(str(child<QLabel>(w, u"Label1"_s)->text()), "Consigne de l'exercice");
    EXPECT_EQ(str(child<QPlainTextEdit>(w, u"txtConsigne"_s)->toolTip()),
              "Clique ici pour corriger ce texte.");

    const std::vector<std::string> lines = textfile::readLines(textfile::pathOf("Fichier18C.txt")).lines;
    EXPECT_EQ(str(instruction(w)), lines[0]);
    EXPECT_EQ(str(box(w, Field::Category, 0)->text()), lines[2]);
    EXPECT_EQ(str(box(w, Field::Phrase, 0)->text()), lines[3]);
    EXPECT_EQ(str(box(w, Field::Template, 4)->text()), lines[1 + 4 * 5 + 3]);
    EXPECT_EQ(str(box(w, Field::Expected, 4)->text()), lines[1 + 4 * 5 + 4]);
    EXPECT_EQ(str(box(w, Field::Expected, 4)->toolTip()), "Clique ici pour corriger ce texte.");
    // Rows run from 0 to 4, so Genre(5) would be a sixth one. Nombre is not a field of this window
    // at all.
    EXPECT_EQ(w->findChild<QLineEdit*>(u"Genre(5)"_s), nullptr);
    EXPECT_EQ(w->findChild<QLineEdit*>(u"Nombre(0)"_s), nullptr);

    EXPECT_EQ(str(levelLabel(w)), "Niveau 18C 1");
    // Before the last page one can only go on or cancel. Saving and quitting appear on the last
    // page, and quitting stays disabled until a save has succeeded.
    EXPECT_TRUE(button(w, u"cmdSuivants"_s)->isVisible());
    EXPECT_FALSE(button(w, u"cmdEnregistrer"_s)->isVisible());
    EXPECT_FALSE(button(w, u"cmdQuitter"_s)->isVisible());
    EXPECT_TRUE(button(w, u"cmdAnnuler"_s)->isVisible());
    for (int page = 2; page <= 10; ++page) {
        button(w, u"cmdSuivants"_s)->click();
        EXPECT_EQ(str(levelLabel(w)), "Niveau 18C " + std::to_string(page));
    }
    EXPECT_EQ(str(box(w, Field::Expected, 4)->text()), lines[1 + 49 * 5 + 4]);
    EXPECT_FALSE(button(w, u"cmdSuivants"_s)->isVisible());
    EXPECT_TRUE(button(w, u"cmdEnregistrer"_s)->isVisible());
    EXPECT_TRUE(button(w, u"cmdEnregistrer"_s)->isEnabled());
    EXPECT_TRUE(button(w, u"cmdQuitter"_s)->isVisible());
    EXPECT_FALSE(button(w, u"cmdQuitter"_s)->isEnabled());

    // A second click on the chooser only brings the open editor to the front.
    child<QPushButton>(openWindow(u"ChoixNiveau"_s), u"cmd(%1)"_s.arg(at))->click();
    EXPECT_EQ(openWindow(u"frmChange20"_s), w);
    // Still on page 10: the open editor was kept, not built again from the file, which would have
    // lost the changes made so far.
    EXPECT_EQ(str(levelLabel(w)), "Niveau 18C 10");

    QTest::keyClick(w, Qt::Key_Return);  // Enter presses "&Enregistrer"
    EXPECT_TRUE(folder.messages.empty()) << lastMessage();
    EXPECT_EQ(folder.read(u"Fichier18C.txt"_s), shipped(u"Fichier18C.txt"_s));
    EXPECT_FALSE(button(w, u"cmdEnregistrer"_s)->isEnabled());
    EXPECT_TRUE(button(w, u"cmdQuitter"_s)->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    button(w, u"cmdQuitter"_s)->click();
    closeDeleted();
    EXPECT_EQ(openWindow(u"frmChange20"_s), nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(folder.messages.empty()) << lastMessage();
}

// 19E from nothing: every box filled page by page, the instruction typed once
// on the first page; the file is written whole, and the level plays it.
TEST_F(EditorWindowTest, FillsAMissingSentenceListThatThenPlays) {
    // Unlike a list that is there but unreadable, a missing one opens the editor with empty boxes.
    QFile::remove(folder.file(u"Fichier19E.txt"_s));
    QWidget* w = request(u"19E"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), u"frmChange21"_s);
    EXPECT_EQ(str(box(w, Field::TargetLabel, 4)->toolTip()), "");
    auto* consigne = child<QPlainTextEdit>(w, u"txtConsigne"_s);
    EXPECT_TRUE(consigne->toPlainText().isEmpty());
    consigne->setFocus();
    typeText(consigne, u"Écris la phrase"_s);
    // The instruction is a single line of the file. A line break inside it would push every item
    // after it down by one line.
    QTest::keyClick(consigne, Qt::Key_Return);  // no line break in the instruction
    QApplication::clipboard()->setText(u"\nau pluriel."_s);
    consigne->paste();  // a pasted line break becomes a blank
    EXPECT_EQ(consigne->toPlainText(), u"Écris la phrase au pluriel."_s);

    for (int page = 0; page < 10; ++page) {
        for (int r = 0; r < 5; ++r) {
            // Pages and rows count from 0 here and sentences from 1: page 9, row 4 gives 9 * 5 + 4
            // + 1 = 50.
            const editor::Item item = sentence(page * 5 + r + 1);
            for (const Field field : editor::fieldsOf(catalogue::RecordShape::B)) {
                QLineEdit* b = box(w, field, r);
                // On every page after the first this also shows that the texts of the page before
                // have not stayed in the boxes.
                EXPECT_TRUE(b->text().isEmpty());
                // The first row goes through key presses and the others through setText(), which
                // does not emit textEdited. The editor has to notice both kinds of change.
                if (r == 0) {
                    b->setFocus();
                    typeText(b, qs(editor::fieldOf(item, field)));
                } else {
                    b->setText(qs(editor::fieldOf(item, field)));
                }
            }
        }
        EXPECT_EQ(consigne->toPlainText(), u"Écris la phrase au pluriel."_s);  // kept across pages
        if (page < 9) button(w, u"cmdSuivants"_s)->click();
    }
    EXPECT_EQ(str(levelLabel(w)), "Niveau 19E 10");
    button(w, u"cmdEnregistrer"_s)->click();
    EXPECT_TRUE(folder.messages.empty()) << lastMessage();

    std::vector<std::string> lines{"Écris la phrase au pluriel."};
    // This level has a target label as well, so an item takes six lines, the first of them blank.
    // With the instruction that makes 1 + 50 * 6 = 301 lines.
    for (int n = 1; n <= 50; ++n) {
        const editor::Item item = sentence(n);
        lines.insert(lines.end(),
                     {"", item.category, item.targetLabel, item.phrase, item.answerTemplate, item.expected});
    }
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(folder.read(u"Fichier19E.txt"_s), crlf(lines));
    button(w, u"cmdQuitter"_s)->click();
    closeDeleted();

    // The level opens on the saved list and its first item is won.
    auto* exercise = openExerciseWindow(*session, u"19E"_s);
    ASSERT_NE(exercise, nullptr);
    // The item is taken from the running series, so the test does not depend on which of the fifty
    // sentences comes first.
    const exercise::Item& item = exercise->series().current();
    EXPECT_EQ(child<QLabel>(exercise, u"lblMotDép"_s)->text(), qs(item.phrase));
    child<QPushButton>(exercise, u"cmdEffacer"_s)->click();
    const auto plan =
        exercise::completion(exercise::findLevel("19E")->dots, item.answerTemplate, item.expected);
    ASSERT_TRUE(plan.has_value()) << item.answerTemplate;
    QLineEdit* answer = child<QLineEdit>(exercise, u"txtMotFin"_s);
    std::vector<int> gaps;
    QString left;
    // Joins the fixed pieces and notes where each gap lies in the joined text. Pieces "ab", "cd"
    // and "e" give gaps at 2 and 4: there is one piece more than there are gaps, so the last piece
    // is added separately.
    for (std::size_t i = 0; i + 1 < plan->pieces.size(); ++i) {
        left += qs(plan->pieces[i]);
        gaps.push_back(static_cast<int>(left.size()));
    }
    ASSERT_EQ(answer->text(), left + qs(plan->pieces.back()));
    // Fills the gaps from the last to the first, because an insertion shifts everything to its
    // right and would spoil the later positions. The test i-- > 0 compares before it decrements,
    // so the unsigned counter ends the loop without wrapping round.
    for (std::size_t i = gaps.size(); i-- > 0;) {
        answer->setCursorPosition(gaps[i]);
        answer->insert(qs(plan->fills[i]));
    }
    child<QPushButton>(exercise, u"cmdValider"_s)->click();
    EXPECT_EQ(str(child<QLabel>(exercise, u"lblNbPoints"_s)->text()), "10");
    EXPECT_TRUE(folder.messages.empty()) << lastMessage();
    exercise->close();
}

// "&Annuler", Escape and the close box leave without writing; they ask first
// when something was changed, and give the start window back.
TEST_F(EditorWindowTest, CancelWritesNothingAndAsksWhenSomethingChanged) {
    const QByteArray before = folder.read(u"Fichier3.txt"_s);
    const auto leaveBy = [](QWidget* w, int way) {
        if (way == 0) button(w, u"cmdAnnuler"_s)->click();
        if (way == 1) QTest::keyClick(w, Qt::Key_Escape);
        if (way == 2) w->close();
    };
    // Each way out is tried twice: on an untouched list, which must close silently, and on a
    // changed one, which must ask.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Nothing changed: no question.
        QWidget* w = request(u"3"_s);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(start->isEnabled());
        leaveBy(w, way);
        closeDeleted();
        EXPECT_TRUE(folder.messages.empty()) << lastMessage();
        EXPECT_EQ(openWindow(u"frmChange11"_s), nullptr);
        EXPECT_TRUE(start->isEnabled());

        // A change on page 1, stored by "Suivants", then refused leave.
        w = request(u"3"_s);
        // The change is on page 1 but the leave happens from page 2, whose boxes are untouched.
        // The question must therefore come from what was stored, not from the boxes on show.
        box(w, Field::Phrase, 9)->setText(u"le chat"_s);
        button(w, u"cmdSuivants"_s)->click();
        // A refused leave must keep the same window on the same page and the start window
        // disabled. The second attempt asks again, which makes two messages.
        folder.answer = false;
        leaveBy(w, way);
        ASSERT_EQ(folder.messages.size(), 1u);
        EXPECT_EQ(str(folder.messages.back().title), "Confirmation");
        EXPECT_EQ(lastMessage(), "Fermer sans enregistrer les changements\u202F?");
        EXPECT_EQ(openWindow(u"frmChange11"_s), w);
        EXPECT_EQ(str(levelLabel(w)), "Niveau 3 2");
        EXPECT_FALSE(start->isEnabled());
        folder.answer = true;
        leaveBy(w, way);
        closeDeleted();
        EXPECT_EQ(folder.messages.size(), 2u);
        EXPECT_EQ(openWindow(u"frmChange11"_s), nullptr);
        EXPECT_TRUE(start->isEnabled());
        EXPECT_EQ(folder.read(u"Fichier3.txt"_s), before);
        folder.messages.clear();
    }
}

// Boxes left empty, text the file cannot hold, and items the level cannot
// play: the page stays, the message names the place, nothing is written.
TEST_F(EditorWindowTest, RefusesAndWarnsBeforeWriting) {
    QFile::remove(folder.file(u"Fichier14D.txt"_s));
    QWidget* w = request(u"14D"_s);
    ASSERT_NE(w, nullptr);
    // With no list file every box starts empty, so even the first page cannot be left.
    button(w, u"cmdSuivants"_s)->click();
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    EXPECT_EQ(lastMessage(),
              "Au moins une case est vide\u202F! Veuillez compléter avant de passer aux suivants.");
    EXPECT_EQ(str(levelLabel(w)), "Niveau 14D 1");

    for (int page = 1; page <= 5; ++page) {
        for (int r = 0; r < 10; ++r) {
            // Question numbers run over all pages: page 5, row 2 gives (5 - 1) * 10 + 2 + 1 = 43,
            // the number expected in the warning below.
            const std::string n = " " + std::to_string((page - 1) * 10 + r + 1);
            box(w, Field::Category, r)->setText(u"féminin"_s);
            box(w, Field::Phrase, r)->setText(qs("une boulangère" + n));
            box(w, Field::Template, r)->setText(u"un ....."_s);
            box(w, Field::Expected, r)->setText(qs("un boulanger" + n));
        }
        if (page == 1) {
            // Row 6 of page 1 is question 7. The arrow is refused when the page is left, long
            // before saving, so the message can point to a box still on show.
            box(w, Field::Expected, 6)->setText(u"un boulanger→"_s);
            button(w, u"cmdSuivants"_s)->click();
            // rfind() with position 0 can match only at the start, so this tests the beginning of
            // the message and leaves the rest of its wording free.
            EXPECT_EQ(lastMessage().rfind("La case «\u202Fréponse attendue\u202F» de la question 7 contient "
                                          "le caractère «\u202F→\u202F"
                                          "», que le fichier Fichier14D.txt ne peut pas enregistrer.",
                                          0),
                      0u)
                << lastMessage();
            EXPECT_EQ(str(levelLabel(w)), "Niveau 14D 1");
            box(w, Field::Expected, 6)->setText(u"un boulanger 7"_s);
        }
        if (page < 5) button(w, u"cmdSuivants"_s)->click();
    }
    folder.messages.clear();
    // The expected answer is "un boulanger 43". No filling of the dots can turn a text that begins
    // with "une " into it.
    box(w, Field::Template, 2)->setText(u"une ....."_s);  // question 43 cannot be played
    // An unplayable item does not forbid the save, it asks first. Refusing must leave no file and
    // keep "Enregistrer" usable; accepting writes the list all the same.
    folder.answer = false;
    button(w, u"cmdEnregistrer"_s)->click();
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages.back().title), "Confirmation");
    EXPECT_NE(lastMessage().find("question 43\u202F: la réponse à compléter «\u202Fune .....\u202F»"),
              std::string::npos)
        << lastMessage();
    EXPECT_FALSE(QFile::exists(folder.file(u"Fichier14D.txt"_s)));
    EXPECT_TRUE(button(w, u"cmdEnregistrer"_s)->isEnabled());
    folder.answer = true;
    button(w, u"cmdEnregistrer"_s)->click();
    EXPECT_EQ(folder.messages.size(), 2u);
    // One line of instruction and five for each of the fifty items: 1 + 50 * 5 = 251.
    EXPECT_EQ(textfile::readLines(textfile::pathOf("Fichier14D.txt")).lines.size(), 251u);
    EXPECT_TRUE(button(w, u"cmdQuitter"_s)->isEnabled());
}

// A save that fails says which file and why, keeps the old file, and may be
// tried again.
TEST_F(EditorWindowTest, AFailedSaveKeepsTheOldFile) {
    const QByteArray before = folder.read(u"Fichier14D.txt"_s);
    QWidget* w = request(u"14D"_s);
    ASSERT_NE(w, nullptr);
    // Four clicks reach page 5, the last at ten items a page, where saving is possible.
    for (int page = 1; page < 5; ++page) button(w, u"cmdSuivants"_s)->click();
    // The added blank is the smallest change that makes the new file differ from the old one,
    // which the last comparison needs.
    box(w, Field::Phrase, 0)->setText(box(w, Field::Phrase, 0)->text() + u" "_s);
    {
        // The disk counts as full only while this object lives. The scope ends right after the
        // click, so the second save can succeed.
        const FullDisk full;
        button(w, u"cmdEnregistrer"_s)->click();
    }
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    EXPECT_EQ(lastMessage(),
              "Le fichier Fichier14D.txt n'a pas pu être enregistré\u202F: le dossier de travail est "
              "peut-être protégé en écriture ou plein. L'ancien fichier reste tel qu'il était.");
    EXPECT_EQ(folder.read(u"Fichier14D.txt"_s), before);
    EXPECT_TRUE(button(w, u"cmdEnregistrer"_s)->isEnabled());
    EXPECT_FALSE(button(w, u"cmdQuitter"_s)->isEnabled());
    // The retry needs no new input: the change is still held by the editor. The message count
    // stays at one, so this save raised no further error.
    button(w, u"cmdEnregistrer"_s)->click();
    EXPECT_EQ(folder.messages.size(), 1u);
    EXPECT_NE(folder.read(u"Fichier14D.txt"_s), before);
    EXPECT_TRUE(button(w, u"cmdQuitter"_s)->isEnabled());
}

// Only a level code makes a file name: anything else in NIVEAU.txt opens
// nothing and says so; so does a word list that cannot be read.
TEST_F(EditorWindowTest, NothingOpensOnABadLevelOrAnUnreadableList) {
    // The code passed in the request is a valid one, so each refusal comes from the contents of
    // NIVEAU.txt. Even 38C is refused, though the chooser offers it, because its list belongs to
    // 18C.
    for (const QByteArray& bytes : {QByteArray("../CLASSES\r\n"), QByteArray("38C\r\n"), QByteArray()}) {
        folder.messages.clear();
        folder.write(u"NIVEAU.txt"_s, bytes);
        session->requestWordListEditor(u"18C"_s);
        ASSERT_EQ(folder.messages.size(), 1u);
        EXPECT_EQ(str(folder.messages.back().title), "Erreur");
        EXPECT_NE(lastMessage().find("NIVEAU.txt"), std::string::npos) << lastMessage();
        for (const QString& name : {u"frmChange11"_s, u"frmChange20"_s, u"frmChange21"_s})
            EXPECT_EQ(openWindow(name), nullptr);
        EXPECT_TRUE(start->isEnabled());
    }
    EXPECT_FALSE(QFile::exists(folder.file(u"Fichier0.txt"_s)));

    // A list that is there but cannot be read is not replaced by empty boxes,
    // and a link is not read: saving would copy the file it leads to (here
    // one of list length, from outside) into the working folder.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile secret(outside.filePath(u"secret.txt"_s));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    for (int line = 0; line < 300; ++line) secret.write("secret\r\n");
    // Closing writes out the buffered lines, so the link made below leads to a complete file.
    secret.close();
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir(folder.path()).mkdir(u"Fichier3.txt"_s); }},
        {"a link to a file outside",
         [&] { return QFile::link(secret.fileName(), folder.file(u"Fichier3.txt"_s)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two removals, because the name may be held by a file or by a folder. The first round
        // clears the shipped list, and the second clears the folder left by the first case, which
        // QFile::remove() cannot delete.
        QFile::remove(folder.file(u"Fichier3.txt"_s));
        QDir(folder.file(u"Fichier3.txt"_s)).removeRecursively();
        ASSERT_TRUE(c.make());
        folder.messages.clear();
        EXPECT_EQ(request(u"3"_s), nullptr);
        ASSERT_EQ(folder.messages.size(), 1u);
        EXPECT_EQ(
            lastMessage(),
            "La liste de mots du niveau 3 ne peut pas être ouverte (fichier Fichier3.txt)\u202F: à la "
            "place du fichier se trouve un lien ou autre chose qu'un fichier ordinaire\u202F; le logiciel "
            "ne l'ouvre pas, ni pour le lire ni pour y écrire. Faites vérifier le dossier de travail.");
        EXPECT_TRUE(start->isEnabled());
    }
    // Relies on the link being the last case. The refused request must have left it in place,
    // neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(folder.file(u"Fichier3.txt"_s)).isSymLink());
}

// Every box, label and button of the three windows stands inside the window
// and clear of the others, and every text of the shipped lists fits its box.
TEST_F(EditorWindowTest, NothingOverlapsAndTheShippedTextsFit) {
    for (const QString& code : {u"14D"_s, u"13"_s, u"7"_s, u"19A"_s, u"15C"_s, u"20E"_s}) {
        SCOPED_TRACE(str(code));
        QWidget* w = request(code);
        ASSERT_NE(w, nullptr);
        // Fifty items in every list: ten pages at five a page, five pages at ten.
        const int pages = 50 / editor::editorWindowOf(code.toStdString())->itemsPerPage;
        for (int page = 1; page <= pages; ++page) {
            for (QLineEdit* b : w->findChildren<QLineEdit*>()) {
                // The width of the text in the box's own font, with 8 pixels allowed for the frame
                // and margins around it.
                const int needed = b->fontMetrics().horizontalAdvance(b->text()) + 8;
                EXPECT_LE(needed, b->width()) << str(b->objectName()) << " " << str(b->text());
            }
            if (page < pages) button(w, u"cmdSuivants"_s)->click();
        }
        // The last page shows the most buttons.
        std::vector<QWidget*> parts;
        // Only direct children are compared, as the inner parts of a text box would always overlap
        // the box that holds them. Hidden widgets are left out because they cannot cover anything.
        for (QWidget* part : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part->isVisible()) parts.push_back(part);
        // Guards the loops below, which would pass without checking anything if the list came back
        // empty.
        EXPECT_GE(parts.size(), 20u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(w->rect().contains(parts[i]->geometry())) << str(parts[i]->objectName());
            // Starting after i compares each pair once and never a widget with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                    << str(parts[i]->objectName()) << " / " << str(parts[j]->objectName());
        }
        // Turning pages without editing is not a change, so cancelling must close the window
        // without a question.
        child<QPushButton>(w, u"cmdAnnuler"_s)->click();
        closeDeleted();
        EXPECT_TRUE(folder.messages.empty()) << lastMessage();
    }
}

}  // namespace
}  // namespace motavia::ui
