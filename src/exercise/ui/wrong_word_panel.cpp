#include "exercise/ui/wrong_word_panel.h"

#include <QFontMetrics>

#include <algorithm>

#include "platform/ui/look.h"
#include "platform/ui/screen_fit.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// What a word label shows while it is not in use. Which labels are in use is
// their visibility, never this text: a pupil may type this very word.
const QString kAtRest = u"anticonstitutionnel"_s;

constexpr int kMargin = 8;
constexpr int kGap = 8;
constexpr int kRowHeight = 30;
constexpr int kFirstRow = 8;
constexpr int kSecondRow = 44;
constexpr int kHeadingWidth = 112;
constexpr int kRulesWidth = 110;
// An empty word (two blanks in a row, a blank at an end) still shows as a slot.
constexpr int kSmallestWord = 28;
// The words' font, and the smallest it shrinks to when a row is crowded.
constexpr int kWordPoints = 14;
constexpr int kSmallestWordPoints = 8;

const QColor kDarkRed(128, 0, 0);
const QColor kLightYellow(255, 255, 192);
const QColor kLightOrange(255, 200, 128);

}  // namespace

WrongWordPanel::WrongWordPanel(QWidget* parent) : ShapeFrame(u"Shape3"_s, kDarkRed, 2, parent) {
    m_heading = makeLabel(this, u"lblMotsFaux"_s, u"Mots faux"_s,
                          QRect(kMargin, kFirstRow, kHeadingWidth, kRowHeight));
    m_heading->setFont(programFont(12, true));
    paintLabel(m_heading, kLightYellow, kDarkRed);
    m_heading->setAlignment(Qt::AlignCenter);
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        QLabel* word = makeLabel(this, u"lblMotF(%1)"_s.arg(i), kAtRest, QRect(0, 0, 10, kRowHeight));
        word->setFont(programFont(kWordPoints, true));
        paintLabel(word, kLightOrange, Qt::black);
        word->setAlignment(Qt::AlignCenter);
        m_words[i] = word;
    }
    m_rules = makeButton(this, u"cmdR"_s, u"Règles"_s,
                         u"Clique ici pour revoir les règles, puis corrige ta réponse."_s,
                         QRect(0, kFirstRow - 2, kRulesWidth, kRowHeight + 4));
    m_rules->setFont(programFont(12, true));
    clear();
}

void WrongWordPanel::clear() {
    m_heading->hide();
    for (QLabel* word : m_words) {
        word->hide();
        word->setText(kAtRest);
    }
    m_rules->hide();
}

void WrongWordPanel::showWords(
    const std::array<std::optional<std::string>, exercise::kWrongWordSlots>& words) {
    m_heading->show();
    m_rules->show();
    for (std::size_t i = 0; i < words.size(); ++i) {
        m_words[i]->setText(words[i] ? QString::fromStdString(*words[i]) : kAtRest);
        m_words[i]->setVisible(words[i].has_value());
    }
    placeWords();
}

// Each label is as wide as its word, one after the other. When the words of
// a row do not fit beside each other, the row's font shrinks until they do,
// so that a word is always shown whole: cut in the middle, "extraordinairement"
// would read as a word the pupil never typed. Only a word too long even in
// the smallest font is cut, at the panel's edge, and it is then whole in its
// tool tip.
//
// The panel's measures are those of the design, at the window's content scale
// (below 1 in a window shrunk to fit a small screen).
void WrongWordPanel::placeWords() {
    const qreal scale = contentScale(this);
    const auto px = [this](int length) { return scaled(this, length); };
    const int margin = px(kMargin);
    const int gap = px(kGap);
    const int rowHeight = px(kRowHeight);
    const int rulesWidth = px(kRulesWidth);
    m_rules->move(width() - margin - rulesWidth, px(kFirstRow - 2));
    const auto placeRow = [&](std::size_t first, std::size_t last, int left, int y, int right) {
        const auto widthAt = [&](QLabel* word, int points) {
            const QFontMetrics metrics(programFont(points * scale, true));
            return std::max(px(kSmallestWord), metrics.horizontalAdvance(word->text()) + 2 * gap);
        };
        int points = kWordPoints;
        for (; points > kSmallestWordPoints; --points) {
            int x = left;
            for (std::size_t i = first; i <= last; ++i)
                if (m_words[i]->isVisibleTo(this)) x += widthAt(m_words[i], points) + gap;
            if (x - gap <= right) break;
        }
        int x = left;
        for (std::size_t i = first; i <= last; ++i) {
            QLabel* word = m_words[i];
            word->setFont(programFont(points * scale, true));
            const int wanted = widthAt(word, points);
            const int w = std::max(0, std::min(wanted, right - x));
            word->setGeometry(x, y, w, rowHeight);
            word->setToolTip(w < wanted ? word->text() : QString());
            if (word->isVisibleTo(this)) x += w + gap;
        }
    };
    placeRow(0, 1, margin + px(kHeadingWidth) + gap, px(kFirstRow), width() - 2 * margin - rulesWidth);
    placeRow(2, 4, margin, px(kSecondRow), width() - margin);
}

}  // namespace motavia::ui
