// The class dialog and the pupil dialog: twins that let the user pick a name
// in a register or add one to it first. Both disable the start window while
// they are open and can only be left by a successful OK.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "pupils/name_rules.h"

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
    pupils::NameKind kind;
};

class NameDialog : public QDialog {
    Q_OBJECT
public:
    SimpleCombo* combo() const { return m_combo; }

    // Escape presses OK.
    void reject() override;

protected:
    NameDialog(Session& session, const NameDialogTexts& texts);

    // Fills the list from the register (read when the dialog opens).
    void loadNames(const std::vector<std::string>& names);
    // Does the work of a successful OK with the chosen name; false keeps the
    // dialog open.
    virtual bool takeChoice(const QString& name) = 0;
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
};

class ClassDialog : public NameDialog {
    Q_OBJECT
public:
    explicit ClassDialog(Session& session);

private:
    bool takeChoice(const QString& name) override;
};

class PupilDialog : public NameDialog {
    Q_OBJECT
public:
    // `caller` is the exercise window whose "Autre élève" opened the dialog,
    // or nullptr when it was opened from the start window.
    PupilDialog(Session& session, QWidget* caller);

    // Closes the dialog without its OK (another dialog takes over).
    void abandon();

private:
    bool takeChoice(const QString& name) override;

    QString m_class;
    QPointer<QWidget> m_caller;
};

}  // namespace motavia::ui
