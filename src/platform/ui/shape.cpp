#include "platform/ui/shape.h"

#include <QPainter>

#include <algorithm>

namespace motavia::ui {

ShapeFrame::ShapeFrame(const QString& name, const QColor& border, int width, QWidget* parent)
    : QWidget(parent), m_border(border), m_width(width) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeFrame::setBorderColor(const QColor& color) {
    if (color == m_border) return;
    m_border = color;
    update();
}

void ShapeFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(m_border);
    pen.setWidth(m_width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = m_width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

LineShape::LineShape(const QString& name, QPoint from, QPoint to, const QColor& colour, int thickness,
                     QWidget* parent)
    : QWidget(parent), m_colour(colour), m_thickness(std::max(thickness, 1)) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The widget covers the line and its thickness on every side.
    const QRect bounds =
        QRect(from, to).normalized().adjusted(-m_thickness, -m_thickness, m_thickness, m_thickness);
    setGeometry(bounds);
    m_from = from - bounds.topLeft();
    m_to = to - bounds.topLeft();
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(m_colour);
    pen.setWidth(m_thickness);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(m_from, m_to);
}

}  // namespace motavia::ui
