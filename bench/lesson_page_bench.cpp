// Opening the richest lesson page, frmAccGenAdjn (ten rich-text boxes), against a
// bare window with as many empty text boxes at the same places, in the same run.
// Each opening makes the page, shows it, lets it paint, and deletes it.
//
// Cold: the parsed-document cache is emptied before each opening, so every rule
// file is read and parsed. Cached: the rule files were shown before, as when a
// page is opened again or shares files with another. Goal: the cached opening
// costs at most 1.5 times its baseline.
//
// The rule files are the shipped ones (content/), copied into a temporary working
// folder with a modification time an hour old, as installed files have.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "lessons/lesson_pages.h"
#include "lessons/ui/lesson_page.h"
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

void BM_Baseline_LessonPageBare(benchmark::State& state) {
    const Page& page = *motavia::lessons::findPage(kPageName);
    for (auto _ : state) {
        auto* window = new QWidget(nullptr, Qt::Window);
        for (const motavia::lessons::Box& box : page.boxes) {
            auto* edit = new QTextEdit(window);
            edit->setGeometry(box.geometry.x, box.geometry.y, box.geometry.width, box.geometry.height);
        }
        window->setFixedSize(motavia::lessons::kPageWidth, motavia::lessons::kPageHeight);
        window->show();
        QApplication::processEvents();
        delete window;
    }
}

void openPage(benchmark::State& state, bool cold) {
    const Page& page = *motavia::lessons::findPage(kPageName);
    const BenchFolder folder(page);
    motavia::ui::Session session;
    motavia::rtf::DocumentCache::shared().clear();
    if (!cold) motavia::ui::LessonPage warmUp(session, page);  // reads and parses the files once
    for (auto _ : state) {
        if (cold) motavia::rtf::DocumentCache::shared().clear();
        auto* window = new motavia::ui::LessonPage(session, page);
        window->show();
        QApplication::processEvents();
        delete window;
    }
}

void BM_LessonPage_OpenCold(benchmark::State& state) { openPage(state, true); }
void BM_LessonPage_OpenCached(benchmark::State& state) { openPage(state, false); }

}  // namespace

BENCHMARK(BM_Baseline_LessonPageBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonPage_OpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonPage_OpenCached)->Unit(benchmark::kMicrosecond);
