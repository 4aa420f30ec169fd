// The class table (frmTableauClasse), the teacher's view of a whole class:
// one row per pupil of the class's register, in its order, one column per
// level played by someone (in the order of the catalogue, each erased-phrase
// level after its visible one); each cell holds the pupil's last score at that
// level, coloured from red (below the threshold of SEUIL.txt) to green, with
// its date as tool tip. Clicking a score opens the pupil's complete results
// for that level when there are some; clicking a name opens the pupil's
// progress chart; clicking a heading sorts by that column. "Exporter…" writes
// every series of the class to a CSV file for a spreadsheet.
//
// The window reads the files once, when it opens; it writes nothing into the
// working folder except the hand-over file the complete-results window reads
// (NIVEAU_RES_COMP.txt, as the level chooser writes it). It disables the start
// window while it is open.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "results/progress.h"

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace motavia::ui {

class Session;
class ClassTableModel;

// Shows the table of the current class, or brings it to the front when it is
// open.
void openClassTable(Session& session);  // mnuTableauClasse

// How the export asks for the file to write: the parameters of
// QFileDialog::getSaveFileName (parent, caption, proposed file, filter); an
// empty answer cancels. Tests replace it; nullptr restores the real dialog.
using SaveFileAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& proposed,
                                            const QString& filter)>;
void setSaveFileAsker(SaveFileAsker asker);

// The file the export proposes: "Résultats <class>.csv" in the user's
// documents folder, or, when that folder is the working folder or inside it,
// in the first of the home folder and the root that is not.
QString proposedExportFile(const QString& className, const std::filesystem::path& workingFolder);

class ClassTableWindow : public QDialog {
    Q_OBJECT
public:
    static const QString kName;  // "frmTableauClasse"

    explicit ClassTableWindow(Session& session);
    void reject() override;

    // The class as read when the window opened.
    const results::ClassTable& table() const;

private:
    void onClicked(const QModelIndex& index);
    void exportResults();
    void leave();

    Session& m_session;
    ClassTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    bool m_leaving = false;
};

}  // namespace motavia::ui
