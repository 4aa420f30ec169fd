#include "lessons/ui/rules_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lessons/lesson_pages.h"
#include "lessons/ui/lesson_page.h"
#include "platform/ui/look.h"
#include "platform/ui/shape.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString RulesWindow::kName = u"frmRègles"_s;

namespace {

const QColor kLightGrey(0xE0, 0xE0, 0xE0);
const QColor kFrameYellow(0xFF, 0xFF, 0x00);

constexpr double kButtonPoints = 14.25;
constexpr double kSmallestPoints = 9.75;  // a row that does not fit gets a smaller font, down to this
constexpr int kLeft = 12;
constexpr int kRight = lessons::kPageWidth - 12;
constexpr int kFirstRowTop = 72;
constexpr int kRowHeight = 25;
constexpr int kRowGap = 3;     // between the rows of one group
constexpr int kGroupGap = 20;  // between groups: room for their frames and the line that joins them
constexpr int kButtonGap = 6;
constexpr int kTextPadding = 16;  // on both sides of a caption together, at most
constexpr int kFramePadding = 3;  // between a frame and the buttons it holds
constexpr int kRowCount = 14;

// The framed groups, as ranges of rows: the determiners, the plural of nouns,
// the gender of nouns, the plural of adjectives, the gender of adjectives.
// The compound nouns (the last row) stand on their own.
constexpr std::array<std::pair<int, int>, 5> kGroups{{{1, 1}, {2, 4}, {5, 8}, {9, 11}, {12, 13}}};

bool startsGroup(int row) {
    return std::any_of(kGroups.begin(), kGroups.end(), [row](const auto& g) { return g.first == row; }) ||
           row == kRowCount;
}

// The top of each row, 1 to 14.
std::array<int, kRowCount + 1> rowTops() {
    std::array<int, kRowCount + 1> tops{};
    int y = kFirstRowTop;
    for (int row = 1; row <= kRowCount; ++row) {
        if (row > 1) y += startsGroup(row) ? kGroupGap : kRowGap;
        tops[static_cast<std::size_t>(row)] = y;
        y += kRowHeight;
    }
    return tops;
}

struct RowLayout {
    QFont font;
    std::vector<int> widths;
};

// The captions of one row side by side within the window: their width plus some
// padding each; a row too long even without padding gets a smaller font.
RowLayout fitRow(const std::vector<QString>& captions) {
    const int room = kRight - kLeft - kButtonGap * static_cast<int>(captions.size() - 1);
    const int count = static_cast<int>(captions.size());
    for (double points = kButtonPoints;; points -= 0.75) {
        RowLayout layout{programFont(points, true), {}};
        const QFontMetrics metrics(layout.font);
        int total = 0;
        for (const QString& caption : captions) {
            layout.widths.push_back(metrics.horizontalAdvance(caption));
            total += layout.widths.back();
        }
        const int padding = std::min(kTextPadding, (room - total) / count);
        if (padding >= 8 || points <= kSmallestPoints) {
            for (int& width : layout.widths) width += std::max(padding, 8);
            return layout;
        }
    }
}

}  // namespace

RulesWindow::RulesWindow(Session& session) : QWidget(nullptr, Qt::Window), m_session(session) {
    prepareWindow(this, kName, u"MOTAVIA     Règles"_s, colours::kBrown);

    QLabel* title = makeLabel(this, u"lblTitre"_s, u" MOTAVIA "_s, QRect(kLeft, 6, 260, 58));
    title->setFont(programFont(36));
    title->setAlignment(Qt::AlignCenter);
    paintLabel(title, kLightGrey, colours::kTitleRed);
    QLabel* level = makeLabel(this, u"lblNiveau"_s, u"Règles"_s, QRect(kLeft + 276, 14, 180, 42));
    level->setFont(programFont(24, true));
    level->setAlignment(Qt::AlignCenter);
    paintLabel(level, colours::kCyan, Qt::black);

    // The buttons row by row, left to right in the order of their indices.
    std::map<int, std::vector<const lessons::RulesButton*>> rows;
    for (const lessons::RulesButton& button : lessons::rulesButtons()) rows[button.row].push_back(&button);
    const std::array<int, kRowCount + 1> tops = rowTops();
    for (const auto& [row, buttons] : rows) {
        std::vector<QString> captions;
        for (const lessons::RulesButton* button : buttons) captions.push_back(qs(button->text));
        const RowLayout layout = fitRow(captions);
        int x = kLeft;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const lessons::RulesButton& b = *buttons[i];
            QPushButton* button =
                makeButton(this, u"cmdR(%1)"_s.arg(b.index), captions[i], QString(),
                           QRect(x, tops[static_cast<std::size_t>(row)], layout.widths[i], kRowHeight));
            button->setFont(layout.font);
            x += layout.widths[i] + kButtonGap;
            // A heading opens nothing.
            if (!b.page.empty()) {
                connect(button, &QPushButton::clicked, this,
                        [this, page = qs(b.page)] { showLessonPage(m_session, page); });
            }
        }
    }

    // A frame round each group, and a line from each frame down to the next
    // group (the last one to the compound nouns).
    const int frameLeft = kLeft - kFramePadding - 2;
    const int frameWidth = kRight - kLeft + 2 * (kFramePadding + 2);
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        const int top = tops[static_cast<std::size_t>(kGroups[g].first)] - kFramePadding - 2;
        const int bottom = tops[static_cast<std::size_t>(kGroups[g].second)] + kRowHeight + kFramePadding + 2;
        auto* frame = new ShapeFrame(u"Shape%1"_s.arg(g + 1), kFrameYellow, 2, this);
        frame->setGeometry(QRect(frameLeft, top, frameWidth, bottom - top));
        frame->lower();
        const int nextTop = g + 1 < kGroups.size()
                                ? tops[static_cast<std::size_t>(kGroups[g + 1].first)] - kFramePadding - 2
                                : tops[kRowCount];
        const int x = kLeft + 24;
        auto* line = new LineShape(u"Line%1"_s.arg(g + 1), QPoint(x, bottom), QPoint(x, nextTop),
                                   kFrameYellow, 2, this);
        line->lower();
    }

    QPushButton* close = makeButton(this, u"cmdFermer"_s, u"&Fermer"_s,
                                    u"Clique ici pour fermer cette fenêtre et revenir à la page de départ."_s,
                                    QRect(kRight - 150, tops[kRowCount] - 4, 150, 52));
    close->setFont(programFont(24, true));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    setFixedSize(lessons::kPageWidth, lessons::kPageHeight);
    centreOnScreen(this);
}

}  // namespace motavia::ui
