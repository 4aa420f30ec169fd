// The class dialog and the pupil dialog: twins that let the user pick a name
// in a register or add one to it first. Both disable the start window while
// they are open and can only be left by a successful OK.
#pragma once

#include <optional>

#include <QColor>
#include <QDialog>
#include <QPushButton>

#include "catalogue/name_list.h"
#include "catalogue/name_rules.h"

namespace motavia::ui {

class Session;
class SimpleCombo;

// Show the class dialog (closing an open pupil dialog first), or bring it to
// the front when it is open.
void openClassDialog(Session& session);
// The same for the pupil dialog of the current class. `caller` is the
// exercise window whose "Autre élève" asks for another pupil, or nullptr.
void openPupilDialog(Session& session, QWidget* caller);

// The texts that make one twin differ from the other.
struct NameDialogTexts {
    QString objectName;
    QString caption;
    QString label3;
    QString label1;
    QString newButtonName;  // "cmdNouvelle" / "cmdNouveau"
    QString newButtonText;
    QString alreadyListed;  // "Ajouter" with a listed name
    QString nothingTyped;   // "Ajouter" with an empty entry line
    QString nothingChosen;  // OK with an empty entry line
    QString notAdded;       // OK with a name not in the list
    QColor background;
    names::NameKind kind;
};

class NameDialog : public QDialog {
    Q_OBJECT
public:
    SimpleCombo* combo() const { return m_combo; }

    // Escape presses OK.
    void reject() override;

protected:
    NameDialog(Session& session, const NameDialogTexts& texts);

    // Reads the register `file` (a UTF-8 name of the working folder) into the
    // list. A register that exists but cannot be read is said so, and is then
    // never written by this dialog.
    void openRegister(const std::string& file, const QString& listName);
    // Fills the list.
    void loadNames(names::NameList names);
    // The names the list shows now.
    std::vector<std::string> listedNames() const;
    // Whether the working folder takes names that differ only in case for one
    // file (textfile::ignoresCase), found once for the dialog.
    bool folderIgnoresCase() const;
    // Adds the names added with "Ajouter" to the register, under the working
    // folder's lock and in the list's order, so that another copy of the
    // program adding names at the same time loses none. Writes nothing when no
    // name was added. When the register cannot be written, says so: the name
    // chosen is still taken for this run.
    void storeAddedNames(const QString& chosen);
    // Does the work of a successful OK with the chosen name; the dialog closes
    // after it.
    virtual void takeChoice(const QString& name) = 0;
    // Why a typed name may not be added beyond the rules every list has;
    // nullopt when it may.
    virtual std::optional<QString> addRefusal(const QString& typed) const;
    // Leaves for good: the dialog closes after this.
    void finish();

    void closeEvent(QCloseEvent* event) override;

    Session& m_session;
    NameDialogTexts m_texts;

private:
    void onNew();
    void onAdd();
    void onOk();

    SimpleCombo* m_combo;
    bool m_finished = false;
    std::string m_file;      // the register, "" when none can be named
    QString m_listName;      // "La liste des classes", as messages say it
    bool m_readable = true;  // false: the register exists but could not be read
    mutable std::optional<bool> m_ignoresCase;
    std::vector<std::string> m_added;
};

class ClassDialog : public NameDialog {
    Q_OBJECT
public:
    explicit ClassDialog(Session& session);

private:
    void takeChoice(const QString& name) override;
};

class PupilDialog : public NameDialog {
    Q_OBJECT
public:
    // `caller` is the exercise window whose "Autre élève" opened the dialog
    // (held while the dialog is open; it shows the chosen pupil from the
    // session), or nullptr when it was opened from the start window.
    PupilDialog(Session& session, QWidget* caller);

    // Closes the dialog without its OK (another dialog takes over).
    void abandon();

private:
    void takeChoice(const QString& name) override;
    std::optional<QString> addRefusal(const QString& typed) const override;

    QString m_class;
};

}  // namespace motavia::ui
