// The shipped rule files on their lesson pages: each file a page shows when it
// opens fits its box as the page shows it, so the pupil reads it without
// scrolling (extended lists and the lists shown over several boxes may
// scroll); and each row tag ("Singulier", "Plur"...) stands beside a line of
// its own number.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lessons/lesson_pages.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/rtf_view.h"
#include "session/ui/session.h"
#include "ui_fixture.h"

namespace motavia::ui {
namespace {

using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::WorkingFolder;
using namespace Qt::StringLiterals;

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
                                  std::to_string(static_cast<int>(view->document()->size().height())) +
                                  " px of text)");
            }
        }
        window->close();
        QApplication::processEvents();
    }
    for (const std::string& line : tooTall) ADD_FAILURE() << line;
}

// The line of text a box shows at the height `pageY` of its page ("" when no
// line is there).
QString boxLineAt(const RtfView* view, const QWidget* page, int pageY) {
    const QPoint inViewport = view->viewport()->mapFrom(page, QPoint(view->x() + 8, pageY));
    const qreal y = inViewport.y() + view->verticalScrollBar()->value();
    const QTextDocument* document = view->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QPointF origin = document->documentLayout()->blockBoundingRect(block).topLeft();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.rect().translated(origin);
            if (r.top() <= y && y < r.bottom()) return block.text().mid(line.textStart(), line.textLength());
        }
    }
    return {};
}

// What a page shows at the height of a tag, to its right, up to the next tag
// of the same row: the labels there and the box lines there, left to right.
QString textBesideTag(const QWidget* page, const QLabel* tag) {
    const int y = tag->geometry().center().y();
    const int from = tag->geometry().right();
    int to = page->width();
    for (const QLabel* other : page->findChildren<QLabel*>()) {
        if (other == tag || !other->isVisible() || !other->objectName().startsWith(u"lblSingPlur"_s))
            continue;
        const QRect r = other->geometry();
        if (r.top() <= y && y <= r.bottom() && r.left() > from) to = std::min(to, r.left());
    }
    std::vector<std::pair<int, QString>> pieces;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (w == tag || !w->isVisible() || w->parentWidget() != page) continue;
        const QRect r = w->geometry();
        if (r.top() > y || y > r.bottom() || r.left() <= from || r.left() >= to) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            pieces.emplace_back(r.left(), label->text());
        else if (const auto* view = qobject_cast<const RtfView*>(w))
            pieces.emplace_back(r.left(), boxLineAt(view, page, y));
    }
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& piece : pieces) texts.append(piece.second);
    return texts.join(u' ');
}

// The determiners of a text that tell its number: true for the singular ones,
// false for the plural ones.
std::vector<bool> determinerNumbers(const QString& text) {
    static const std::set<QString> singular{u"un"_s,  u"une"_s,   u"le"_s,    u"la"_s,    u"l'"_s,
                                            u"mon"_s, u"ma"_s,    u"ton"_s,   u"ta"_s,    u"son"_s,
                                            u"sa"_s,  u"notre"_s, u"votre"_s, u"leur"_s,  u"ce"_s,
                                            u"cet"_s, u"cette"_s, u"quel"_s,  u"quelle"_s};
    static const std::set<QString> plural{u"des"_s, u"les"_s,   u"mes"_s, u"tes"_s,   u"ses"_s,    u"nos"_s,
                                          u"vos"_s, u"leurs"_s, u"ces"_s, u"quels"_s, u"quelles"_s};
    std::vector<bool> out;
    static const QRegularExpression word(u"\\p{L}+'?"_s);
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured().toLower();
        if (singular.count(w)) out.push_back(true);
        if (plural.count(w)) out.push_back(false);
    }
    return out;
}

// A tag of number stands beside phrases of that number only: a "Plur" beside
// a singular, beside a pair "un … → des …" or beside an explanation that
// names both is out of place, and so is a tag beside nothing.
TEST(LessonContent, NumberTagsStandBesidePhrasesOfTheirNumber) {
    WorkingFolder folder;
    folder.copyContent();
    Session session;
    int tagsSeen = 0;
    for (const lessons::Page& page : lessons::pages()) {
        showLessonPage(session, QString::fromStdString(page.name));
        QWidget* window = openWindow(QString::fromStdString(page.name));
        ASSERT_NE(window, nullptr) << page.name;
        QApplication::processEvents();
        for (const QLabel* tag : window->findChildren<QLabel*>()) {
            if (!tag->objectName().startsWith(u"lblSingPlur"_s) || !tag->isVisible()) continue;
            const bool singular = tag->text().startsWith(u"Sing"_s);
            ASSERT_TRUE(singular || tag->text().startsWith(u"Plur"_s)) << str(tag->text());
            ++tagsSeen;
            const QString beside = textBesideTag(window, tag);
            const std::vector<bool> numbers = determinerNumbers(beside);
            const bool fits = !numbers.empty() && std::all_of(numbers.begin(), numbers.end(),
                                                              [singular](bool s) { return s == singular; });
            EXPECT_TRUE(fits) << page.name << " " << str(tag->objectName()) << " \"" << str(tag->text())
                              << "\" beside \"" << str(beside) << "\"";
        }
        window->close();
        QApplication::processEvents();
    }
    EXPECT_GT(tagsSeen, 40);
}

TEST(LessonContent, TagCheckReadsDeterminers) {
    EXPECT_EQ(determinerNumbers(u"les manteaux l'animal"_s), (std::vector<bool>{false, true}));
    EXPECT_EQ(determinerNumbers(u"Le landau sert à promener les bébés."_s), (std::vector<bool>{true, false}));
    EXPECT_TRUE(determinerNumbers(u"blouse de travail"_s).empty());
}

}  // namespace
}  // namespace motavia::ui
