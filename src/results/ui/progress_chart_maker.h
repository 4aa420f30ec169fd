// What the chart module offers the progress chart window. The chart is drawn
// with Qt Charts, whose libraries (and the OpenGL ones they bring) would take
// a part of the program's start; most runs never show a chart, so the drawing
// lives in a module of its own (motavia_charts, beside the program) that
// progress_chart.cpp loads the first time a chart opens. Only this interface,
// made of plain Qt types, is shared between the two.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QtPlugin>

namespace motavia::ui {

// One level's line: x is a time in milliseconds since the epoch, y the score.
struct ChartLine {
    QString name;     // the level code, as the legend shows it
    QString toolTip;  // the level's title
    QList<QPointF> points;
};

struct ChartContent {
    QString title;
    QList<ChartLine> lines;
    int threshold = 0;      // drawn as a horizontal line
    QString thresholdName;  // its legend entry
    QDateTime from;         // the horizontal axis' range
    QDateTime to;
    QFont font;  // axes and legend
    QFont titleFont;
};

// What a chart shows, read back from it.
struct ShownLine {
    QString name;
    qsizetype points = 0;
    bool visible = true;
    bool threshold = false;
};

class ProgressChartMaker {
public:
    virtual ~ProgressChartMaker() = default;

    // A chart view of `content`, a child of `parent`. Clicking a level's
    // legend entry shows that level alone; clicking it again shows them all.
    virtual QWidget* makeView(const ChartContent& content, QWidget* parent) = 0;

    // The lines of a view made by makeView, in legend order.
    virtual QList<ShownLine> shownLines(const QWidget* view) const = 0;
};

}  // namespace motavia::ui

#define MOTAVIA_PROGRESS_CHART_IID "motavia.ProgressChartMaker/1"
Q_DECLARE_INTERFACE(motavia::ui::ProgressChartMaker, MOTAVIA_PROGRESS_CHART_IID)
