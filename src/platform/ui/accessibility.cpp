#include "platform/ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace motavia::ui {

namespace {

class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? widget()->windowTitle().trimmed() : name;
        }
        return QAccessibleWidget::text(t);
    }
};

// The places where a piece of `kind` may start or end in `text`, from 0 to its
// length, in order; a search that only moves forward and stops at the end.
std::vector<int> boundaries(const QString& text, QAccessible::TextBoundaryType kind) {
    std::vector<int> places{0};
    const auto type = kind == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype next = finder.toNextBoundary(); next > 0 && next < text.size(); next = finder.toNextBoundary())
        if (next > places.back()) places.push_back(static_cast<int>(next));
    if (text.size() > places.back()) places.push_back(static_cast<int>(text.size()));
    return places;
}

// The piece of `kind` of `text` that holds `offset`, then moved by `step`
// pieces (-1 the one before, 1 the one after); empty beyond the text.
std::pair<int, int> pieceOf(const QString& text, int offset, QAccessible::TextBoundaryType kind, int step) {
    const int length = static_cast<int>(text.size());
    if (kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary ||
        kind == QAccessible::NoBoundary)
        return step == 0 ? std::pair{0, length} : std::pair{0, 0};
    const std::vector<int> places = boundaries(text, kind);
    if (places.size() < 2) return {0, 0};
    const int at = std::clamp(offset, 0, length);
    auto piece = static_cast<int>(std::upper_bound(places.begin(), places.end(), at) - places.begin()) - 1;
    piece = std::min(piece, static_cast<int>(places.size()) - 2) + step;
    if (piece < 0 || piece + 1 >= static_cast<int>(places.size())) return {at, at};
    return {places[static_cast<std::size_t>(piece)], places[static_cast<std::size_t>(piece) + 1]};
}

// A one-line entry for screen readers. Qt 6.4's own never answers when asked
// for the word or the sentence at the start of a text that begins with a
// blank: its search for the start runs past the beginning of the text, and
// its search for the end then never ends, so the whole program freezes. The
// exercises' answer box begins with a blank on most levels, with the caret at
// the start, and a screen reader asks for the word there as the pupil moves
// by words. This one finds each piece with searches bounded by the text's
// ends, and answers the rest as Qt's does.
class LineEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // The text as a screen reader may know it: a password only as stars.
    QString shown() const {
        switch (edit()->echoMode()) {
            case QLineEdit::Normal: return edit()->text();
            case QLineEdit::NoEcho: return {};
            default: return QString(edit()->text().size(), u'*');
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shown();
        QString said = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && said.isEmpty()) said = edit()->placeholderText();
        return said;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        if (!edit()->isReadOnly()) edit()->setText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !edit()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText()) return;
        *start = static_cast<int>(edit()->selectionStart());
        *end = *start + static_cast<int>(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        // Where the character stands in the box, as a screen magnifier wants it.
        const QString text = edit()->displayText();
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics(edit()->font());
        const QRect inside = edit()->contentsRect();
        const int whole = metrics.horizontalAdvance(text);
        int left = inside.left();
        if (edit()->alignment() & Qt::AlignHCenter) left += (inside.width() - whole) / 2;
        else if (edit()->alignment() & Qt::AlignRight) left += inside.width() - whole;
        left += metrics.horizontalAdvance(text.left(offset));
        const QRect place(left, inside.top() + (inside.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return QRect(edit()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override {
        return piece(offset, kind, -1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override {
        return piece(offset, kind, 0, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override {
        return piece(offset, kind, 1, start, end);
    }

private:
    QString piece(int offset, QAccessible::TextBoundaryType kind, int step, int* start, int* end) const {
        const QString text = shown();
        if (offset == -2) offset = cursorPosition();  // the caret, as Qt's own takes it
        std::tie(*start, *end) = pieceOf(text, offset, kind, step);
        return text.mid(*start, *end - *start);
    }
};

// The program's own top-level windows, its announcers (notifications) and its
// one-line entries; menus, tool tips and pop-ups keep what Qt gives them, and
// so does the main window.
QAccessibleInterface* windowFactory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(edit);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || qobject_cast<QMenu*>(widget) || qobject_cast<QMainWindow*>(widget))
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return nullptr;
    return new WindowAccessible(widget,
                                qobject_cast<QDialog*>(widget) ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

Announcer::Announcer(QWidget* parent, const QString& objectName) : QWidget(parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::say(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace motavia::ui
