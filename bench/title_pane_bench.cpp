// How long a title pane takes to fill, compared with the toolkit's own HTML import of
// the same content in the same run. The ratio, not the absolute time, is the goal:
// loading one RTF file (read, parse, build the document) should cost about what
// setting the equivalent HTML, already in memory, costs. The parse and the document
// build are also timed alone, to show where the time goes.
//
// Each load should lay the pane's document out once: layout_passes counts the layout
// passes per load (a pane shown before it is loaded is laid out at once; one not shown
// yet, when it is shown). BM_StartPanes makes, loads and shows the eleven panes of the
// start window the way it does at start-up, against the same panes left empty.
//
// main() also prints the ratios of the other benchmark files (opening an exercise
// window, a lesson page) and the memory figures of rtf_memory_bench.cpp against their goal.
#include "catalogue/catalogue.h"
#include "platform/rtf_reader.h"
#include "platform/ui/rtf_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QString::fromUtf8(MOTAVIA_BENCH_FIXTURES);
const QString kContent = QString::fromUtf8(MOTAVIA_BENCH_FIXTURES "/../../content");
const QString kTitlePane = u"title_pane.rtf"_s;

// Counts the layout passes of a pane's document: each pass ends with the layout's update().
class LayoutPasses {
public:
    explicit LayoutPasses(const QTextEdit& pane)
        : m_connection(QObject::connect(pane.document()->documentLayout(),
                                        &QAbstractTextDocumentLayout::update, [this] { ++m_count; })) {}
    ~LayoutPasses() { QObject::disconnect(m_connection); }
    LayoutPasses(const LayoutPasses&) = delete;
    LayoutPasses& operator=(const LayoutPasses&) = delete;

    long count() const { return m_count; }

private:
    long m_count = 0;
    QMetaObject::Connection m_connection;
};

double perIteration(long count, const benchmark::State& state) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
}

// The content of bench/fixtures/title_pane.rtf written by hand as HTML.
const QString kTitlePaneHtml =
    u"<p align=\"center\" style=\"margin:0\"><span style=\"font-family:'Times New Roman'; "
    u"font-size:14pt; font-weight:700; color:#c00000;\">Le f\u00e9minin des adjectifs</span></p>"
    u"<p align=\"center\" style=\"margin:0\"><span style=\"font-family:'Times New Roman'; "
    u"font-size:12pt; color:#000000;\">Accorde l'adjectif avec le nom qu'il qualifie.</span></p>"_s;

// Both panes have the size and state of a title pane on the start window; after each
// fill the document is laid out, as it would be before being painted.
void prepare(QTextEdit& pane) {
    pane.resize(420, 60);
    pane.show();
}

void BM_Baseline_SetHtml(benchmark::State& state) {
    QTextEdit pane;
    prepare(pane);
    pane.setReadOnly(true);
    for (auto _ : state) {
        pane.document()->setHtml(kTitlePaneHtml);
        benchmark::DoNotOptimize(pane.document()->size());
    }
}

void BM_RtfView_LoadFile(benchmark::State& state) {
    const QString saved = QDir::currentPath();
    if (!QDir::setCurrent(kFixtures)) {
        state.SkipWithError("fixture folder missing");
        return;
    }
    motavia::ui::RtfView pane;
    prepare(pane);
    const LayoutPasses passes(pane);
    for (auto _ : state) {
        if (!pane.loadFile(kTitlePane)) {
            state.SkipWithError("title_pane.rtf not loaded");
            break;
        }
        benchmark::DoNotOptimize(pane.document()->size());
    }
    state.counters["layout_passes"] = perIteration(passes.count(), state);
    QDir::setCurrent(saved);
}

QByteArray titlePaneBytes() {
    QFile file(kFixtures + u'/' + kTitlePane);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document build and layout alone, from an already parsed file.
void BM_RtfView_ShowDocument(benchmark::State& state) {
    const QByteArray bytes = titlePaneBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("title_pane.rtf missing");
        return;
    }
    const motavia::rtf::Document document =
        motavia::rtf::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    motavia::ui::RtfView pane;
    prepare(pane);
    const LayoutPasses passes(pane);
    for (auto _ : state) {
        pane.showDocument(document);
        benchmark::DoNotOptimize(pane.document()->size());
    }
    state.counters["layout_passes"] = perIteration(passes.count(), state);
}

void BM_RtfParse(benchmark::State& state) {
    const QByteArray bytes = titlePaneBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("title_pane.rtf missing");
        return;
    }
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        motavia::rtf::Document document = motavia::rtf::parse(view);
        benchmark::DoNotOptimize(document);
    }
}

// The eleven panes of the start window at their places and sizes: ten level titles and
// the instruction for choosing a pupil, loaded (or not) while the window is hidden, then
// shown and laid out.
void startPanes(benchmark::State& state, bool load) {
    std::vector<std::pair<QString, QRect>> panes;
    for (int i = 0; i < 10; ++i) {
        const auto file = motavia::catalogue::titlePaneFile(std::to_string(i + 1));
        panes.emplace_back(QString::fromStdString(file.value_or("")), QRect(82, 104 + i * 50, 540, 44));
    }
    panes.emplace_back(u"ConsD\u00e9b.rtf"_s, QRect(640, 366, 220, 140));

    const QString saved = QDir::currentPath();
    if (!QDir::setCurrent(kContent)) {
        state.SkipWithError("content folder missing");
        return;
    }
    long passes = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(872, 610);
        std::vector<std::unique_ptr<LayoutPasses>> counters;
        std::vector<motavia::ui::RtfView*> views;
        for (const auto& [file, geometry] : panes) {
            auto* view = new motavia::ui::RtfView(&window);
            view->setGeometry(geometry);
            counters.push_back(std::make_unique<LayoutPasses>(*view));
            if (load && !view->loadFile(file)) state.SkipWithError("a start window file is missing");
            views.push_back(view);
        }
        window.show();
        for (const motavia::ui::RtfView* view : views) benchmark::DoNotOptimize(view->document()->size());
        for (const auto& counter : counters) passes += counter->count();
        counters.clear();
    }
    state.counters["layouts_per_pane"] = perIteration(passes, state) / static_cast<double>(panes.size());
    QDir::setCurrent(saved);
}

void BM_Baseline_StartPanesEmpty(benchmark::State& state) { startPanes(state, false); }
void BM_StartPanes(benchmark::State& state) { startPanes(state, true); }

BENCHMARK(BM_Baseline_SetHtml);
BENCHMARK(BM_RtfView_LoadFile);
BENCHMARK(BM_RtfView_ShowDocument);
BENCHMARK(BM_RtfParse);
BENCHMARK(BM_Baseline_StartPanesEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPanes)->Unit(benchmark::kMillisecond);

// Prints the usual console table and keeps the real time per iteration of each
// benchmark for the ratios printed at the end: the mean over repetitions when
// --benchmark_repetitions gives one, else the average of the plain runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that redirected output stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations == 0) continue;
            const bool plainOrMean = run.run_type != Run::RT_Aggregate || run.aggregate_name == "mean";
            if (const auto peak = run.counters.find("peak_per_byte");
                peak != run.counters.end() && plainOrMean)
                m_peaks[run.run_name.str()] = peak->second.value;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "mean") m_means[name] = perIteration;
            } else {
                Totals& totals = m_runs[name];
                totals.seconds += perIteration;
                ++totals.count;
            }
        }
    }

    // Seconds per iteration of a benchmark; negative when it did not run.
    double seconds(const std::string& name) const {
        if (const auto mean = m_means.find(name); mean != m_means.end()) return mean->second;
        if (const auto runs = m_runs.find(name); runs != m_runs.end() && runs->second.count > 0)
            return runs->second.seconds / runs->second.count;
        return -1.0;
    }

    void printRatio(const std::string& name, const std::string& baseline) const {
        const double ours = seconds(name);
        const double base = seconds(baseline);
        if (ours < 0.0 || base <= 0.0) {
            std::printf("%-22s not measured\n", name.c_str());
            return;
        }
        std::printf("%-22s %10.2f us  ratio to %s (%.2f us): %.3f\n", name.c_str(), ours * 1e6,
                    baseline.c_str(), base * 1e6, ours / base);
    }

    // Peak memory of each RTF memory benchmark that ran, in bytes per input byte.
    void printPeaks(double goal) const {
        for (const auto& [name, peak] : m_peaks) {
            std::printf("%-34s peak %.2f bytes per input byte (goal: at most %.0f)%s\n", name.c_str(), peak,
                        goal, peak <= goal ? "" : "  ** over the goal **");
        }
    }

private:
    struct Totals {
        double seconds = 0.0;
        int count = 0;
    };
    std::map<std::string, Totals> m_runs;
    std::map<std::string, double> m_means;
    std::map<std::string, double> m_peaks;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nReal time per iteration, as ratios measured in this run:\n");
    reporter.printRatio("BM_RtfView_LoadFile", "BM_Baseline_SetHtml");
    reporter.printRatio("BM_RtfView_ShowDocument", "BM_Baseline_SetHtml");
    reporter.printRatio("BM_RtfParse", "BM_Baseline_SetHtml");
    reporter.printRatio("BM_StartPanes", "BM_Baseline_StartPanesEmpty");
    reporter.printRatio("BM_ExerciseWindow_Open", "BM_Baseline_BareWidget");
    reporter.printRatio("BM_LessonPage_OpenCold", "BM_Baseline_LessonPageBare");
    reporter.printRatio("BM_LessonPage_OpenCached", "BM_Baseline_LessonPageBare");
    std::printf("\nRTF reader memory, counted while parsing:\n");
    reporter.printPeaks(4.0);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
