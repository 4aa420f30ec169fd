/*
 * Builds one editing window whose boxes are made once and refilled for each page of the word list.
 * An opening function checks the level and reads its file before the dialog exists. From then on
 * the model holds the stored content and the state, while the boxes hold what is being typed. Each
 * click gathers the boxes into one value, hands it to the model, then shows either the refusal or
 * the new state. Refilling the boxes overwrites them, so it may only follow a page the model has
 * accepted.
 */
#include "editor/ui/word_list_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

#include "catalogue/status_text.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_registry.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

using editor::Field;
using editor::State;

const QString kBoxTip = u"Clique ici pour corriger ce texte."_s;

// The window has a fixed size, so these numbers must fit together. Ten rows 38 apart end at 120 +
// 9 * 38 + 30 = 492, and five double rows 78 apart end at 120 + 4 * 78 + 34 + 30 = 496, both above
// the buttons at 512.
constexpr int kWidth = 675;
constexpr int kHeight = 562;
constexpr int kMargin = 12;
constexpr int kRowsTop = 120;
constexpr int kBoxHeight = 30;
constexpr int kButtonTop = 512;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 40;

const QColor kPink(255, 192, 203);
const QColor kLightGrey(224, 224, 224);
const QColor kLightYellow(255, 255, 192);
const QColor kBoxYellow(255, 255, 128);
const QColor kLightCyan(208, 255, 255);
const QColor kBoxCyan(128, 255, 255);
const QColor kLightGreen(192, 255, 192);
const QColor kBoxGreen(128, 240, 128);

// The switch has no default, so a compiler can point out a field that was given no colour; white
// is only the fallback.
QColor colourOf(Field field) {
    switch (field) {
        case Field::Category: return kBoxYellow;
        case Field::TargetLabel: return kBoxGreen;
        case Field::Phrase: return kLightCyan;
        case Field::Template: return kBoxCyan;
        case Field::Expected: return kLightGreen;
    }
    return Qt::white;
}

// The four places of the bottom buttons, left to right.
QRect buttonSlot(int slot) {
    // The gap is (675 - 600) / 5 = 15, which puts the slots at 15, 180, 345 and 510 and leaves 15
    // after the last one.
    constexpr int gap = (kWidth - 4 * kButtonWidth) / 5;
    return {gap + slot * (kButtonWidth + gap), kButtonTop, kButtonWidth, kButtonHeight};
}

}  // namespace

// NIVEAU.txt is read again at each call, so a bad level code is reported even when an editor is
// already open. Open editors are looked up by window name, not by level: with level 3 open, asking
// for 12A finds the same frmChange11.
WordListEditor* openWordListEditor(Session& session) {
    const std::filesystem::path folder = session.state().folder();
    const editor::LevelCode level = editor::readLevelCode(folder);
    if (const auto refusal = editor::levelRefusal(level)) {
        messages::error(QApplication::activeWindow(), qs(*refusal));
        return nullptr;
    }
    // The result is used without a test because levelRefusal lets through visible codes alone, and
    // each of these has a window.
    const editor::EditorWindow window = *editor::editorWindowOf(level.code);
    return session.windows().showOrRaise(qs(window.name), [&]() -> WordListEditor* {
        editor::WordListFileRead read = editor::readWordListFile(level.code, folder);
        // A missing file is accepted and gives empty boxes to fill. Other failures stop here: a
        // save rewrites the whole file, so an editor opened on content that was not read could
        // replace the real list with blanks.
        if (read.status != textfile::Status::Ok && read.status != textfile::Status::Missing) {
            messages::error(
                QApplication::activeWindow(),
                u"La liste de mots du niveau %1 ne peut pas être ouverte (fichier %2)\u202F: "_s.arg(
                    qs(level.code), qs(catalogue::wordListFile(level.code).value_or(std::string()))) %
                    qs(textfile::failureCause(read.status)));
            return nullptr;
        }
        return new WordListEditor(session, editor::EditorModel(level.code, window, std::move(read.file)));
    });
}

// ---------------------------------------------------------------------------

InstructionBox::InstructionBox(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves to the next box instead of being typed into the instruction, and the wrapping
    // below is display only: it adds no line break to the text.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void InstructionBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the dialog, which presses its default button. Modifiers
        // are not looked at, so Shift+Enter, which would insert a line separator, is stopped too.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InstructionBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QString text = source->text();
    // The pair must go before the single characters: "a\r\nb" becomes "a b", where replacing each
    // character alone would leave two blanks.
    text.replace(u"\r\n"_s, u" "_s);
    for (const QChar lineBreak :
         {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(lineBreak, u' ');
    insertPlainText(text);
}

// ---------------------------------------------------------------------------

WordListEditor::WordListEditor(Session& session, editor::EditorModel model)
    : QDialog(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session),
      m_model(std::move(model)) {
    prepareWindow(this, qs(m_model.window().name), qs(m_model.caption()), kPink);

    QLabel* title = makeLabel(this, u"lblTitre"_s, u"MOTAVIA"_s, QRect(kMargin, 8, 200, 40));
    title->setFont(programFont(20, true));
    title->setAlignment(Qt::AlignCenter);
    paintLabel(title, kLightGrey, colours::kTitleRed);

    m_level = makeLabel(this, u"lblNiveau"_s, QString(), QRect(kWidth - kMargin - 200, 8, 200, 40));
    m_level->setFont(programFont(16, true));
    m_level->setAlignment(Qt::AlignCenter);
    paintLabel(m_level, kLightYellow, Qt::black);

    QLabel* heading = makeLabel(this, u"Label1"_s, u"Consigne de l'exercice"_s, QRect(kMargin, 58, 120, 52));
    heading->setFont(programFont(12, true));
    heading->setWordWrap(true);

    m_instruction = new InstructionBox(this);
    m_instruction->setObjectName(u"txtConsigne"_s);
    m_instruction->setAccessibleName(u"Consigne"_s);
    m_instruction->setToolTip(kBoxTip);
    m_instruction->setFont(programFont(12));
    m_instruction->setGeometry(QRect(140, 56, kWidth - kMargin - 140, 56));

    // The tab chain made in buildRows starts at the instruction box, which must therefore exist by
    // now.
    buildRows();

    m_save = makeButton(this, u"cmdEnregistrer"_s, u"&Enregistrer"_s, QString(), buttonSlot(0));
    m_next = makeButton(this, u"cmdSuivants"_s, u"Suivants"_s, QString(), buttonSlot(1));
    m_cancel = makeButton(this, u"cmdAnnuler"_s, u"&Annuler"_s, QString(), buttonSlot(2));
    m_quit = makeButton(this, u"cmdQuitter"_s, u"&Quitter"_s, QString(), buttonSlot(3));
    for (QPushButton* button : {m_save, m_next, m_cancel, m_quit}) button->setFont(programFont(14, true));
    m_cancel->setToolTip(u"Clique ici pour fermer sans enregistrer."_s);
    m_save->setDefault(true);  // Enter saves while it is shown and enabled
    connect(m_next, &QPushButton::clicked, this, &WordListEditor::onNext);
    connect(m_save, &QPushButton::clicked, this, &WordListEditor::onSave);
    connect(m_cancel, &QPushButton::clicked, this, &WordListEditor::onCancel);
    connect(m_quit, &QPushButton::clicked, this, &WordListEditor::leave);

    setFixedSize(kWidth, kHeight);
    centreOnScreen(this);

    // Opening the editor is a teacher's action: teacher mode ends, and the
    // start window waits until the editor is gone.
    m_session.changeMenus([](session::MenuState& m) { m.wordListEditorOpened(); });
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});

    // This comes last because it writes to the level label, the boxes and the four buttons made
    // above.
    showPage();
}

QLineEdit* WordListEditor::makeBox(Field field, int row, const QRect& geometry) {
    auto* box = new QLineEdit(this);
    box->setObjectName(u"%1(%2)"_s.arg(qs(editor::boxName(field))).arg(row));
    box->setAccessibleName(
        u"%1, ligne %2"_s.arg(qs(editor::fieldTitle(field, m_model.window().shape))).arg(row + 1));
    box->setGeometry(geometry);
    box->setFont(programFont(12));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colourOf(field));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    // Only the windows of five items a page carry the tip on their item boxes.
    if (m_model.window().itemsPerPage == 5 && field != Field::TargetLabel) box->setToolTip(kBoxTip);
    return box;
}

void WordListEditor::buildRows() {
    const editor::EditorWindow& window = m_model.window();
    const int right = kWidth - kMargin;
    for (int r = 0; r < window.itemsPerPage; ++r) {
        std::vector<std::pair<Field, QLineEdit*>> boxes;
        const auto add = [&](Field field, int x, int y, int width) {
            boxes.emplace_back(field, makeBox(field, r, QRect(x, y, width, kBoxHeight)));
        };
        if (window.itemsPerPage == 10) {
            // One line an item: category, starting phrase, template, answer.
            const int y = kRowsTop + r * 38;
            // Boxes on a line are 6 apart: 12 + 85 = 97, then 103; 103 + 200 = 303, then 309; 309
            // + 148 = 457, then 463. The answer takes the remaining 200.
            add(Field::Category, kMargin, y, 85);
            add(Field::Phrase, 103, y, 200);
            add(Field::Template, 309, y, 148);
            add(Field::Expected, 463, y, right - 463);
        } else {
            // Two lines an item: the labels and a wide starting phrase, then
            // the template and a wide answer.
            const int y = kRowsTop + r * 78;
            if (window.shape == catalogue::RecordShape::B) {
                add(Field::Category, kMargin, y, 110);
                add(Field::TargetLabel, 128, y, 110);
                add(Field::Phrase, 244, y, right - 244);
            } else {
                add(Field::Category, kMargin, y, 160);
                add(Field::Phrase, 178, y, right - 178);
            }
            // The second line starts 34 below the first, 4 under its boxes, and ends at 64, which
            // leaves 14 before the next item at 78.
            add(Field::Template, kMargin, y + 34, 300);
            add(Field::Expected, 318, y + 34, right - 318);
        }
        // Tab goes through the boxes in file order, row after row.
        std::vector<std::pair<Field, QLineEdit*>> ordered;
        // The boxes were added in screen order and are sorted here into record order. A box whose
        // field is not in fieldsOf would be dropped from m_rows, and so never filled or read.
        for (const Field field : editor::fieldsOf(window.shape))
            for (const auto& box : boxes)
                if (box.first == field) ordered.push_back(box);
        m_rows.push_back(std::move(ordered));
    }
    QWidget* previous = m_instruction;
    for (const auto& row : m_rows)
        for (const auto& [field, box] : row) {
            // The previous box is carried from one row to the next, so the last box of a row leads
            // to the first of the following one.
            setTabOrder(previous, box);
            previous = box;
        }
}

void WordListEditor::showPage() {
    m_level->setText(qs(m_model.levelLabel()));
    m_instruction->setPlainText(qs(m_model.instruction()));
    // The model must return at least as many items as there are rows of boxes, since rows[r] is
    // not checked; both counts come from itemsPerPage.
    const std::vector<editor::Item> rows = m_model.rows();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (const auto& [field, box] : m_rows[r]) {
            box->setText(qs(editor::fieldOf(rows[r], field)));
            // setText leaves the cursor at the end, which would scroll a long text to its tail;
            // going back to 0 shows its beginning.
            box->setCursorPosition(0);
        }
    }
    showButtons();
}

// "Suivants" gives way to the other two on the last page, where "Quitter" is visible but greyed
// until the save succeeds; then "Enregistrer" is greyed instead. "Annuler" is left alone and stays
// usable in each state.
void WordListEditor::showButtons() {
    const State state = m_model.state();
    m_next->setVisible(state == State::Editing);
    m_save->setVisible(state != State::Editing);
    m_save->setEnabled(state == State::LastPage);
    m_quit->setVisible(state != State::Editing);
    m_quit->setEnabled(state == State::Saved);
}

editor::Typed WordListEditor::typed() const {
    editor::Typed typed;
    // The raw text keeps what the plain text would change (a non-breaking
    // blank would become a blank); a paragraph break, which the box lets
    // nothing bring in, would be a line break, which the model refuses.
    QString instruction = m_instruction->document()->toRawText();
    instruction.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    typed.instruction = instruction.toStdString();
    for (const auto& row : m_rows) {
        editor::Item item;
        // fieldOf gives a reference into the new item, so a field without a box, such as the
        // target label in shape A, stays empty.
        for (const auto& [field, box] : row) editor::fieldOf(item, field) = box->text().toStdString();
        typed.rows.push_back(std::move(item));
    }
    return typed;
}

void WordListEditor::onNext() {
    // On a refusal the boxes are not refilled, so the teacher corrects the text as typed.
    if (const auto refusal = m_model.next(typed())) {
        messages::error(this, qs(*refusal));
        return;
    }
    showPage();
    if (!m_rows.empty() && !m_rows.front().empty()) m_rows.front().front().second->setFocus();
}

void WordListEditor::onSave() {
    if (m_model.state() != State::LastPage) return;
    // The boxes are read once, so the page that is checked and confirmed is the very page that is
    // written.
    const editor::Typed page = typed();
    const editor::SaveCheck check = m_model.checkSave(page);
    if (check.refusal) {
        messages::error(this, qs(*check.refusal));
        return;
    }
    if (check.warning && !messages::confirm(this, qs(*check.warning))) return;
    const textfile::Status status = m_model.save(page, m_session.state().folder());
    if (status != textfile::Status::Ok) {
        messages::error(
            this, u"Le fichier %1 n'a pas pu être enregistré\u202F: "_s.arg(qs(m_model.fileName())) %
                      qs(textfile::failureCause(status)) % u" L'ancien fichier reste tel qu'il était."_s);
        // The state is still LastPage here, so "Enregistrer" stays enabled for another try.
        return;
    }
    showButtons();
    // The save button has just been disabled, so the focus moves to the button that is now useful.
    m_quit->setFocus();
}

void WordListEditor::onCancel() {
    // Changes on pages already passed with "Suivants" count too, so the question can appear even
    // when the current page is untouched.
    if (m_model.changed(typed()) &&
        !messages::confirm(this, u"Fermer sans enregistrer les changements\u202F?"_s))
        return;
    leave();
}

void WordListEditor::leave() {
    // Set before the window is dismissed, so that a reject() arriving while it closes does not ask
    // the question again.
    m_leaving = true;
    WindowRegistry::dismiss(this);
    if (QWidget* start = m_session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
}

void WordListEditor::reject() {
    // QDialog::reject is not called, so the dialog stays open when the teacher declines; the
    // closing itself is done in leave().
    if (!m_leaving) onCancel();
}

}  // namespace motavia::ui
