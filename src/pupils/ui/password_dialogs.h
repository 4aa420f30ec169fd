// The teacher password dialog, which opens teacher mode, and the dialog in
// which the teacher sets a new password.
#pragma once

#include <QDialog>
#include <QLineEdit>

namespace motavia::ui {

class Session;

// Show the dialog, or bring it to the front when it is open.
void openPasswordDialog(Session& session);
void openPasswordChangeDialog(Session& session);

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(Session& session);
    void reject() override;  // Escape presses "Annuler"

private:
    void onOk();
    void onCancel();

    Session& m_session;
    QLineEdit* m_password;
    bool m_leaving = false;
};

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeDialog(Session& session);
    void reject() override;

private:
    void onOk();
    void leave();

    Session& m_session;
    QLineEdit* m_new;
    QLineEdit* m_again;
    bool m_leaving = false;
};

}  // namespace motavia::ui
