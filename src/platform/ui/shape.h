// Frames and lines drawn on a window: a rectangle with a coloured border,
// placed around other controls, and a straight line. Neither takes mouse clicks.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace motavia::ui {

class ShapeFrame : public QWidget {
    Q_OBJECT
public:
    ShapeFrame(const QString& name, const QColor& border, int width, QWidget* parent);

    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& color);
    int borderWidth() const { return m_width; }
    // Thins the border with the window's content (never below one pixel).
    void scaleBy(qreal factor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border;
    int m_width;
};

// A straight line drawn on a window; it never takes mouse clicks.
class LineShape : public QWidget {
    Q_OBJECT
public:
    // From `from` to `to` in the parent's coordinates.
    LineShape(const QString& name, QPoint from, QPoint to, const QColor& colour, int thickness,
              QWidget* parent);

    QPoint from() const { return m_from + pos(); }
    QPoint to() const { return m_to + pos(); }
    // Follows the window's content when it shrinks: the widget's geometry is
    // scaled by the window, the line's ends and thickness here.
    void scaleBy(qreal factor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;  // in the line's own coordinates
    QPoint m_to;
    QColor m_colour;
    int m_thickness;
};

}  // namespace motavia::ui
