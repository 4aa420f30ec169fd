/*
 * Lets the user pick a class or pupil name from a register, or add one to it. NameDialog builds
 * the window and handles its buttons, while each derived constructor then calls openRegister,
 * which fills the list. Ajouter changes just the list on screen and m_added; the register is
 * written when an accepted OK reaches takeChoice, which calls storeAddedNames before it puts the
 * name into the session. After that finish sets the flag without which closeEvent refuses to close
 * the window.
 */
#include "pupils/ui/name_dialogs.h"

#include <QCloseEvent>

#include <QLabel>
#include <algorithm>

#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/status_text.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "pupils/ui/simple_combo.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

QLabel* makeNote(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    QLabel* label = makeLabel(parent, name, text, geometry);
    label->setWordWrap(true);
    paintLabel(label, QColor(255, 255, 204), Qt::black);
    label->setMargin(4);
    return label;
}

// These names serve both as object names and as keys of the window registry. ClassDialog finds an
// open pupil dialog by the second one, so showOrRaise and find must go on using the same constant.
const QString kClassDialog = u"frmEntréeChoixClasse"_s;
const QString kPupilDialog = u"frmEntréeChoixElève"_s;

}  // namespace

void openClassDialog(Session& session) {
    session.windows().showOrRaise(kClassDialog, [&session] { return new ClassDialog(session); });
}

void openPupilDialog(Session& session, QWidget* caller) {
    session.windows().showOrRaise(kPupilDialog,
                                  [&session, caller] { return new PupilDialog(session, caller); });
}

// Builds the part both dialogs share and leaves the list empty; the derived constructor opens the
// register, since its file depends on the kind of dialog. The flags ask for a title bar without a
// close button, in line with closeEvent.
NameDialog::NameDialog(Session& session, const NameDialogTexts& texts)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_session(session),
      m_texts(texts) {
    prepareWindow(this, texts.objectName, texts.caption, texts.background);

    makeNote(this, u"Label3"_s, texts.label3, QRect(12, 12, 496, 48));
    m_combo = new SimpleCombo(u"Combo1"_s, this);
    // The list ends at 70 + 250 = 320, level with the note beside it (158 + 162), and at 12 + 300
    // = 312 across, which leaves 12 pixels before the buttons at 324.
    m_combo->setGeometry(12, 70, 300, 250);
    m_combo->setToolTip(u"Tape ton nom à côté de Nouveau ou clique dans la liste."_s);
    m_combo->entry()->setToolTip(m_combo->toolTip());
    m_combo->list()->setToolTip(m_combo->toolTip());
    const bool pupils = texts.kind == names::NameKind::Pupil;
    m_combo->entry()->setAccessibleName(pupils ? u"Nom de l'élève"_s : u"Nom de la classe"_s);
    m_combo->list()->setAccessibleName(pupils ? u"Liste des élèves"_s : u"Liste des classes"_s);

    auto* newButton = makeButton(this, texts.newButtonName, texts.newButtonText,
                                 u"Clique ici pour effacer la case d'à côté."_s, QRect(324, 70, 184, 34));
    newButton->setDefault(true);  // Enter empties the entry line
    auto* add = makeButton(this, u"cmdAjouter"_s, u"&Ajouter"_s,
                           u"Clique ici pour ajouter ton nom dans la liste."_s, QRect(324, 114, 184, 34));
    makeNote(this, u"Label1"_s, texts.label1, QRect(324, 158, 184, 162));
    makeNote(this, u"Label4"_s, u"Cliquez enfin sur OK."_s, QRect(12, 336, 300, 34));
    auto* ok = makeButton(this, u"cmdOK"_s, u"&OK"_s, u"Clique ici pour retourner au jeu."_s,
                          QRect(324, 332, 184, 40));
    connect(newButton, &QPushButton::clicked, this, &NameDialog::onNew);
    connect(add, &QPushButton::clicked, this, &NameDialog::onAdd);
    connect(ok, &QPushButton::clicked, this, &NameDialog::onOk);

    // The right column ends at 324 + 184 = 508, so 520 keeps the left margin of 12. A widget moved
    // or widened here needs this size worked out again.
    setFixedSize(520, 386);
    centreOnScreen(this);
}

void NameDialog::loadNames(names::NameList names) { m_combo->setItems(std::move(names)); }

void NameDialog::onNew() {
    m_combo->clearText();
    m_combo->focusEntry();
}

// The tests form one chain, so a typed name gets at most one message, from the first test that
// refuses it. addRefusal comes last because the pupil dialog's version goes through the pupils of
// the whole folder. The entry line is emptied whatever the outcome, so a refused name has to be
// typed again.
void NameDialog::onAdd() {
    const QString typed = m_combo->text();
    if (m_combo->contains(typed)) {
        messages::error(this, m_texts.alreadyListed);
    } else if (typed.isEmpty()) {
        messages::error(this, m_texts.nothingTyped);
    } else if (const auto why = names::refusal(typed.toStdString(), m_texts.kind)) {
        messages::error(this, qs(*why));
    } else if (const auto same = folderIgnoresCase() ? names::caseOnlyRefusal(typed.toStdString(),
                                                                              listedNames(), m_texts.kind)
                                                     : std::nullopt) {
        // contains compares exact text, so "anna" passes the first test when "Anna" is listed.
        // This branch is tried just where the folder would take both for one file.
        messages::error(this, qs(*same));
    } else if (const auto taken = addRefusal(typed)) {
        messages::error(this, *taken);
    } else {
        m_combo->addSorted(typed);
        // Kept apart from the list so that storeAddedNames can merge these names into the register
        // as it stands at OK time, instead of writing the whole list back.
        m_added.push_back(typed.toStdString());
    }
    m_combo->clearText();
}

std::optional<QString> NameDialog::addRefusal(const QString&) const { return std::nullopt; }

bool NameDialog::folderIgnoresCase() const {
    // An empty optional means "not asked yet", which a plain bool could not tell from a "no". The
    // member is mutable because this const method fills it on first use.
    if (!m_ignoresCase) m_ignoresCase = textfile::ignoresCase(m_session.state().folder());
    return *m_ignoresCase;
}

std::vector<std::string> NameDialog::listedNames() const { return m_combo->names().toVector(); }

// The entry line alone is not enough: its text must match a listed name exactly, so a new name has
// to go through Ajouter first. After a refusal the dialog stays open and, unlike in onAdd, the
// text is kept.
void NameDialog::onOk() {
    const QString typed = m_combo->text();
    if (typed.isEmpty()) {
        messages::error(this, m_texts.nothingChosen);
        return;
    }
    if (!m_combo->contains(typed)) {
        messages::error(this, m_texts.notAdded);
        return;
    }
    // A register edited by hand may hold a name that would be unsafe as a file name.
    if (const auto why = names::refusal(typed.toStdString(), m_texts.kind)) {
        messages::error(this, qs(*why));
        return;
    }
    // takeChoice is the derived class's step and must come before finish, which closes the window.
    takeChoice(typed);
    finish();
}

// Called from the derived constructors. The file name and list name are kept for storeAddedNames,
// which needs them again at OK.
void NameDialog::openRegister(const std::string& file, const QString& listName) {
    m_file = file;
    m_listName = listName;
    registers::Names read = registers::readNames(m_file, m_session.state().folder());
    // Remembered for the life of the dialog: once false, storeAddedNames writes nothing, so a
    // register that could not be read is not replaced by a list that lacks its names.
    m_readable = !textfile::unreadable(read.status);
    if (!m_readable)
        messages::error(
            this,
            u"%1 (fichier %2) existe mais n'a pas pu être lue\u202F: elle ne sera pas modifiée. "
            u"Un nom ajouté maintenant ne servira que pour cette fois."_s.arg(listName, qs(m_file)));
    loadNames(std::move(read.names));
}

// Returns without a word when nothing was added, when the register could not be read, or when
// m_file is empty because the class name cannot name a file.
void NameDialog::storeAddedNames(const QString& chosen) {
    if (m_added.empty() || !m_readable || m_file.empty()) return;
    const registers::Update update = registers::update(
        m_file,
        [this](std::vector<std::string>& lines) {
            // The names as the file holds them now, with those added here, in
            // alphabetical order; a name already there is not added twice.
            std::vector<names::OrderedName> ordered;
            ordered.reserve(lines.size() + m_added.size());
            for (const std::string& name : lines) ordered.emplace_back(name);
            // Compared with the lines of the file, not with the list on screen. If the file now
            // holds Bea and Zoe, and Bea and Lea were added here, Bea is skipped and the result is
            // Bea, Lea, Zoe.
            for (const std::string& name : m_added)
                if (std::find(lines.begin(), lines.end(), name) == lines.end()) ordered.emplace_back(name);
            // Being stable, the sort leaves an added name after the names from the file that rank
            // equal to it, as addSorted does in the list.
            std::stable_sort(ordered.begin(), ordered.end());
            // The lines may be cleared only now, since the search for names already there needs
            // them whole.
            lines.clear();
            for (names::OrderedName& o : ordered) lines.push_back(std::move(o.name));
        },
        m_session.state().folder());
    // A failure is reported but not returned, so takeChoice goes on and the session still gets the
    // chosen name.
    if (update.status != textfile::Status::Ok)
        messages::error(
            this, u"%1 n'a pas pu être enregistrée dans le fichier %2\u202F: "_s.arg(m_listName, qs(m_file)) %
                      qs(textfile::failureCause(update.status)) %
                      u" «\u202F%1\u202F» est choisi pour cette fois, mais les noms ajoutés ne seront pas "
                      u"retenus. Rien de ce qui était déjà enregistré n'a été perdu."_s.arg(
                          qs(names::forMessage(chosen.toStdString()))));
}

// The flag must be set first: close() delivers the close event at once, and closeEvent ignores it
// while m_finished is false.
void NameDialog::finish() {
    m_finished = true;
    close();
}

// QDialog calls this on Escape. The base version is not called, as it would hide the dialog
// without a choice; the click runs onOk with all its tests, so Escape on an empty entry line just
// brings up the message.
void NameDialog::reject() {
    if (auto* ok = findChild<QPushButton*>(u"cmdOK"_s)) ok->click();
}

// The base version is left out on purpose: it would call reject and so press OK again.
void NameDialog::closeEvent(QCloseEvent* event) {
    // The dialogs have no way out but a successful OK.
    if (m_finished)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------

ClassDialog::ClassDialog(Session& session)
    : NameDialog(
          session,
          {kClassDialog, u"Entrée et choix de la classe"_s,
           u"Cliquez ici sur  le nom de la classe\u202F; au besoin, faites défiler la liste en utilisant les "
           u"flèches."_s,
           u"Si le nom de la classe n'est pas dans la liste, cliquez sur le bouton Nouvelle classe;  tapez "
           u"le "
           u"nom de la classe dans la case vide\u202F; cliquez ensuite sur Ajouter."_s,
           u"cmdNouvelle"_s, u"&Nouvelle classe"_s, u"Le nom de ta classe est déjà dans la liste\u202F!"_s,
           u"Tu n'as pas tapé le nom de ta classe dans la case Nouvelle classe\u202F!"_s,
           u"Tu n'as pas cliqué sur le nom de ta classe\u202F!"_s,
           u"Tu n'as pas cliqué sur Ajouter\u202F; le nom de ta classe n'est pas dans la liste\u202F!"_s,
           QColor(128, 255, 255), names::NameKind::Class}) {
    // A pupil dialog keeps the class it was opened with in m_class, so it would go on showing and
    // storing pupils of the old class once another is chosen. When none is open the cast gives
    // nullptr and nothing happens.
    if (auto* pupils = qobject_cast<PupilDialog*>(session.windows().find(kPupilDialog))) pupils->abandon();
    session.windows().holdWhileOpen(this, {session.startWindow()});
    openRegister(std::string(registers::kClassRegister), u"La liste des classes"_s);
}

void ClassDialog::takeChoice(const QString& name) {
    storeAddedNames(name);
    // The lambda holds name by reference, so it must run before change returns.
    m_session.change([&name](session::SessionState& s) { s.classChosen(name.toStdString()); });
}

// ---------------------------------------------------------------------------

PupilDialog::PupilDialog(Session& session, QWidget* caller)
    : NameDialog(
          session,
          {kPupilDialog, u"Entrée et choix des élèves     "_s + session.currentClass(),
           u"Cliquez ici sur le nom de l'élève. Au besoin, faites défiler la liste en utilisant les "
           u"flèches."_s,
           u"Si le nom de l'élève n'est pas dans la liste, cliquez sur Nouveau, puis tapez son prénom et son "
           u"nom de famille dans la case Nouveau. Cliquez ensuite sur Ajouter."_s,
           u"cmdNouveau"_s, u"&Nouveau"_s, u"Ton nom est déjà dans la liste\u202F!"_s,
           u"Tu n'as pas tapé ton nom dans la case Nouveau\u202F!"_s,
           u"Tu n'as pas cliqué sur ton nom\u202F!"_s,
           u"Tu n'as pas cliqué sur Ajouter\u202F; ton nom n'est pas dans la liste\u202F!"_s,
           QColor(192, 255, 192), names::NameKind::Pupil}),
      m_class(session.currentClass()) {
    session.windows().holdWhileOpen(this, {session.startWindow(), caller});
    session.changeMenus([](session::MenuState& m) { m.pupilDialogOpened(); });
    // A class name that could not name a register safely has no register:
    // its list stays empty and nothing is stored.
    std::string why;
    // When the class name is refused, openRegister is not called and m_file stays empty, which is
    // what stops storeAddedNames. The dialog still works: a pupil can be added and chosen for this
    // run. No message appears if no reason was given.
    if (const auto checked = names::ClassName::of(m_class.toStdString(), &why))
        openRegister(registers::pupilRegisterFile(*checked), u"La liste des élèves"_s);
    else if (!why.empty())
        messages::error(this,
                        u"Le nom de la classe «\u202F%1\u202F» ne peut pas servir de nom de fichier. "_s.arg(
                            qs(names::forMessage(m_class.toStdString()))) %
                            qs(why) % u" Les élèves ajoutés ne seront pas retenus."_s);
}

std::optional<QString> PupilDialog::addRefusal(const QString& typed) const {
    // Results files are named by the pupil alone: a pupil of another class
    // with this name would share this one's results.
    const std::string pupil = typed.toStdString();
    // The registers are gone through again at each Ajouter, so a pupil added to another class in
    // the meantime is taken into account.
    const auto others = registers::sharingResultsFile(registers::allPupils(m_session.state().folder()),
                                                      m_class.toStdString(), pupil, folderIgnoresCase());
    if (others.empty()) return std::nullopt;
    return qs(registers::sharedNameRefusal(pupil, others));
}

void PupilDialog::takeChoice(const QString& name) {
    storeAddedNames(name);
    m_session.change([&name](session::SessionState& s) { s.pupilChosen(name.toStdString()); });
}

// Goes round onOk, so names added but not yet confirmed are dropped and the session keeps the
// pupil it had.
void PupilDialog::abandon() { finish(); }

}  // namespace motavia::ui
