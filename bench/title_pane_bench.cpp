// How long a title pane takes to fill, compared with the toolkit's own HTML import of
// the same content, in interleaved rounds of one benchmark (bench/paired.h: CPU time,
// the median of the rounds' ratios). The ratio, not the absolute time, is the goal:
// loading one RTF file (read, parse, build the document) should cost about what
// setting the equivalent HTML, already in memory, costs. Every load is a real one:
// the parsed-document cache is emptied after each round. The parse and the document
// build are also timed alone, to show where the time goes.
//
// Each load should lay the pane's document out once: layout_passes counts the layout
// passes per load (a pane shown before it is loaded is laid out at once; one not shown
// yet, when it is shown). BM_StartPanes makes, loads and shows the eleven panes of the
// start window the way it does at start-up, against the same panes left empty.
//
// main() prints every ratio of the run (this file's and the other benchmark files')
// with its goal, and the memory figures of rtf_memory_bench.cpp.
#include "catalogue/catalogue.h"
#include "paired.h"
#include "platform/rtf_cache.h"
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

// The baseline: the same content set as HTML into a pane of the same size.
class HtmlPane {
public:
    HtmlPane() {
        prepare(m_pane);
        m_pane.setReadOnly(true);
    }
    void fill() {
        m_pane.document()->setHtml(kTitlePaneHtml);
        benchmark::DoNotOptimize(m_pane.document()->size());
    }

private:
    QTextEdit m_pane;
};

void BM_RtfView_LoadFile(benchmark::State& state) {
    const QString saved = QDir::currentPath();
    if (!QDir::setCurrent(kFixtures)) {
        state.SkipWithError("fixture folder missing");
        return;
    }
    motavia::ui::RtfView pane;
    prepare(pane);
    HtmlPane html;
    const LayoutPasses passes(pane);
    motavia::rtf::DocumentCache::shared().clear();
    motavia::bench::pairedRounds(
        state, "set_html", [&] { html.fill(); },
        [&] {
            const bool loaded = pane.loadFile(kTitlePane);
            benchmark::DoNotOptimize(pane.document()->size());
            return loaded;
        },
        "title_pane.rtf not loaded", [] { motavia::rtf::DocumentCache::shared().clear(); });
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
    HtmlPane html;
    const LayoutPasses passes(pane);
    motavia::bench::pairedRounds(
        state, "set_html", [&] { html.fill(); },
        [&] {
            pane.showDocument(document);
            benchmark::DoNotOptimize(pane.document()->size());
            return true;
        });
    state.counters["layout_passes"] = perIteration(passes.count(), state);
}

void BM_RtfParse(benchmark::State& state) {
    const QByteArray bytes = titlePaneBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("title_pane.rtf missing");
        return;
    }
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    HtmlPane html;
    motavia::bench::pairedRounds(
        state, "set_html", [&] { html.fill(); },
        [&] {
            motavia::rtf::Document document = motavia::rtf::parse(view);
            benchmark::DoNotOptimize(document);
            return true;
        });
}

// The eleven panes of the start window at their places and sizes: ten level titles and
// the instruction for choosing a pupil, loaded (or not, for the baseline) while the
// window is hidden, then shown and laid out. The cache is emptied after each round, as
// at start-up.
void BM_StartPanes(benchmark::State& state) {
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
    const auto show = [&](bool load) {
        QWidget window;
        window.resize(872, 610);
        std::vector<std::unique_ptr<LayoutPasses>> counters;
        std::vector<motavia::ui::RtfView*> views;
        bool loaded = true;
        for (const auto& [file, geometry] : panes) {
            auto* view = new motavia::ui::RtfView(&window);
            view->setGeometry(geometry);
            counters.push_back(std::make_unique<LayoutPasses>(*view));
            if (load) loaded = view->loadFile(file) && loaded;
            views.push_back(view);
        }
        window.show();
        for (const motavia::ui::RtfView* view : views) benchmark::DoNotOptimize(view->document()->size());
        if (load)
            for (const auto& counter : counters) passes += counter->count();
        return loaded;
    };
    motavia::rtf::DocumentCache::shared().clear();
    motavia::bench::pairedRounds(
        state, "empty_panes", [&] { show(false); }, [&] { return show(true); },
        "a start window file is missing", [] { motavia::rtf::DocumentCache::shared().clear(); });
    state.counters["layouts_per_pane"] = perIteration(passes, state) / static_cast<double>(panes.size());
    QDir::setCurrent(saved);
}

BENCHMARK(BM_RtfView_LoadFile)->UseManualTime();
BENCHMARK(BM_RtfView_ShowDocument)->UseManualTime();
BENCHMARK(BM_RtfParse)->UseManualTime();
BENCHMARK(BM_StartPanes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The goals, as ratios to the baseline of the same benchmark.
const std::map<std::string, double> kGoals{
    {"BM_LessonPage_OpenCached", 1.5},       {"BM_ClassTableWindow_Build", 3.0},
    {"BM_ClassTableWindow_FirstPaint", 3.0}, {"BM_PupilDialog_Open/10000/0", 2.0},
    {"BM_PupilDialog_Open/10000/1", 2.0},    {"BM_ClassListing", 2.0},
};

// Prints the usual console table, and keeps each run's ratio (the median of
// its interleaved rounds, with the lowest and highest), each RTF memory run's
// peak and each window's heap growth for the summary printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that redirected output stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations == 0) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.run_name.str();
            if (const auto manual = name.find("/manual_time"); manual != std::string::npos)
                name.erase(manual);
            if (const auto peak = run.counters.find("peak_per_byte"); peak != run.counters.end())
                m_peaks[name] = peak->second.value;
            if (const auto heap = run.counters.find("heap_growth_kb"); heap != run.counters.end())
                m_heap[name.substr(0, name.find('/'))] = heap->second.value;
            const auto ratio = run.counters.find("ratio");
            if (ratio == run.counters.end()) continue;
            Ratio& r = m_ratios[name];
            r.median = ratio->second.value;
            r.low = run.counters.at("ratio_min").value;
            r.high = run.counters.at("ratio_max").value;
            for (const auto& [counter, value] : run.counters)
                if (counter.size() > 3 && counter.ends_with("_ms")) {
                    r.baseline = counter.substr(0, counter.size() - 3);
                    r.baselineMs = value.value;
                }
        }
    }

    void printRatios() const {
        for (const auto& [name, r] : m_ratios) {
            const auto goal = kGoals.find(name);
            std::printf("%-34s %6.2f  (lowest %.2f, highest %.2f) against %s (%.3f ms CPU)", name.c_str(),
                        r.median, r.low, r.high, r.baseline.c_str(), r.baselineMs);
            if (goal != kGoals.end())
                std::printf("  goal: at most %.1f%s", goal->second,
                            r.median <= goal->second ? "" : "  ** over the goal **");
            std::printf("\n");
        }
    }

    // Peak memory of each RTF memory benchmark that ran, in bytes per input byte.
    void printPeaks(double goal) const {
        for (const auto& [name, peak] : m_peaks) {
            std::printf("%-34s peak %.2f bytes per input byte (goal: at most %.0f)%s\n", name.c_str(), peak,
                        goal, peak <= goal ? "" : "  ** over the goal **");
        }
    }

    // The heap each window left after 50 openings (bench/heap.h), in KB.
    void printHeap(double goalKb) const {
        for (const auto& [name, kb] : m_heap) {
            std::printf("%-34s %8.1f KB after 50 openings (goal: at most %.0f KB)%s\n", name.c_str(), kb,
                        goalKb, kb <= goalKb ? "" : "  ** over the goal **");
        }
    }

private:
    struct Ratio {
        double median = 0.0;
        double low = 0.0;
        double high = 0.0;
        std::string baseline;
        double baselineMs = 0.0;
    };
    std::map<std::string, Ratio> m_ratios;
    std::map<std::string, double> m_peaks;
    std::map<std::string, double> m_heap;
};

}  // namespace

int main(int argc, char** argv) {
    // On a large screen: a window larger than the offscreen platform's own
    // screen would be shrunk to fit it, work no real screen asks for.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" MOTAVIA_BENCH_SCREEN));
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCPU time against the baseline of each benchmark, median of interleaved rounds:\n");
    reporter.printRatios();
    std::printf("\nRTF reader memory, counted while parsing:\n");
    reporter.printPeaks(4.0);
    std::printf("\nHeap left behind by windows opened and closed again:\n");
    reporter.printHeap(1024.0);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
