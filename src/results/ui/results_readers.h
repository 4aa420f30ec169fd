// The two results readers. frmLecRésElCh shows the whole results file of the
// current pupil; frmLectRésultElèves lists, for the current class and a level
// the teacher types, each pupil with that pupil's results lines of the level.
// Both disable the start window while they are open and write nothing.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace motavia::ui {

class Session;

// Show the reader, or bring it to the front when it is open.
void openPupilResultsReader(Session& session);  // frmLecRésElCh
// Also turns the six results entries of the start window off when it opens.
void openClassResultsReader(Session& session);  // frmLectRésultElèves

// frmLecRésElCh: "Graphique" opens the pupil's progress chart; "&Fermer"
// closes it; Escape, and a close asked by the window system, do the same.
class PupilResultsReader : public QDialog {
    Q_OBJECT
public:
    static const QString kName;

    explicit PupilResultsReader(Session& session);
    void reject() override;

private:
    void leave();

    Session& m_session;
    QPlainTextEdit* m_text;
    bool m_leaving = false;
};

// frmLectRésultElèves: "&Afficher" (Enter) appends the listing of the typed
// level, "&Effacer" empties the list, "&Fermer" (Escape) closes the window.
class ClassResultsReader : public QDialog {
    Q_OBJECT
public:
    static const QString kName;

    explicit ClassResultsReader(Session& session);
    void reject() override;

private:
    void onShow();
    void leave();

    Session& m_session;
    QLineEdit* m_level;
    QListWidget* m_list;
    QPushButton* m_close;
    bool m_leaving = false;
};

}  // namespace motavia::ui
