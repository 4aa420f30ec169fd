/*
 * Asks for the teacher password and lets a new one be set. Each dialog holds the start window
 * while it is open and leaves through WindowRegistry::dismiss, after emptying its fields and
 * setting m_leaving so that reject does not run the leaving steps twice. PasswordDialog reads the
 * stored setting at OK and passes the outcome to the session; PasswordChangeDialog checks the two
 * entries against each other and stores the password without touching the session's state.
 */
#include "pupils/ui/password_dialogs.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "pupils/password.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

const QColor kOrange(255, 192, 128);

// The parent owns the field and deletes it. Password echo mode also keeps the text from being
// copied out of the field.
QLineEdit* makeSecretField(QWidget* parent, const QString& name, const QString& accessibleName,
                           const QString& tip, const QRect& geometry) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(u"lineedit-password-character: 42;"_s);  // shows "*"
    field->setToolTip(tip);
    field->setGeometry(geometry);
    return field;
}

// A title bar without a close button: the ways out offered are the two buttons and Escape.
constexpr auto kFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

void openPasswordDialog(Session& session) {
    session.windows().showOrRaise(u"frmMotDePasse"_s, [&session] { return new PasswordDialog(session); });
}

void openPasswordChangeDialog(Session& session) {
    session.windows().showOrRaise(u"frmChangerMotDePasse"_s,
                                  [&session] { return new PasswordChangeDialog(session); });
}

PasswordDialog::PasswordDialog(Session& session) : QDialog(nullptr, kFlags), m_session(session) {
    prepareWindow(this, u"frmMotDePasse"_s, u"Mot de passe"_s, kOrange);
    makeLabel(this, u"lblMotDePasse"_s, u"Tapez le mot de passe\u202F:"_s, QRect(16, 16, 260, 24));
    m_password = makeSecretField(this, u"txtMotDePasse"_s, u"Mot de passe"_s,
                                 u"Tapez le mot de passe dans cette zone."_s, QRect(16, 44, 260, 28));
    auto* ok = makeButton(this, u"cmdOK"_s, u"&OK"_s, u"Cliquez ici pour aller à la suite."_s,
                          QRect(16, 88, 120, 32));
    auto* cancel = makeButton(this, u"cmdAnnuler"_s, u"&Annuler"_s, u"Cliquez ici pour annuler."_s,
                              QRect(156, 88, 120, 32));
    ok->setDefault(true);
    // Without this, the button would become the default while it has the focus, and Enter would
    // cancel instead of pressing OK.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &PasswordDialog::onCancel);
    // The right button ends at 156 + 120 = 276 and the bottom edge of both at 88 + 32 = 120; a
    // margin of 16 gives 292 by 136.
    setFixedSize(292, 136);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
}

// One try per opening: the dialog closes after a wrong password as after a right one. The setting
// is read at each OK, so a password changed since the dialog was opened counts.
void PasswordDialog::onOk() {
    const pupils::PasswordSetting setting = pupils::readPasswordSetting();
    // The order of the two conditions matters: takeNotice is asked just when the file is damaged,
    // and its answer decides whether the message appears. The check below runs in either case,
    // with the same setting.
    if (setting.state == pupils::PasswordSetting::State::Damaged &&
        m_session.change(
            [](session::SessionState& s) { return s.takeNotice(session::Notice::DamagedPasswordFile); }))
        messages::error(this,
                        u"Le fichier du mot de passe (MOTDEPASSE.cfg) est endommagé\u202F: le mot de passe "
                        u"d'origine est de nouveau valable. Vous pouvez en choisir un autre dans le menu "
                        u"MDP, «\u202FChanger le mot de passe\u202F»."_s);
    if (pupils::checkPassword(m_password->text().toStdString(), setting))
        m_session.change([](session::SessionState& s) { s.rightPassword(); });
    else
        messages::error(this, u"Vous n'avez pas tapé le bon mot de passe\u202F!"_s);
    m_password->clear();
    // Must be set before dismiss: closing a QDialog can come back through reject, which would then
    // run onCancel and tell the menus that the password was cancelled.
    m_leaving = true;
    WindowRegistry::dismiss(this);
    // Brought to the front after the dismissal, since the start window is held while this dialog
    // is open.
    if (QWidget* start = m_session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
}

// Unlike onOk, this tells the menus that no password was given, and it does so before the window
// goes.
void PasswordDialog::onCancel() {
    m_password->clear();
    m_session.changeMenus([](session::MenuState& m) { m.passwordCancelled(); });
    m_leaving = true;
    WindowRegistry::dismiss(this);
}

// Escape, or closing the window from outside, is "Annuler".
void PasswordDialog::reject() {
    if (!m_leaving) onCancel();
}

// ---------------------------------------------------------------------------

PasswordChangeDialog::PasswordChangeDialog(Session& session) : QDialog(nullptr, kFlags), m_session(session) {
    prepareWindow(this, u"frmChangerMotDePasse"_s, u"Changer le mot de passe"_s, kOrange);
    makeLabel(this, u"lblNouveau"_s, u"Tapez le nouveau mot de passe\u202F:"_s, QRect(16, 16, 300, 24));
    m_new = makeSecretField(this, u"txtNouveau"_s, u"Nouveau mot de passe"_s,
                            u"Tapez ici le nouveau mot de passe."_s, QRect(16, 44, 300, 28));
    makeLabel(this, u"lblConfirmation"_s, u"Tapez-le une seconde fois\u202F:"_s, QRect(16, 84, 300, 24));
    m_again = makeSecretField(this, u"txtConfirmation"_s, u"Nouveau mot de passe, une seconde fois"_s,
                              u"Tapez ici le même mot de passe une seconde fois."_s, QRect(16, 112, 300, 28));
    auto* ok =
        makeButton(this, u"cmdOK"_s, u"&OK"_s, u"Cliquez ici pour enregistrer le nouveau mot de passe."_s,
                   QRect(16, 156, 140, 32));
    auto* cancel = makeButton(this, u"cmdAnnuler"_s, u"&Annuler"_s, u"Cliquez ici pour annuler."_s,
                              QRect(176, 156, 140, 32));
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &PasswordChangeDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &PasswordChangeDialog::leave);
    setFixedSize(332, 204);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
}

// Each refusal returns with the dialog still open; only a stored password leads to leave. The
// texts are compared as typed, so "Abc" and "abc" differ and a blank counts as a character.
void PasswordChangeDialog::onOk() {
    const QString typed = m_new->text();
    if (typed.isEmpty()) {
        messages::error(this, u"Vous n'avez pas tapé de nouveau mot de passe\u202F!"_s);
        return;
    }
    if (typed != m_again->text()) {
        messages::error(
            this, u"Les deux mots de passe tapés ne sont pas identiques\u202F! Tapez-les de nouveau."_s);
        // Both fields are emptied because the masked text does not show which of the two was
        // mistyped.
        m_new->clear();
        m_again->clear();
        m_new->setFocus();
        return;
    }
    // Converted to UTF-8 just as PasswordDialog::onOk does; if the two differed, a password with
    // accents could stop matching. After a failure the fields keep their text, so OK can be
    // pressed again.
    if (pupils::storePassword(typed.toStdString()) != textfile::Status::Ok) {
        messages::error(
            this,
            u"Le nouveau mot de passe n'a pas pu être enregistré dans le fichier "
            u"MOTDEPASSE.cfg\u202F: le dossier de travail est peut-être protégé en écriture ou plein. "
            u"L'ancien mot de passe reste valable."_s);
        return;
    }
    messages::information(this, u"Mot de passe"_s, u"Le nouveau mot de passe est enregistré."_s);
    leave();
}

// Shared by Annuler, Escape and a successful OK. It reports nothing to the session, so it suits
// all three.
void PasswordChangeDialog::leave() {
    m_new->clear();
    m_again->clear();
    m_leaving = true;
    WindowRegistry::dismiss(this);
}

void PasswordChangeDialog::reject() {
    // leave sets m_leaving before it dismisses the window, so a reject caused by that closing ends
    // here.
    if (!m_leaving) leave();
}

}  // namespace motavia::ui
