#include "platform/ui/shape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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

void ShapeFrame::scaleBy(qreal factor) {
    m_width = std::max(1, static_cast<int>(std::lround(m_width * factor)));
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

void LineShape::scaleBy(qreal factor) {
    const auto scale = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    m_from = QPoint(scale(m_from.x()), scale(m_from.y()));
    m_to = QPoint(scale(m_to.x()), scale(m_to.y()));
    m_thickness = std::max(1, scale(m_thickness));
    update();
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
