#include "platform/ui/look.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "platform/ui/screen_fit.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

QFont programFont(qreal pointSize, bool bold, bool italic) {
    QFont font(u"Times New Roman"_s);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // French in Latin letters needs no shaping (ligatures and kerning only):
    // skipping it makes laying text out much cheaper, on every window.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

namespace {

constexpr const char* kBackground = "motaviaBackground";

// Fills the part of a widget about to be painted with its background colour;
// the widget's own painting follows.
class BackgroundPainter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QColor colour = widget->property(kBackground).value<QColor>();
            if (colour.isValid()) {
                QPainter painter(widget);
                painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), colour);
            }
        }
        return false;
    }
};

}  // namespace

void paintBackground(QWidget* widget, const QColor& colour) {
    static BackgroundPainter* const painter = new BackgroundPainter(QCoreApplication::instance());
    widget->setProperty(kBackground, colour);
    widget->installEventFilter(painter);
    widget->update();
}

QColor backgroundColour(const QWidget* widget) { return widget->property(kBackground).value<QColor>(); }

void prepareWindow(QWidget* window, const QString& name, const QString& caption, const QColor& background) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFont(programFont(12));
    paintBackground(window, background);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void paintLabel(QLabel* label, const QColor& background, const QColor& text) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void setTextColour(QLabel* label, const QColor& text) {
    if (label->palette().color(QPalette::WindowText) == text) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}

RtfView* makePane(QWidget* parent, const QString& name, const QRect& geometry, const QString& fileName) {
    auto* pane = new RtfView(parent);
    pane->setObjectName(name);
    pane->setGeometry(geometry);
    if (!fileName.isEmpty()) pane->loadFile(fileName);
    return pane;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& toolTip,
                        const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QPushButton* makeFramedButton(QWidget* parent, const QString& name, const QString& text,
                              const QString& toolTip, const QString& frameName, const QColor& frameColour,
                              const QRect& frameGeometry) {
    auto* frame = new ShapeFrame(frameName, frameColour, 4, parent);
    frame->setGeometry(frameGeometry);
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(programFont(24));
    button->setToolTip(toolTip);
    button->setGeometry(frameGeometry.adjusted(8, 8, -8, -8));
    button->setAutoDefault(false);
    return button;
}

void centreOnScreen(QWidget* window) {
    fitToScreen(window);
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QPoint place = area.center() - QPoint(window->width() / 2, window->height() / 2);
    // The whole frame on the screen, the title bar first: a window's place is
    // its frame's top left corner.
    const QMargins frame = assumedFrame(window);
    const int outerWidth = window->width() + frame.left() + frame.right();
    const int outerHeight = window->height() + frame.top() + frame.bottom();
    place.setX(std::max(area.left(), std::min(place.x(), area.left() + area.width() - outerWidth)));
    place.setY(std::max(area.top(), std::min(place.y(), area.top() + area.height() - outerHeight)));
    window->move(place);
}

}  // namespace motavia::ui
