// Opening the richest lesson page, frmAccGenAdjn (ten rich-text boxes), against a
// bare window with the same widgets at the same places (empty text boxes, and the
// page's labels and buttons with their texts), in interleaved rounds of one benchmark
// (bench/paired.h: CPU time, median of the rounds' ratios). Each opening makes the
// page, shows it, lets it paint, and deletes it.
//
// Cold: the parsed-document cache is emptied after each round, so every rule file is
// read and parsed. Cached: the rule files were shown before, as when a page is opened
// again or shares files with another. Goal: the cached opening costs at most 1.5
// times its baseline.
//
// CachedAgainstHtml: the cached opening against the same bare window whose boxes
// show the page's own text, given to the toolkit as HTML (made beforehand from the
// page's documents): what laying out and painting that text costs the toolkit by its
// own path. For information.
//
// The rule files are the shipped ones (content/), copied into a temporary working
// folder with a modification time an hour old, as installed files have.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "heap.h"
#include "lessons/lesson_pages.h"
#include "lessons/ui/lesson_page.h"
#include "paired.h"
#include "platform/rtf_cache.h"
#include "session/ui/session.h"

namespace {

using motavia::lessons::Page;

const char* const kPageName = "frmAccGenAdjn";

// A working folder holding every rule file of the page, an hour old.
class BenchFolder {
public:
    explicit BenchFolder(const Page& page) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        const auto write = [](int number) {
            if (number == 0) return;
            const std::string name = motavia::lessons::ruleFileName(number);
            const QString file = QString::fromStdString(name);
            if (!QFile::copy(QDir(QStringLiteral(MOTAVIA_CONTENT)).filePath(file), file)) return;
            std::filesystem::last_write_time(
                std::filesystem::path(name),
                std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        };
        for (const motavia::lessons::Box& box : page.boxes) {
            write(box.simple);
            write(box.extended);
        }
    }
    ~BenchFolder() { QDir::setCurrent(m_previous); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// The baseline: a window with the page's boxes as empty text boxes (or showing
// `html`, one text a box in the page's order), and its labels and buttons with
// their texts, at their places.
void showBarePage(const Page& page, const QStringList& html = {}) {
    auto* window = new QWidget(nullptr, Qt::Window);
    for (const motavia::lessons::Label& label : page.labels) {
        auto* widget = new QLabel(QString::fromStdString(label.text), window);
        widget->setGeometry(label.geometry.x, label.geometry.y, label.geometry.width, label.geometry.height);
        widget->setWordWrap(true);
    }
    for (std::size_t i = 0; i < page.boxes.size(); ++i) {
        const motavia::lessons::Box& box = page.boxes[i];
        auto* edit = new QTextEdit(window);
        edit->setGeometry(box.geometry.x, box.geometry.y, box.geometry.width, box.geometry.height);
        if (i < static_cast<std::size_t>(html.size())) edit->setHtml(html[static_cast<qsizetype>(i)]);
    }
    for (const motavia::lessons::Button& button : page.buttons) {
        auto* widget = new QPushButton(QString::fromStdString(button.text), window);
        widget->setGeometry(button.geometry.x, button.geometry.y, button.geometry.width,
                            button.geometry.height);
    }
    window->setFixedSize(motavia::lessons::kPageWidth, motavia::lessons::kPageHeight);
    window->show();
    QApplication::processEvents();
    delete window;
}

// The text of each box of the page as it opens, as HTML, in the page's order.
QStringList pageHtml(motavia::ui::Session& session, const Page& page) {
    const motavia::ui::LessonPage window(session, page);
    QStringList html;
    for (const motavia::lessons::Box& box : page.boxes) {
        const auto* view = window.findChild<QTextEdit*>(QString::fromStdString(box.name));
        html << (view ? view->document()->toHtml() : QString());
    }
    return html;
}

enum class Opening { Cold, Cached, CachedAgainstHtml };

void openPage(benchmark::State& state, Opening opening) {
    const Page& page = *motavia::lessons::findPage(kPageName);
    const BenchFolder folder(page);
    motavia::ui::Session session;
    motavia::rtf::DocumentCache::shared().clear();
    // Reads and parses the files once, and keeps the page's text for the HTML baseline.
    const QStringList html = pageHtml(session, page);
    const bool cold = opening == Opening::Cold;
    const bool againstHtml = opening == Opening::CachedAgainstHtml;
    motavia::bench::pairedRounds(
        state, againstHtml ? "html_page" : "bare_page",
        [&] { showBarePage(page, againstHtml ? html : QStringList()); },
        [&] {
            auto* window = new motavia::ui::LessonPage(session, page);
            window->show();
            QApplication::processEvents();
            delete window;
            return true;
        },
        "",
        [cold] {
            if (cold) motavia::rtf::DocumentCache::shared().clear();
        });
}

void BM_LessonPage_OpenCold(benchmark::State& state) { openPage(state, Opening::Cold); }
void BM_LessonPage_OpenCached(benchmark::State& state) { openPage(state, Opening::Cached); }
void BM_LessonPage_OpenCachedAgainstHtml(benchmark::State& state) {
    openPage(state, Opening::CachedAgainstHtml);
}

// The heap left by 50 openings of the page (bench/heap.h).
void BM_LessonPage_HeapGrowth(benchmark::State& state) {
    const Page& page = *motavia::lessons::findPage(kPageName);
    const BenchFolder folder(page);
    motavia::ui::Session session;
    motavia::bench::heapGrowth(state, [&] {
        auto* window = new motavia::ui::LessonPage(session, page);
        window->show();
        QApplication::processEvents();
        delete window;
        return true;
    });
}

}  // namespace

BENCHMARK(BM_LessonPage_OpenCold)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonPage_OpenCached)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonPage_OpenCachedAgainstHtml)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonPage_HeapGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);
