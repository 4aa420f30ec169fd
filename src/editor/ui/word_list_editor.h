// The word-list editor windows (frmChange11, frmChange20, frmChange21): one
// class configured by the level's record shape and the number of items a page
// shows. The teacher reads and changes the instruction and the 50 items page
// by page ("Suivants"), saves on the last page ("&Enregistrer") and leaves
// with "&Quitter", or at any moment with "&Annuler" (Escape and the close box
// do the same), which writes nothing. The rules are those of
// editor::EditorModel; the window shows its state and forwards the clicks.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>
#include <vector>

#include "editor/editor_model.h"

namespace motavia::ui {

class Session;

// Reads NIVEAU.txt in the working folder and shows the editor of the level it
// names, or brings that editor to the front when it is open (it keeps its
// level and its page). When NIVEAU.txt names no level, or the word-list file
// exists but cannot be read, an "Erreur" box says so and nothing opens
// (nullptr).
class WordListEditor;
WordListEditor* openWordListEditor(Session& session);

// The instruction box: it wraps a long instruction over several lines, but
// the instruction is one line of the file, so Enter is left to the window
// (it presses "&Enregistrer" when that is shown) and a line break pasted or
// dropped in becomes a blank.
class InstructionBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit InstructionBox(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class WordListEditor : public QDialog {
    Q_OBJECT
public:
    WordListEditor(Session& session, editor::EditorModel model);

    const editor::EditorModel& model() const { return m_model; }

protected:
    // Escape and the close box: "&Annuler".
    void reject() override;

private:
    void buildRows();
    QLineEdit* makeBox(editor::Field field, int row, const QRect& geometry);
    void showPage();
    void showButtons();
    editor::Typed typed() const;

    void onNext();
    void onSave();
    void onCancel();
    void leave();

    Session& m_session;
    editor::EditorModel m_model;
    QLabel* m_level = nullptr;
    InstructionBox* m_instruction = nullptr;
    // The boxes of each row, in file order of the record's fields.
    std::vector<std::vector<std::pair<editor::Field, QLineEdit*>>> m_rows;
    QPushButton* m_next = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_quit = nullptr;
    bool m_leaving = false;
};

}  // namespace motavia::ui
