// The shipped rule files in the boxes of their lesson pages: each file a page
// shows when it opens fits its box, so the pupil reads it without scrolling.
// (Extended lists and the lists shown over several boxes may scroll.)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/lesson_pages.h"
#include "platform/ui/rtf_view.h"

namespace motavia::ui {
namespace {

const QString kContent = QStringLiteral(MOTAVIA_CONTENT);

QString contentFile(const std::string& name) { return QDir(kContent).filePath(QString::fromStdString(name)); }

TEST(LessonContent, FilesShownAtOpeningFitTheirBoxes) {
    std::vector<std::string> tooTall;
    for (const lessons::Page& page : lessons::pages()) {
        for (const lessons::Box& box : page.boxes) {
            if (box.simple == 0) continue;
            const QString file = contentFile(lessons::ruleFileName(box.simple));
            if (!QFile::exists(file)) continue;  // the core content test names missing files
            RtfView view;
            view.setGeometry(0, 0, box.geometry.width, box.geometry.height);
            view.show();
            ASSERT_TRUE(view.loadFile(file));
            QApplication::processEvents();
            if (view.verticalScrollBar()->maximum() > 0 || view.horizontalScrollBar()->maximum() > 0) {
                tooTall.push_back(page.name + " " + box.name + " " + lessons::ruleFileName(box.simple) + " (" +
                                  std::to_string(box.geometry.width) + "x" + std::to_string(box.geometry.height) +
                                  ", needs " +
                                  std::to_string(view.verticalScrollBar()->maximum() + box.geometry.height) +
                                  " px)");
            }
        }
    }
    for (const std::string& line : tooTall) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace motavia::ui
