// The documentation window, which shows the teachers' guide DOCUMENTATION.rtf
// of the working folder, and the About window, which names the program and
// sums up what it is for. Neither writes anything.
#pragma once

#include <QDialog>
#include <QWidget>

namespace motavia::ui {

class Session;
class RtfView;

// Shows the window, or brings it to the front when it is open.
void openDocumentation(Session& session);
void openAbout(Session& session);

// frmDoc: not modal, every other window stays usable beside it. Its
// "&Fermer" button is the only way the user can close it.
class DocumentationWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentationWindow(QWidget* parent = nullptr);

    RtfView* view() const { return m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RtfView* m_view;
};

// frmApropos: the start window is disabled while it is open; "&OK", Enter,
// Escape and a close from the system all leave it and give the start window back.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Session& session);
    void reject() override;  // Escape presses "&OK"

private:
    void leave();

    Session& m_session;
    bool m_leaving = false;
};

}  // namespace motavia::ui
