// The class table. A class of 30 pupils, each with a results file of 45
// levels x 20 series (900 lines). In the same run the same register and files
// are read with a plain std::ifstream getline loop, and each benchmark gives
// its ratio to that reading as a counter:
//   BM_ClassTable                   reads the register and the files and builds
//                                   the table (last score per pupil and level);
//                                   goal: at most 3.
//   BM_ClassTableWindow_Build       makes the window on the same class, table
//                                   included; goal: at most 3.
//   BM_ClassTableWindow_FirstPaint  also shows it, up to its first paint (some
//                                   500 cells on a 1240 x 900 window): the
//                                   toolkit's painting comes on top, given for
//                                   information.
//   BM_ClassTableWindow_FirstPaintAgainstBareTable
//                                   the same opening against a bare table view
//                                   of the window's size on a standard item
//                                   model holding the same cells (texts and
//                                   colours, made beforehand), shown up to its
//                                   first paint: what showing those cells costs
//                                   the toolkit by itself. For information.
//   BM_ProgressChart_HeapGrowth     the heap left by 50 openings of a pupil's
//                                   progress chart (900 series on 45 lines);
//                                   goal: at most 1 MB.
#include <QApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "class_fixture.h"
#include "exercise/results_record.h"
#include "heap.h"
#include "results/progress.h"
#include "results/ui/class_table.h"
#include "results/ui/progress_chart.h"
#include "session/ui/session.h"

namespace {

using motavia::bench::BenchFolder;
using motavia::bench::Clock;
using motavia::bench::getlineBaseline;
using motavia::bench::kPupils;
using motavia::bench::secondsSince;
namespace textfile = motavia::textfile;

constexpr int kSeriesPerLevel = 20;

// 20 series of each of the 45 levels, played in turn over the school year,
// with varied scores.
std::vector<std::string> resultsLines() {
    std::vector<std::string> lines;
    int i = 0;
    for (int round = 0; round < kSeriesPerLevel; ++round)
        for (const motavia::catalogue::Level& level : motavia::catalogue::levels()) {
            lines.push_back(motavia::resultsline::format(level.visible, (i * 7) % 101,
                                                         {1 + i % 28, 1 + (i / 28) % 12, 2023 + i / 336}));
            ++i;
        }
    return lines;
}

// Times `build` against the baseline on the class of 30 pupils, with its threshold.
void compareWithBaseline(
    benchmark::State& state, const std::function<bool()>& build, const std::function<void()>& tidy = [] {}) {
    BenchFolder folder;
    if (motavia::bench::writeClass(resultsLines()).empty() ||
        textfile::writeLines("SEUIL.txt", {"90"}) != textfile::Status::Ok) {
        state.SkipWithError("fixture not written");
        return;
    }
    motavia::bench::compareWithBaseline(state, build, "the table does not hold every pupil and level", tidy);
}

void BM_ClassTable(benchmark::State& state) {
    compareWithBaseline(state, [] {
        const motavia::results::ClassTable table = motavia::results::readClassTable("CM1");
        benchmark::DoNotOptimize(table.rows.data());
        return table.rows.size() == kPupils && table.codes.size() == motavia::catalogue::levels().size() &&
               table.rows.back().cells.back().has_value();
    });
}

// The window on the class; `shown` also shows it and lets its first paint
// happen.
void classTableWindow(benchmark::State& state, bool shown) {
    motavia::ui::Session session;
    session.change([](motavia::session::SessionState& s) { s.classChosen("CM1"); });
    motavia::ui::ClassTableWindow* window = nullptr;
    compareWithBaseline(
        state,
        [&] {
            window = new motavia::ui::ClassTableWindow(session);
            if (shown) {
                window->show();
                QApplication::processEvents();
            }
            const auto* grid = window->findChild<QTableView*>(QStringLiteral("grdClasse"));
            return grid && grid->model()->rowCount() == kPupils &&
                   grid->model()->columnCount() == 1 + static_cast<int>(motavia::catalogue::levels().size());
        },
        [&] {
            delete window;
            window = nullptr;
        });
}

void BM_ClassTableWindow_Build(benchmark::State& state) { classTableWindow(state, false); }
void BM_ClassTableWindow_FirstPaint(benchmark::State& state) { classTableWindow(state, true); }

void BM_ClassTableWindow_FirstPaintAgainstBareTable(benchmark::State& state) {
    BenchFolder folder;
    if (motavia::bench::writeClass(resultsLines()).empty() ||
        textfile::writeLines("SEUIL.txt", {"90"}) != textfile::Status::Ok) {
        state.SkipWithError("fixture not written");
        return;
    }
    motavia::ui::Session session;
    session.change([](motavia::session::SessionState& s) { s.classChosen("CM1"); });
    // The window's cells, headers and size, taken once.
    QStandardItemModel cells;
    QSize size;
    {
        motavia::ui::ClassTableWindow window(session);
        const auto* grid = window.findChild<QTableView*>(QStringLiteral("grdClasse"));
        const QAbstractItemModel* model = grid->model();
        cells.setRowCount(model->rowCount());
        cells.setColumnCount(model->columnCount());
        for (int column = 0; column < model->columnCount(); ++column)
            cells.setHeaderData(column, Qt::Horizontal, model->headerData(column, Qt::Horizontal));
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex from = model->index(row, column);
                auto* item = new QStandardItem(from.data().toString());
                item->setBackground(from.data(Qt::BackgroundRole).value<QColor>());
                item->setToolTip(from.data(Qt::ToolTipRole).toString());
                cells.setItem(row, column, item);
            }
        size = window.size();
    }
    motavia::ui::ClassTableWindow* window = nullptr;
    motavia::bench::pairedRounds(
        state, "bare_table",
        [&] {
            QTableView view;
            view.setModel(&cells);
            view.resize(size);
            view.show();
            QApplication::processEvents();
        },
        [&] {
            window = new motavia::ui::ClassTableWindow(session);
            window->show();
            QApplication::processEvents();
            return window->findChild<QTableView*>(QStringLiteral("grdClasse")) != nullptr;
        },
        "the window has no table",
        [&] {
            delete window;
            window = nullptr;
        });
}

void BM_ProgressChart_HeapGrowth(benchmark::State& state) {
    if (!motavia::ui::progressChartAvailable()) {
        state.SkipWithError("the chart module is missing");
        return;
    }
    BenchFolder folder;
    const std::vector<std::string> pupils = motavia::bench::writeClass(resultsLines());
    if (pupils.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    motavia::ui::Session session;
    session.change([](motavia::session::SessionState& s) { s.classChosen("CM1"); });
    const QString pupil = QString::fromStdString(pupils.front());
    motavia::bench::heapGrowth(state, [&] {
        auto* chart = new motavia::ui::ProgressChartWindow(session, pupil);
        chart->show();
        QApplication::processEvents();
        const bool drawn = chart->chartView() != nullptr;
        delete chart;
        return drawn;
    });
}

}  // namespace

BENCHMARK(BM_ClassTable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassTableWindow_Build)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassTableWindow_FirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassTableWindow_FirstPaintAgainstBareTable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressChart_HeapGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);
