// The shipped rule files on their lesson pages: each file a page shows when it
// opens fits its box as the page shows it, so the pupil reads it without
// scrolling. (Extended lists and the lists shown over several boxes may scroll.)
#include <QApplication>
#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/lesson_pages.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/rtf_view.h"
#include "session/ui/session.h"
#include "ui_fixture.h"

namespace motavia::ui {
namespace {

using motavia::testing::openWindow;
using motavia::testing::WorkingFolder;

TEST(LessonContent, FilesShownAtOpeningFitTheirBoxes) {
    WorkingFolder folder;
    folder.copyContent();
    Session session;
    std::vector<std::string> tooTall;
    for (const lessons::Page& page : lessons::pages()) {
        showLessonPage(session, QString::fromStdString(page.name));
        QWidget* window = openWindow(QString::fromStdString(page.name));
        ASSERT_NE(window, nullptr) << page.name;
        QApplication::processEvents();
        for (const lessons::Box& box : page.boxes) {
            if (box.simple == 0) continue;
            auto* view = window->findChild<RtfView*>(QString::fromStdString(box.name));
            ASSERT_NE(view, nullptr) << page.name << " " << box.name;
            if (view->toPlainText().isEmpty()) continue;  // the core content test names missing files
            if (view->verticalScrollBar()->isVisible() || view->horizontalScrollBar()->isVisible()) {
                tooTall.push_back(page.name + " " + box.name + " " + lessons::ruleFileName(box.simple) +
                                  " (" + std::to_string(box.geometry.width) + "x" +
                                  std::to_string(box.geometry.height) + ", needs " +
                                  std::to_string(static_cast<int>(view->document()->size().height())) + " px of text)");
            }
        }
        window->close();
        QApplication::processEvents();
    }
    for (const std::string& line : tooTall) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace motavia::ui
