// The chart module: draws a pupil's progress with Qt Charts. It is built as a
// module of its own, not into the ui library (see progress_chart_maker.h).
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QToolTip>
#include <QValueAxis>

#include <array>
#include <cmath>
#include <limits>

#include "results/ui/progress_chart_maker.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// Colours far enough apart to tell a dozen lines from one another; more lines
// go round again.
const std::array<QColor, 12> kLineColours{
    QColor(31, 119, 180), QColor(214, 39, 40),   QColor(44, 160, 44), QColor(148, 103, 189),
    QColor(255, 127, 14), QColor(23, 190, 207),  QColor(140, 86, 75), QColor(227, 119, 194),
    QColor(188, 189, 34), QColor(127, 127, 127), QColor(0, 0, 128),   QColor(128, 128, 0),
};

// Black, so that no level's line can be taken for it.
const QColor kThresholdColour(0, 0, 0);
const char* const kThresholdProperty = "motavia_threshold";

// The chart of a view: one per view, the view's own.
QChart* chartOf(const QWidget* view) {
    const auto* chartView = qobject_cast<const QChartView*>(view);
    return chartView ? chartView->chart() : nullptr;
}

// The point nearest in time to `x`.
const QPointF* nearestPoint(const QList<QPointF>& points, qreal x) {
    const QPointF* best = nullptr;
    qreal distance = std::numeric_limits<qreal>::max();
    for (const QPointF& p : points) {
        if (std::abs(p.x() - x) < distance) {
            distance = std::abs(p.x() - x);
            best = &p;
        }
    }
    return best;
}

// Shows `alone` by itself, or every level when it is already shown alone.
// Hidden lines keep their legend entry, greyed, so they can be clicked back.
class LegendSolo : public QObject {
public:
    LegendSolo(QChart* chart, QObject* parent) : QObject(parent), m_chart(chart) {}

    void clicked(QAbstractSeries* series) {
        m_alone = m_alone == series ? nullptr : series;
        for (QAbstractSeries* s : m_chart->series()) {
            if (s->property(kThresholdProperty).toBool()) continue;
            s->setVisible(!m_alone || s == m_alone);
        }
        for (QLegendMarker* marker : m_chart->legend()->markers()) {
            marker->setVisible(true);  // hiding a line hides its entry: keep it
            QColor ink = marker->labelBrush().color();
            ink.setAlphaF(marker->series()->isVisible() ? 1.0f : 0.35f);
            marker->setLabelBrush(ink);
        }
    }

private:
    QChart* m_chart;
    QPointer<QAbstractSeries> m_alone;
};

// The chart's texts follow the view's font: when a window too large for its
// screen shrinks its content, the view's font shrinks with it, and so do the
// title, the axes and the legend, in the same proportion.
class ChartFontFollower : public QObject {
public:
    ChartFontFollower(QChartView* view, const ChartContent& content)
        : QObject(view), m_view(view), m_font(content.font), m_titleFont(content.titleFont),
          m_designPoints(view->font().pointSizeF()) {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::FontChange && m_designPoints > 0) follow();
        return false;
    }

private:
    static QFont scaledFont(QFont font, qreal factor) {
        font.setPointSizeF(font.pointSizeF() * factor);
        return font;
    }
    void follow() {
        const qreal factor = m_view->font().pointSizeF() / m_designPoints;
        if (factor <= 0 || factor == m_factor) return;
        m_factor = factor;
        QChart* chart = m_view->chart();
        const QFont font = scaledFont(m_font, factor);
        chart->setTitleFont(scaledFont(m_titleFont, factor));
        for (QAbstractAxis* axis : chart->axes()) {
            axis->setLabelsFont(font);
            axis->setTitleFont(font);
        }
        chart->legend()->setFont(font);
        m_view->setMinimumSize(chart->effectiveSizeHint(Qt::MinimumSize).toSize());
    }

    QChartView* m_view;
    QFont m_font;
    QFont m_titleFont;
    qreal m_designPoints;
    qreal m_factor = 1.0;
};

}  // namespace

class ProgressChartPlugin : public QObject, public ProgressChartMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MOTAVIA_PROGRESS_CHART_IID)
    Q_INTERFACES(motavia::ui::ProgressChartMaker)

public:
    QWidget* makeView(const ChartContent& content, QWidget* parent) override {
        auto* chart = new QChart;
        chart->setTitle(content.title);
        chart->setTitleFont(content.titleFont);
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setMargins(QMargins(8, 8, 8, 8));

        auto* time = new QDateTimeAxis;
        time->setFormat(u"dd/MM/yy"_s);
        time->setRange(content.from, content.to);
        time->setTickCount(7);
        time->setLabelsFont(content.font);
        time->setTitleText(u"Date"_s);
        time->setTitleFont(content.font);
        chart->addAxis(time, Qt::AlignBottom);

        auto* score = new QValueAxis;
        score->setRange(0, 100);
        score->setTickCount(11);
        score->setLabelFormat(u"%d"_s);
        score->setLabelsFont(content.font);
        score->setTitleText(u"Score"_s);
        score->setTitleFont(content.font);
        chart->addAxis(score, Qt::AlignLeft);

        auto attach = [&](QLineSeries* series) {
            chart->addSeries(series);
            series->attachAxis(time);
            series->attachAxis(score);
        };

        std::size_t colour = 0;
        for (const ChartLine& line : content.lines) {
            auto* series = new QLineSeries;
            series->setName(line.name);
            series->append(line.points);
            QPen pen(kLineColours[colour++ % kLineColours.size()]);
            pen.setWidth(3);
            series->setPen(pen);
            series->setPointsVisible(true);
            series->setMarkerSize(11);
            attach(series);
            // The level's title, with the score and date of the nearest series.
            const QString title = line.toolTip;
            QObject::connect(
                series, &QLineSeries::hovered, series, [series, title](const QPointF& at, bool entering) {
                    if (!entering) {
                        QToolTip::hideText();
                        return;
                    }
                    const QList<QPointF> points = series->points();
                    const QPointF* p = nearestPoint(points, at.x());
                    QString text = title;
                    if (p)
                        text += u"\n"_s % QString::number(qRound(p->y())) % u" le "_s %
                                QDateTime::fromMSecsSinceEpoch(qint64(p->x())).toString(u"dd/MM/yyyy"_s);
                    QToolTip::showText(QCursor::pos(), text);
                });
        }

        auto* threshold = new QLineSeries;
        threshold->setName(content.thresholdName);
        threshold->setProperty(kThresholdProperty, true);
        threshold->append(qreal(content.from.toMSecsSinceEpoch()), content.threshold);
        threshold->append(qreal(content.to.toMSecsSinceEpoch()), content.threshold);
        QPen dashed(kThresholdColour);
        dashed.setWidth(2);
        dashed.setStyle(Qt::DashLine);
        threshold->setPen(dashed);
        attach(threshold);

        QLegend* legend = chart->legend();
        legend->setAlignment(Qt::AlignBottom);
        legend->setFont(content.font);
        legend->setShowToolTips(true);

        auto* view = new QChartView(chart, parent);
        view->setRenderHint(QPainter::Antialiasing);
        // A line hidden from the legend must go whole: with partial updates its
        // round points leave bits of themselves behind.
        view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        // The least size the chart's texts need is known before the window is
        // shown (the view sets it itself only once shown), so that a window
        // fitted to a small screen counts it.
        view->setMinimumSize(chart->effectiveSizeHint(Qt::MinimumSize).toSize());
        new ChartFontFollower(view, content);
        auto* solo = new LegendSolo(chart, view);
        for (QLegendMarker* marker : legend->markers()) {
            QAbstractSeries* series = marker->series();
            if (series->property(kThresholdProperty).toBool()) continue;
            QObject::connect(marker, &QLegendMarker::clicked, solo,
                             [solo, series] { solo->clicked(series); });
            const QString tip = [&] {
                for (const ChartLine& line : content.lines)
                    if (line.name == series->name()) return line.toolTip;
                return QString();
            }();
            QObject::connect(marker, &QLegendMarker::hovered, marker, [tip](bool entering) {
                if (entering)
                    QToolTip::showText(QCursor::pos(), tip);
                else
                    QToolTip::hideText();
            });
        }
        return view;
    }

    QList<ShownLine> shownLines(const QWidget* view) const override {
        QList<ShownLine> shown;
        const QChart* chart = chartOf(view);
        if (!chart) return shown;
        for (QAbstractSeries* s : chart->series()) {
            const auto* xy = qobject_cast<const QXYSeries*>(s);
            shown.append(ShownLine{s->name(), xy ? xy->count() : 0, s->isVisible(),
                                   s->property(kThresholdProperty).toBool()});
        }
        return shown;
    }
};

}  // namespace motavia::ui

#include "progress_chart_plugin.moc"
