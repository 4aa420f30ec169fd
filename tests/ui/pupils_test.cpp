/*
 * Drives the class, pupil and password dialogs through their real widgets and checks what the user
 * would see and what ends up on disk. A test first writes the text files it needs into the working
 * folder, then starts the program, opens a dialog from a menu entry, and types, clicks or presses
 * buttons found by object name. Results are read from three places: the messages recorded by the
 * folder, the session's current class and pupil, and the exact bytes of the files. The order
 * matters, because a start restores the default class and pupil from the folder.
 */
#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/simple_combo.h"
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

constexpr auto kClassDialog = u"frmEntréeChoixClasse";
constexpr auto kPupilDialog = u"frmEntréeChoixElève";

// The members depend on each other in declaration order. The folder is built first and destroyed
// last, so it outlives the session and the window, and the window is built from a wiring of the
// session.
struct Dialogs : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;

    // Can be called again within a test to act as a restart: the folder keeps its files while
    // session and window are new. The old window is dropped first because it was wired to the
    // session that the next line replaces.
    void startProgram() {
        start.reset();
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
    }
    // Nothing is started here, since many tests must put files into the folder before
    // startProgram() runs.
    void SetUp() override {}
    // Same order as in startProgram(): the window goes before the session it was wired to.
    void TearDown() override {
        start.reset();
        session.reset();
    }

    // A failed ASSERT leaves only this helper, not the calling test, so the test goes on and its
    // later checks fail as well.
    void trigger(const QString& entry) {
        QAction* a = start->action(entry);
        ASSERT_NE(a, nullptr) << str(entry);
        a->trigger();
    }
    // Gives nullptr when no window of that name is open, which the tests use to check that a
    // dialog has closed or was never opened.
    QWidget* dialog(const char16_t* name) { return openWindow(QString::fromUtf16(name)); }
    SimpleCombo* combo(QWidget* d) { return child<SimpleCombo>(d, u"Combo1"_s); }

    // Replaces whatever the entry line held, so text left by a refused step does not leak into the
    // next one, and typing "" simply leaves the line empty. For "émile", the é (233) is inserted
    // directly and m, i, l, e go in as key presses.
    void type(QWidget* d, const QString& text) {
        QLineEdit* entry = combo(d)->entry();
        entry->clear();
        // QTest only knows keys of ASCII characters; accented letters are inserted as a keyboard would.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(entry, static_cast<char>(ch.unicode()));
            else
                entry->insert(QString(ch));
        }
    }
    // QPushButton::click() does nothing on a disabled button, so a press also relies on the button
    // being enabled.
    void press(QWidget* d, const QString& button) { child<QPushButton>(d, button)->click(); }
    void clickName(QWidget* d, const QString& name) {
        QListView* list = combo(d)->list();
        // Exactly one match is required: a missing name has no row to click, and a duplicate would
        // make the clicked row ambiguous.
        ASSERT_EQ(combo(d)->items().count(name), 1) << str(name);
        const QRect rect = list->visualRect(combo(d)->indexOf(name));
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list view itself, whose frame would shift the point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Gives an empty string when nothing has been said yet, so a comparison fails with a readable
    // result where back() on an empty container would be undefined.
    std::string lastMessage() const {
        return folder.messages.empty() ? "" : str(folder.messages.back().text);
    }
    QStringList listed(QWidget* d) { return combo(d)->items(); }

    // Adds names through the dialog and leaves it by choosing `choose`.
    void chooseThroughDialog(const char16_t* dialogName, const QStringList& add, const QString& choose) {
        // Only looks up a dialog that is already open; opening it is the caller's task. That is
        // why it also serves when openPupilDialog() was called directly.
        QWidget* d = dialog(dialogName);
        ASSERT_NE(d, nullptr);
        const QString addButton = u"cmdAjouter"_s;
        for (const QString& name : add) {
            type(d, name);
            press(d, addButton);
        }
        // The click is needed even for a name just added, because adding empties the entry line
        // and OK refuses an empty one.
        clickName(d, choose);
        press(d, u"cmdOK"_s);
    }
    // Always tries to add the name before choosing it. If the class is already in the register,
    // the addition is refused with a message and the click then chooses the existing entry, so a
    // test that counts messages must allow for that one.
    void chooseClass(const QString& name) {
        trigger(u"mnuEntChoixClasse"_s);
        chooseThroughDialog(kClassDialog, {name}, name);
    }
    // Needs a class chosen beforehand; without one the menu entry only gives a message and no
    // dialog opens. A name already listed is handled as in chooseClass().
    void choosePupil(const QString& name) {
        trigger(u"mnuEntChoixElève"_s);
        chooseThroughDialog(kPupilDialog, {name}, name);
    }
    // Goes through the whole dialog and presses OK, whether the text is right or wrong; the caller
    // checks the outcome through teacherEntriesOn() and lastMessage().
    void password(const QString& typed) {
        trigger(u"mnuMotDePasse"_s);
        QWidget* d = openWindow(u"frmMotDePasse"_s);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(child<QLineEdit>(d, u"txtMotDePasse"_s), typed);
        press(d, u"cmdOK"_s);
    }
    // Returns the teacher entries that are enabled now. Comparing whole sets shows an entry that
    // is wrongly on as well as one that is wrongly off. An empty set means that teacher mode is
    // off.
    std::set<std::string> teacherEntriesOn() const {
        std::set<std::string> on;
        for (const char* name :
             {"mnuLectRésultElèves", "mnuImpRésultElèveChoisi", "mnuImpResComp", "mnuImpRésultatsElèves",
              "mnuSupRésultElevChoisi", "mnuSuppRésultatsElèves", "mnuChanger", "mnuEleveDefaut",
              "mnuEnleverEleveDefaut", "mnuBoutonPoints", "mnuBoutonPointsMots", "mnuSeuilEnreg",
              "mnuListesEtendues", "mnuChangerMotDePasse"})
            if (start->action(QString::fromUtf8(name))->isEnabled()) on.insert(name);
        return on;
    }
};

TEST_F(Dialogs, FirstClassIsAddedChosenAndStored) {
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    ASSERT_NE(d, nullptr);
    // The start window is disabled for as long as the dialog is open and enabled again once OK
    // succeeds.
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(str(d->windowTitle()), "Entrée et choix de la classe");
    // The texts are compared to the character, including double blanks and the narrow no-break
    // space U+202F before French punctuation. Adjacent literals join into one string, so where
    // they are split has no effect.
    EXPECT_EQ(
        str(child<QLabel>(d, u"Label3"_s)->text()),
        "Cliquez ici sur  le nom de la classe\u202F; au besoin, faites défiler la liste en utilisant les "
        "flèches.");
    EXPECT_EQ(str(child<QLabel>(d, u"Label1"_s)->text()),
              "Si le nom de la classe n'est pas dans la liste, cliquez sur le bouton Nouvelle classe;  tapez "
              "le nom "
              "de la classe dans la case vide\u202F; cliquez ensuite sur Ajouter.");
    EXPECT_EQ(str(child<QPushButton>(d, u"cmdNouvelle"_s)->text()), "&Nouvelle classe");
    EXPECT_TRUE(child<QPushButton>(d, u"cmdNouvelle"_s)->isDefault());
    EXPECT_TRUE(listed(d).isEmpty());

    type(d, u"CM1 B"_s);
    press(d, u"cmdAjouter"_s);
    EXPECT_EQ(listed(d), QStringList{u"CM1 B"_s});
    EXPECT_TRUE(combo(d)->text().isEmpty());
    press(d, u"cmdOK"_s);  // entry emptied by "Ajouter"
    EXPECT_EQ(lastMessage(), "Tu n'as pas cliqué sur le nom de ta classe\u202F!");
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    clickName(d, u"CM1 B"_s);
    EXPECT_EQ(str(combo(d)->text()), "CM1 B");
    press(d, u"cmdOK"_s);
    EXPECT_EQ(dialog(kClassDialog), nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(str(session->currentClass()), "CM1 B");
    // The register holds one name per line, each ended by CR LF, the last one too.
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CM1 B\r\n");
}

TEST_F(Dialogs, ClassRefusalsLeaveTheListUnchanged) {
    folder.write(u"CLASSES.txt"_s, "CM1\r\nCE2\r\n");
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(listed(d), (QStringList{u"CE2"_s, u"CM1"_s}));  // read into alphabetical order

    // The steps run in order in one open dialog, and accepted names stay in the list for the later
    // steps. Only the OK step with an unlisted name keeps its text, so that the user can still
    // press the add button.
    const struct {
        QString typed;
        QString button;
        const char* message;  // "" = no message
        bool entryEmptiedAfter;
    } steps[] = {
        {u"CM1"_s, u"cmdAjouter"_s, "Le nom de ta classe est déjà dans la liste\u202F!", true},
        {u""_s, u"cmdAjouter"_s, "Tu n'as pas tapé le nom de ta classe dans la case Nouvelle classe\u202F!",
         true},
        {u"CM2"_s, u"cmdOK"_s,
         "Tu n'as pas cliqué sur Ajouter\u202F; le nom de ta classe n'est pas dans la liste\u202F!", false},
        {u"CM1/B"_s, u"cmdAjouter"_s,
         "Ce nom ne peut pas être utilisé\u202F: il ne doit contenir aucun des caractères "
         "/ \\ : * ? \" < > | ni de caractère de commande (tabulation, retour à la "
         "ligne…).",
         true},
        {u"CM1 "_s, u"cmdAjouter"_s, "", true},  // differs by a trailing blank: a new entry
        {u"cm1"_s, u"cmdAjouter"_s, "", true},   // differs by case: a new entry
    };
    for (const auto& s : steps) {
        const std::size_t before = folder.messages.size();
        type(d, s.typed);
        press(d, s.button);
        // An empty message string means the step must be accepted silently, so the number of
        // messages has to stay the same. Otherwise exactly one message must have been added.
        if (*s.message) {
            ASSERT_EQ(folder.messages.size(), before + 1) << str(s.typed);
            EXPECT_EQ(lastMessage(), s.message);
        } else {
            EXPECT_EQ(folder.messages.size(), before) << str(s.typed);
        }
        EXPECT_EQ(combo(d)->text().isEmpty(), s.entryEmptiedAfter) << str(s.typed);
    }
    // The names the list treats as different also have a fixed order: CM1 before cm1, and the one
    // with a trailing blank after both.
    EXPECT_EQ(listed(d), (QStringList{u"CE2"_s, u"CM1"_s, u"cm1"_s, u"CM1 "_s}));
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CM1\r\nCE2\r\n");  // nothing written before OK

    // The window cannot be closed, and Escape presses OK, which refuses an empty line.
    d->close();
    // The same pointer is expected, so the dialog must have stayed open and not been closed and
    // built anew.
    EXPECT_EQ(dialog(kClassDialog), d);
    // The last step of the table emptied the entry line, which is why Escape is expected to give
    // the message for an empty line.
    const std::size_t before = folder.messages.size();
    QTest::keyClick(combo(d)->entry(), Qt::Key_Escape);
    EXPECT_EQ(folder.messages.size(), before + 1);
    EXPECT_EQ(lastMessage(), "Tu n'as pas cliqué sur le nom de ta classe\u202F!");
    // Enter presses "Nouvelle classe", which empties the line.
    type(d, u"CE2"_s);
    QTest::keyClick(combo(d)->entry(), Qt::Key_Return);
    EXPECT_TRUE(combo(d)->text().isEmpty());
    EXPECT_EQ(dialog(kClassDialog), d);

    clickName(d, u"CE2"_s);
    press(d, u"cmdOK"_s);
    // OK writes the whole list in its sorted order, not the order of the old file, where CM1 came
    // before CE2. The trailing blank of the last name is kept.
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CE2\r\nCM1\r\ncm1\r\nCM1 \r\n");
}

TEST_F(Dialogs, ChoosingAClassClearsThePupilAndKeepsTheButtons) {
    // The first line of this file is the class and the second the pupil, so the program starts
    // with both already chosen.
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    folder.write(u"CLASSES.txt"_s, "CM1\r\n");
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    // The dialog is still open here: opening it is enough to clear the pupil, before any class is
    // confirmed. Choosing the same class again does not bring the pupil back.
    EXPECT_TRUE(session->currentPupil().isEmpty());
    EXPECT_FALSE(start->action(u"mnuLectRésultElève"_s)->isEnabled());
    QWidget* d = dialog(kClassDialog);
    clickName(d, u"CM1"_s);
    press(d, u"cmdOK"_s);
    EXPECT_EQ(str(session->currentClass()), "CM1");  // the same class again
    EXPECT_TRUE(session->currentPupil().isEmpty());
    EXPECT_TRUE(child<QPushButton>(start.get(), u"cmd3"_s)->isEnabled());
}

TEST_F(Dialogs, PupilEntryWithoutClassIsRefused) {
    startProgram();
    trigger(u"mnuEntChoixElève"_s);
    EXPECT_EQ(lastMessage(), "Vous n'avez pas choisi la classe\u202F!");
    // The refusal comes before any dialog is opened, so the start window must not be left
    // disabled.
    EXPECT_EQ(dialog(kPupilDialog), nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(child<QPushButton>(start.get(), u"cmd1"_s)->isEnabled());
}

TEST_F(Dialogs, PupilsAddedAreStoredAtOk) {
    // The register's name is ELEVES followed by the class. Its text is in a single-byte encoding
    // where é is the byte E9, so these are not UTF-8 files.
    folder.write(u"ELEVESCM1 B.txt"_s, "Zo\xE9\r\n");
    startProgram();
    chooseClass(u"CM1 B"_s);
    trigger(u"mnuEntChoixElève"_s);
    // The pupil look comes with the entry (the window itself is disabled while the dialog is open).
    EXPECT_TRUE(child<QPushButton>(start.get(), u"cmd1"_s)->isEnabledTo(start.get()));
    EXPECT_TRUE(child(start.get(), u"cmdSuite"_s)->isVisible());
    EXPECT_TRUE(start->action(u"mnuImpResComp"_s)->isEnabled());
    QWidget* d = dialog(kPupilDialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(str(d->windowTitle()), "Entrée et choix des élèves     CM1 B");
    EXPECT_EQ(str(child<QLabel>(d, u"Label4"_s)->text()), "Cliquez enfin sur OK.");
    EXPECT_EQ(str(child<QPushButton>(d, u"cmdNouveau"_s)->toolTip()),
              "Clique ici pour effacer la case d'à côté.");

    // The names are added out of order on purpose. In the file "émile" must stand between "Ana"
    // and "Léo", whereas sorting by byte value would put E9 after every plain letter.
    for (const QString& name : {u"Léo"_s, u"Ana"_s, u"émile"_s}) {
        type(d, name);
        press(d, u"cmdAjouter"_s);
    }
    type(d, u"Ana"_s);
    press(d, u"cmdAjouter"_s);
    EXPECT_EQ(lastMessage(), "Ton nom est déjà dans la liste\u202F!");
    type(d, u"Paul"_s);
    press(d, u"cmdOK"_s);
    EXPECT_EQ(lastMessage(), "Tu n'as pas cliqué sur Ajouter\u202F; ton nom n'est pas dans la liste\u202F!");
    EXPECT_EQ(str(combo(d)->text()), "Paul");  // left as it was
    type(d, u""_s);
    press(d, u"cmdAjouter"_s);
    EXPECT_EQ(lastMessage(), "Tu n'as pas tapé ton nom dans la case Nouveau\u202F!");
    // A pupil's results file is the name plus ".txt", so this name would give "ELEVESCM1 B.txt",
    // the register of the class itself.
    type(d, u"ELEVESCM1 B"_s);
    press(d, u"cmdAjouter"_s);
    EXPECT_NE(lastMessage().find("réservé aux fichiers du logiciel"), std::string::npos);

    // Choosing a name that was already registered must still store the three names added before
    // it.
    clickName(d, u"Zoé"_s);  // an older name
    press(d, u"cmdOK"_s);
    EXPECT_EQ(dialog(kPupilDialog), nullptr);
    EXPECT_EQ(folder.read(u"ELEVESCM1 B.txt"_s), "Ana\r\n\xE9mile\r\nL\xE9o\r\nZo\xE9\r\n");
    EXPECT_EQ(str(session->currentPupil()), "Zoé");
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(start->action(u"mnuLectRésultElève"_s)->isEnabled());  // Zoé has no results file
}

// Results files are named by the pupil alone: a new pupil whose name a pupil
// of another class already has is refused, with a way to tell them apart, and
// is not stored. This folder tells upper from lower case, so names that
// differ only in case are two files and two pupils here.
TEST_F(Dialogs, ANewPupilMayNotShareAnotherPupilsResultsFile) {
    folder.write(u"CLASSES.txt"_s, "CE1\r\nCM1\r\n");
    folder.write(u"ELEVESCE1.txt"_s, "Lucas\r\n");
    folder.write(u"ELEVESCM1.txt"_s, "Zo\xE9\r\n");
    startProgram();
    // CM1 is already registered, so this leaves a message about a duplicate class behind; the list
    // is cleared further down before silence is checked.
    chooseClass(u"CM1"_s);
    trigger(u"mnuEntChoixElève"_s);
    QWidget* d = dialog(kPupilDialog);
    ASSERT_NE(d, nullptr);
    type(d, u"Lucas"_s);
    press(d, u"cmdAjouter"_s);
    EXPECT_EQ(lastMessage(),
              "Un élève d'une autre classe a déjà ce nom\u202F: «\u202FLucas\u202F» (CE1). Les résultats "
              "sont enregistrés "
              "sous le nom de l'élève seul, donc les deux élèves partageraient le même fichier de résultats. "
              "Tapez un nom qui les distingue, par exemple «\u202FLucas B.\u202F» avec l'initiale du nom de "
              "famille.");
    // The refused name must not appear in the list either, or it could be chosen and stored at OK.
    EXPECT_EQ(listed(d), QStringList{u"Zoé"_s});

    folder.messages.clear();
    // All three must be accepted: the first has an added initial, the second differs only in case
    // from a pupil of CE1, and the third only in case from a pupil of this class.
    for (const QString& name : {u"Lucas B."_s, u"LUCAS"_s, u"ZOÉ"_s}) {
        type(d, name);
        press(d, u"cmdAjouter"_s);
    }
    EXPECT_TRUE(folder.messages.empty()) << lastMessage();
    clickName(d, u"Lucas B."_s);
    press(d, u"cmdOK"_s);
    EXPECT_EQ(folder.read(u"ELEVESCM1.txt"_s), "LUCAS\r\nLucas B.\r\nZO\xC9\r\nZo\xE9\r\n");
}

TEST_F(Dialogs, PupilResultsEntryFollowsTheResultsFile) {
    // The file is named after the pupil alone, without the class. The test depends on its
    // presence, and nothing here checks what it contains.
    folder.write(u"L\xE9o.txt"_s, "   3        \r\n");
    startProgram();
    chooseClass(u"CE2"_s);
    choosePupil(u"Léo"_s);
    EXPECT_TRUE(start->action(u"mnuLectRésultElève"_s)->isEnabled());
    // The entry is worked out again for each pupil: Ana has no file, so it must be switched off
    // after having been on for Léo.
    choosePupil(u"Ana"_s);
    EXPECT_FALSE(start->action(u"mnuLectRésultElève"_s)->isEnabled());
}

TEST_F(Dialogs, OtherPupilFromAnExerciseWindow) {
    startProgram();
    chooseClass(u"CM2"_s);
    choosePupil(u"Ana"_s);
    QWidget exercise;  // stands for the exercise window whose "Autre élève" was pressed
    exercise.setObjectName(u"frmNiveau7"_s);
    exercise.show();
    // Only the exercise window is passed in, yet the start window must be disabled as well, and
    // both must come back after OK.
    openPupilDialog(*session, &exercise);
    EXPECT_FALSE(exercise.isEnabled());
    EXPECT_FALSE(start->isEnabled());
    chooseThroughDialog(kPupilDialog, {u"Noé"_s}, u"Noé"_s);
    EXPECT_TRUE(exercise.isEnabled());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(str(session->currentPupil()), "Noé");
}

// A register that cannot be written never traps the program: the teacher is
// told, the name is taken for this run, and every window is usable again.
TEST_F(Dialogs, UnwritableFolderTakesTheNameForThisRun) {
    startProgram();
    // The class is chosen while the folder can still be written, so that only the later saves
    // fail.
    chooseClass(u"CM2"_s);
    QWidget exercise;  // an exercise window whose "Autre élève" asks for a pupil
    exercise.show();
    // Makes the current directory one that no longer exists, so files created by relative name
    // fail. This works where the system lets a process remove its own current directory, and
    // unlike permission bits it also stops root.
    const QString gone = folder.file(u"gone"_s);
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));

    openPupilDialog(*session, &exercise);
    chooseThroughDialog(kPupilDialog, {u"Noé"_s}, u"Noé"_s);
    // Two parts of one message are checked: which file could not be saved, and that the name is
    // taken all the same.
    EXPECT_NE(
        lastMessage().find("La liste des élèves n'a pas pu être enregistrée dans le fichier ELEVESCM2.txt"),
        std::string::npos);
    EXPECT_NE(lastMessage().find("«\u202FNoé\u202F» est choisi pour cette fois"), std::string::npos);
    EXPECT_EQ(dialog(kPupilDialog), nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(exercise.isEnabled());
    EXPECT_EQ(str(session->currentPupil()), "Noé");

    // The class register takes the same path: a message, then the dialog closes and the class is
    // set for this run.
    trigger(u"mnuEntChoixClasse"_s);
    chooseThroughDialog(kClassDialog, {u"CP"_s}, u"CP"_s);
    EXPECT_NE(lastMessage().find("La liste des classes n'a pas pu être enregistrée"), std::string::npos);
    EXPECT_EQ(dialog(kClassDialog), nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(str(session->currentClass()), "CP");
}

// Choosing a listed name without adding one writes nothing: a read-only
// register (or folder) is no obstacle then.
TEST_F(Dialogs, ChoosingWithoutAddingWritesNothing) {
    folder.write(u"CLASSES.txt"_s, "CE1\r\nCM1\r\n");
    startProgram();
    const QFileInfo before(folder.file(u"CLASSES.txt"_s));
    // The time is kept because the content alone would not show a rewrite: saving the unchanged
    // list would give the same bytes.
    const QDateTime written = before.lastModified();
    trigger(u"mnuEntChoixClasse"_s);
    const std::size_t said = folder.messages.size();
    chooseThroughDialog(kClassDialog, {}, u"CM1"_s);
    EXPECT_EQ(folder.messages.size(), said);
    EXPECT_EQ(dialog(kClassDialog), nullptr);
    EXPECT_EQ(str(session->currentClass()), "CM1");
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CE1\r\nCM1\r\n");
    // A new QFileInfo is built because an existing one may answer from cached values.
    EXPECT_EQ(QFileInfo(folder.file(u"CLASSES.txt"_s)).lastModified(), written);
    EXPECT_FALSE(QFile::exists(folder.file(u"MOTAVIA.lock"_s)));
}

// A register that exists but cannot be read is never rewritten as if empty.
TEST_F(Dialogs, UnreadableRegisterIsLeftAlone) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"CLASSES.txt"_s));  // unreadable as a file, even for root
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    ASSERT_NE(d, nullptr);
    // The warning comes when the dialog opens, before the user adds anything.
    EXPECT_NE(lastMessage().find("existe mais n'a pas pu être lue\u202F: elle ne sera pas modifiée"),
              std::string::npos);
    chooseThroughDialog(kClassDialog, {u"CP"_s}, u"CP"_s);
    EXPECT_EQ(dialog(kClassDialog), nullptr);
    EXPECT_EQ(str(session->currentClass()), "CP");
    // The directory must still be there: saving may not replace what it could not read.
    EXPECT_TRUE(QFileInfo(folder.file(u"CLASSES.txt"_s)).isDir());
}

// The list can be used from the keyboard alone: moving the highlight puts the
// name into the entry line, as a click does; filling the list does not.
TEST_F(Dialogs, ArrowKeysChooseInTheList) {
    folder.write(u"CLASSES.txt"_s, "CE1\r\nCM1\r\nCM2\r\n");
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(combo(d)->text().isEmpty());
    QListView* list = combo(d)->list();
    // The key goes straight to the list, so the entry line can only change because the highlight
    // moved.
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(str(combo(d)->text()), "CE1");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(str(combo(d)->text()), "CM1");
    type(d, u"CP"_s);
    press(d, u"cmdAjouter"_s);  // adding a name leaves the entry line empty
    EXPECT_TRUE(combo(d)->text().isEmpty());
    // With CP added the list is CE1, CM1, CM2, CP. End reaches CP and Up goes back to CM2, which
    // OK must then choose.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(str(combo(d)->text()), "CP");
    QTest::keyClick(list, Qt::Key_Up);
    press(d, u"cmdOK"_s);
    EXPECT_EQ(dialog(kClassDialog), nullptr);
    EXPECT_EQ(str(session->currentClass()), "CM2");
}

// Names another copy of the program added while the dialog was open are kept.
TEST_F(Dialogs, AdditionsMergeWithTheRegisterAsItIsAtOk) {
    folder.write(u"CLASSES.txt"_s, "CM1\r\n");
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    type(d, u"CE2"_s);
    press(d, u"cmdAjouter"_s);
    // The open dialog knows CM1 and CE2, while the file now holds CE1, CM1 and CP. Writing the
    // dialog's own list would lose CE1 and CP, so only the addition may be merged into the file as
    // it now stands.
    folder.write(u"CLASSES.txt"_s, "CE1\r\nCM1\r\nCP\r\n");  // written meanwhile by another computer
    clickName(d, u"CE2"_s);
    press(d, u"cmdOK"_s);
    EXPECT_EQ(folder.read(u"CLASSES.txt"_s), "CE1\r\nCE2\r\nCM1\r\nCP\r\n");
    EXPECT_EQ(str(session->currentClass()), "CE2");
}

TEST_F(Dialogs, RegisterNamesEditedByHandAreCheckedAtOk) {
    // Names read from the register are listed as they are, so the check for forbidden characters
    // has to run again at OK. The slash matters because the class name becomes part of a file
    // name.
    folder.write(u"CLASSES.txt"_s, "../CM1\r\n");
    startProgram();
    trigger(u"mnuEntChoixClasse"_s);
    QWidget* d = dialog(kClassDialog);
    clickName(d, u"../CM1"_s);
    press(d, u"cmdOK"_s);
    EXPECT_NE(lastMessage().find("ne doit contenir aucun des caractères"), std::string::npos);
    EXPECT_EQ(dialog(kClassDialog), d);
    EXPECT_TRUE(session->currentClass().isEmpty());
}

TEST_F(Dialogs, DefaultPupilStoredAndRemoved) {
    startProgram();
    chooseClass(u"CM1 B"_s);
    choosePupil(u"Zoé Martin"_s);
    password(u"MX47HTNC"_s);
    trigger(u"mnuEleveDefaut"_s);
    EXPECT_EQ(folder.read(u"DEFAUT.txt"_s), "CM1 B\r\nZo\xE9 Martin\r\n");
    // Storing the default pupil also ends teacher mode, so the password is needed again for the
    // next teacher action.
    EXPECT_TRUE(teacherEntriesOn().empty());
    EXPECT_TRUE(start->action(u"mnuLectRésultElève"_s)->isEnabled());

    startProgram();  // next start restores them
    EXPECT_EQ(str(session->currentPupil()), "Zoé Martin");
    EXPECT_EQ(str(session->currentClass()), "CM1 B");

    password(u"MX47HTNC"_s);
    trigger(u"mnuEnleverEleveDefaut"_s);
    // The folder's reader gives this text for a file that does not exist, which tells a removed
    // file from an empty one.
    EXPECT_EQ(folder.read(u"DEFAUT.txt"_s), "<missing>");
    EXPECT_FALSE(start->action(u"mnuLectRésultElève"_s)->isEnabled());
    EXPECT_FALSE(start->action(u"mnuLireResComp"_s)->isEnabled());
    EXPECT_TRUE(teacherEntriesOn().empty());
    EXPECT_EQ(str(session->currentPupil()), "Zoé Martin");  // only the file goes
}

TEST_F(Dialogs, DefaultPupilWithoutPupilKeepsAnEmptyLine) {
    startProgram();
    chooseClass(u"CM1"_s);
    password(u"MX47HTNC"_s);
    EXPECT_FALSE(start->action(u"mnuEleveDefaut"_s)->isEnabled());  // pupil-bound
    // A trigger on a disabled QAction is ignored, so the menu state is changed directly to reach
    // the action while no pupil is chosen.
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    trigger(u"mnuEleveDefaut"_s);
    // The second line is written even when empty, so the file keeps its form of class first and
    // pupil second.
    EXPECT_EQ(folder.read(u"DEFAUT.txt"_s), "CM1\r\n\r\n");
}

TEST_F(Dialogs, PasswordOpensTeacherModeByWhatIsShown) {
    // The three sets build on each other: 6 entries that need neither class nor pupil, 3 more with
    // a class, and 5 more with a pupil, which makes the 14 that teacherEntriesOn() looks at.
    const std::set<std::string> always{"mnuChanger",    "mnuBoutonPoints",   "mnuBoutonPointsMots",
                                       "mnuSeuilEnreg", "mnuListesEtendues", "mnuChangerMotDePasse"};
    std::set<std::string> classToo = always;
    classToo.insert({"mnuLectRésultElèves", "mnuImpRésultatsElèves", "mnuSuppRésultatsElèves"});
    std::set<std::string> all = classToo;
    all.insert({"mnuSupRésultElevChoisi", "mnuImpRésultElèveChoisi", "mnuImpResComp", "mnuEleveDefaut",
                "mnuEnleverEleveDefaut"});
    const struct {
        const char* defaut;  // DEFAUT.txt, or nullptr
        std::set<std::string> enabled;
    } cases[] = {{nullptr, always}, {"CM1\r\n\r\n", classToo}, {"CM1\r\nAna\r\n", all}};
    // The case without a file must come first, because the folder is kept between passes; the
    // later cases overwrite the file. Each pass restarts the program, which also ends the teacher
    // mode of the pass before.
    for (const auto& c : cases) {
        if (c.defaut) folder.write(u"DEFAUT.txt"_s, c.defaut);
        startProgram();
        trigger(u"mnuMotDePasse"_s);
        QWidget* d = openWindow(u"frmMotDePasse"_s);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(start->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, u"txtMotDePasse"_s)->echoMode(), QLineEdit::Password);
        QTest::keyClicks(child<QLineEdit>(d, u"txtMotDePasse"_s), u"MX47HTNC"_s);
        QTest::keyClick(child<QLineEdit>(d, u"txtMotDePasse"_s), Qt::Key_Return);  // Enter presses OK
        EXPECT_EQ(openWindow(u"frmMotDePasse"_s), nullptr);
        EXPECT_TRUE(start->isEnabled());
        EXPECT_EQ(teacherEntriesOn(), c.enabled) << (c.defaut ? c.defaut : "none");
        EXPECT_TRUE(folder.messages.empty());
    }
}

TEST_F(Dialogs, WrongPasswordsAndCancel) {
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    startProgram();
    // Covers a change of case, a blank after or before, an empty entry and a missing last
    // character: the text must match exactly and is not trimmed.
    for (const QString& wrong : {u"mx47htnc"_s, u"MX47HTNC "_s, u" MX47HTNC"_s, u""_s, u"MX47HTN"_s}) {
        password(wrong);
        EXPECT_EQ(lastMessage(), "Vous n'avez pas tapé le bon mot de passe\u202F!") << str(wrong);
        EXPECT_EQ(teacherEntriesOn(), std::set<std::string>{}) << str(wrong);
        EXPECT_TRUE(start->isEnabled());
    }
    password(u"MX47HTNC"_s);
    EXPECT_FALSE(teacherEntriesOn().empty());
    // Teacher mode is on when the dialog is opened again, so cancelling must leave it off and not
    // return to the earlier state.
    trigger(u"mnuMotDePasse"_s);
    QWidget* d = openWindow(u"frmMotDePasse"_s);
    QTest::keyClick(child<QLineEdit>(d, u"txtMotDePasse"_s), Qt::Key_Escape);  // Escape presses "Annuler"
    EXPECT_EQ(openWindow(u"frmMotDePasse"_s), nullptr);
    EXPECT_TRUE(teacherEntriesOn().empty());
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(Dialogs, TeacherChangesThePassword) {
    startProgram();
    EXPECT_FALSE(start->action(u"mnuChangerMotDePasse"_s)->isEnabled());
    password(u"MX47HTNC"_s);
    trigger(u"mnuChangerMotDePasse"_s);
    EXPECT_TRUE(teacherEntriesOn().empty());  // teacher mode ends at once
    QWidget* d = openWindow(u"frmChangerMotDePasse"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(start->isEnabled());
    // Works on the one dialog found above, so it may be called only while that dialog is open; the
    // call with two equal entries closes it.
    auto fill = [&](const QString& first, const QString& second) {
        child<QLineEdit>(d, u"txtNouveau"_s)->setText(first);
        child<QLineEdit>(d, u"txtConfirmation"_s)->setText(second);
        press(d, u"cmdOK"_s);
    };
    fill(u""_s, u""_s);
    EXPECT_EQ(lastMessage(), "Vous n'avez pas tapé de nouveau mot de passe\u202F!");
    // The two entries differ only in the case of one letter, so the comparison must be exact.
    fill(u"Tableau noir"_s, u"Tableau Noir"_s);
    EXPECT_EQ(lastMessage(),
              "Les deux mots de passe tapés ne sont pas identiques\u202F! Tapez-les de nouveau.");
    // Neither refusal may have created the file; it is written only once both entries agree.
    EXPECT_FALSE(QFile::exists(folder.file(u"MOTDEPASSE.cfg"_s)));
    fill(u"Tableau noir"_s, u"Tableau noir"_s);
    EXPECT_EQ(openWindow(u"frmChangerMotDePasse"_s), nullptr);
    EXPECT_TRUE(start->isEnabled());
    const QByteArray stored = folder.read(u"MOTDEPASSE.cfg"_s);
    // The file starts with the usual Argon2id prefix, and the typed text must not appear in it.
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("Tableau"));

    // Once a new password is stored, the default one must no longer open teacher mode.
    password(u"MX47HTNC"_s);
    EXPECT_EQ(lastMessage(), "Vous n'avez pas tapé le bon mot de passe\u202F!");
    password(u"Tableau noir"_s);
    EXPECT_FALSE(teacherEntriesOn().empty());
}

TEST_F(Dialogs, DamagedPasswordFileFallsBackToTheDefaultOnce) {
    folder.write(u"MOTDEPASSE.cfg"_s, "pbkdf2-sha256$100$zz$\r\n");
    startProgram();
    password(u"MX47HTNC"_s);
    // Exactly one message means that the damage was reported and the default password was then
    // accepted without a second complaint.
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_NE(lastMessage().find("MOTDEPASSE.cfg) est endommagé"), std::string::npos);
    EXPECT_FALSE(teacherEntriesOn().empty());
    password(u"MX47HTNC"_s);
    EXPECT_EQ(folder.messages.size(), 1u);  // said once
}

}  // namespace
}  // namespace motavia::ui
