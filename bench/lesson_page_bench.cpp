// Opening the richest lesson page, frmAccGenAdjn (ten rich-text boxes), against a
// bare window with as many empty text boxes at the same places, in the same run.
// Each opening makes the page, shows it, lets it paint, and deletes it.
//
// Cold: the parsed-document cache is emptied before each opening, so every rule
// file is read and parsed. Cached: the rule files were shown before, as when a
// page is opened again or shares files with another. Goal: the cached opening
// costs at most 1.5 times its baseline.
//
// The rule files are stand-ins written by the benchmark into a temporary working
// folder, with the shape of the real ones: a coloured title, then 15 to 30 lines,
// each a masculine and a feminine word in two colours. They carry a modification
// time an hour old, as installed files do.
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

// A rule file of `lines` lines: a title, then pairs of words in two colours.
std::string standInRule(int number, int lines) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
        "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue192;\\red0\\green128\\blue0;}"
        "\\pard\\qc\\f0\\fs28\\b\\cf1 R\\'e8gle " +
        std::to_string(number) + " : le f\\'e9minin des adjectifs en n\\b0\\par\\pard\\fs24 ";
    for (int i = 0; i < lines; ++i) {
        const std::string k = std::to_string(i + 1);
        rtf += "\\cf2 ancien" + k + "\\tab\\cf3 ancienne" + k + "\\par ";
    }
    return rtf + "}";
}

// A working folder holding every rule file of the page, an hour old.
class BenchFolder {
public:
    explicit BenchFolder(const Page& page) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        const auto write = [](int number) {
            if (number == 0) return;
            const std::string name = motavia::lessons::ruleFileName(number);
            QFile file(QString::fromStdString(name));
            if (!file.open(QIODevice::WriteOnly)) return;
            file.write(QByteArray::fromStdString(standInRule(number, 15 + number % 16)));
            file.close();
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
