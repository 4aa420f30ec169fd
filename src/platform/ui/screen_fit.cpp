#include "platform/ui/screen_fit.h"

#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/ui/rtf_view.h"
#include "platform/ui/shape.h"

namespace motavia::ui {

namespace {

// The content scale a fitted window keeps, read by the code that places
// controls afterwards.
constexpr const char* kScaleProperty = "motaviaContentScale";

// A window manager's title bar is about 30 to 37 pixels of the screen high;
// a little more is kept for large title fonts. The window manager draws it
// in the screen's own pixels, whatever the program's scale factor.
constexpr QMargins kAssumedFrame{4, 40, 4, 4};

// Each round shrinks by what the content still needs; controls whose size
// does not follow the font exactly (frames, scroll bars) may need a second one.
constexpr int kMaxRounds = 6;

int scaledLength(int length, qreal factor) {
    return length >= QWIDGETSIZE_MAX ? length : static_cast<int>(std::lround(length * factor));
}

QSize scaledSize(QSize size, qreal factor) {
    return {scaledLength(size.width(), factor), scaledLength(size.height(), factor)};
}

// The edges are scaled, not the width and height, so that controls side by
// side stay side by side, and a control that ended at its parent's edge
// still does.
QRect scaledRect(const QRect& r, qreal factor) {
    const int left = scaledLength(r.x(), factor);
    const int top = scaledLength(r.y(), factor);
    const int right = scaledLength(r.x() + r.width(), factor);
    const int bottom = scaledLength(r.y() + r.height(), factor);
    return {left, top, right - left, bottom - top};
}

QFont scaledFont(QFont font, qreal factor) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaledLength(font.pixelSize(), factor)));
    return font;
}

bool isFixedSize(const QWidget* window) { return window->minimumSize() == window->maximumSize(); }

// What the window needs at least: the size of a window laid out by pixel
// positions, what the layout of a laid-out window needs. Word-wrapped text
// needs more height in a narrower window: the height is the one needed at the
// width the window will have, within `width`.
QSize neededSize(const QWidget* window, int width) {
    QLayout* layout = window->layout();
    if (!layout) return window->size();
    QSize needed = window->minimumSize().expandedTo(layout->totalMinimumSize());
    if (layout->hasHeightForWidth()) {
        const int shownWidth = std::max(needed.width(), std::min(window->width(), width));
        needed.setHeight(std::max(needed.height(), layout->totalMinimumHeightForWidth(shownWidth)));
    }
    return needed;
}

void scaleLayout(QLayout* layout, qreal factor) {
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaledLength(m.left(), factor), scaledLength(m.top(), factor),
                               scaledLength(m.right(), factor), scaledLength(m.bottom(), factor));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->setHorizontalSpacing(scaledLength(std::max(0, grid->horizontalSpacing()), factor));
        grid->setVerticalSpacing(scaledLength(std::max(0, grid->verticalSpacing()), factor));
    } else if (layout->spacing() > 0) {
        layout->setSpacing(scaledLength(layout->spacing(), factor));
    }
}

void scaleHeader(QHeaderView* header, qreal factor) {
    header->setMinimumSectionSize(scaledLength(header->minimumSectionSize(), factor));
    header->setDefaultSectionSize(scaledLength(header->defaultSectionSize(), factor));
    for (int i = 0; i < header->count(); ++i) {
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(i);
        if (mode == QHeaderView::Interactive || mode == QHeaderView::Fixed)
            header->resizeSection(i, scaledLength(header->sectionSize(i), factor));
    }
}

// The panes of a window, each with whether it shows a title (its text
// fits, or nearly, at the window's design size): a title is to show whole.
using Panes = std::vector<std::pair<RtfView*, bool>>;

Panes panesOf(const QWidget* window) {
    Panes panes;
    for (RtfView* pane : window->findChildren<RtfView*>()) panes.emplace_back(pane, pane->textAlmostFits());
    return panes;
}

// Shrinks everything the window shows by `factor`; `total` is the window's
// content scale once this is done.
void scaleContent(QWidget* window, qreal factor, qreal total, const Panes& panes) {
    const QList<QWidget*> children = window->findChildren<QWidget*>();

    // Fonts. Each font set on a control is taken as it was before any change,
    // since the window's new font passes on to the controls without a font of
    // their own.
    struct OwnFont {
        QWidget* widget;
        QFont font;
    };
    std::vector<OwnFont> fonts;
    for (QWidget* child : children)
        if (child->testAttribute(Qt::WA_SetFont) && !qobject_cast<RtfView*>(child))
            fonts.push_back({child, child->font()});
    window->setFont(scaledFont(window->font(), factor));
    for (const OwnFont& own : fonts) own.widget->setFont(scaledFont(own.font, factor));

    for (QWidget* child : children) {
        if (auto* frame = qobject_cast<ShapeFrame*>(child)) frame->scaleBy(factor);
        if (auto* line = qobject_cast<LineShape*>(child)) line->scaleBy(factor);
        if (auto* header = qobject_cast<QHeaderView*>(child)) scaleHeader(header, factor);
        if (auto* label = qobject_cast<QLabel*>(child); label && label->margin() > 0)
            label->setMargin(scaledLength(label->margin(), factor));
        // A menu or another window of its own keeps its place.
        if (child->isWindow()) continue;
        if (child->minimumSize() != QSize(0, 0)) child->setMinimumSize(scaledSize(child->minimumSize(), factor));
        if (child->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            child->setMaximumSize(scaledSize(child->maximumSize(), factor));
        child->setGeometry(scaledRect(child->geometry(), factor));
    }
    for (QLayout* layout : window->findChildren<QLayout*>()) scaleLayout(layout, factor);
    // Title panes once they have their new size, which their text must fit.
    // The titles of one window keep one size between them: the smallest any
    // of them needed to show whole.
    qreal titles = total;
    for (const auto& [pane, whole] : panes) {
        pane->setContentScale(total, whole);
        if (whole) titles = std::min(titles, pane->contentScale());
    }
    for (const auto& [pane, whole] : panes)
        if (whole) pane->setContentScale(titles);

    // The window itself: a fixed window rounded down, so that it never ends
    // a pixel beyond the room it was shrunk for, but never smaller than its
    // layout (a menu bar does not shrink exactly with its font).
    if (isFixedSize(window)) {
        QSize size(static_cast<int>(std::floor(window->width() * factor)),
                   static_cast<int>(std::floor(window->height() * factor)));
        if (QLayout* layout = window->layout()) size = size.expandedTo(layout->totalMinimumSize());
        window->setFixedSize(size);
    } else {
        if (window->minimumSize() != QSize(0, 0))
            window->setMinimumSize(scaledSize(window->minimumSize(), factor));
        window->resize(scaledSize(window->size(), factor));
    }
}

const QScreen* screenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QMargins assumedFrame(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    // Once shown, a window knows its real frame.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (window->isVisible() && frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const QScreen* screen = screenOf(window);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const auto logical = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    return {logical(kAssumedFrame.left()), logical(kAssumedFrame.top()), logical(kAssumedFrame.right()),
            logical(kAssumedFrame.bottom())};
}

qreal contentScale(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window) return 1.0;
    const QVariant scale = window->property(kScaleProperty);
    return scale.isValid() ? scale.toReal() : 1.0;
}

int scaled(const QWidget* widget, int length) { return scaledLength(length, contentScale(widget)); }

QRect scaled(const QWidget* widget, const QRect& design) {
    const qreal scale = contentScale(widget);
    return scale == 1.0 ? design : scaledRect(design, scale);
}

qreal fitFactor(QSize needed, const QMargins& frame, QSize room) {
    if (needed.width() <= 0 || needed.height() <= 0) return 1.0;
    const int width = room.width() - frame.left() - frame.right();
    const int height = room.height() - frame.top() - frame.bottom();
    if (width <= 0 || height <= 0) return 1.0;
    return std::min({1.0, static_cast<qreal>(width) / needed.width(), static_cast<qreal>(height) / needed.height()});
}

void fitToScreen(QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen) return;
    const QSize room = screen->availableGeometry().size();
    const QMargins frame = assumedFrame(window);
    if (!window->property(kScaleProperty).isValid()) {
        // The style gives the controls their least sizes and frames; the
        // layout adds them up.
        window->ensurePolished();
        if (QLayout* layout = window->layout()) layout->activate();
        qreal total = 1.0;
        Panes panes;
        for (int round = 0; round < kMaxRounds; ++round) {
            const qreal factor = fitFactor(neededSize(window, room.width() - frame.left() - frame.right()),
                                           frame, room);
            if (factor >= 1.0) break;
            if (round == 0) panes = panesOf(window);
            total *= factor;
            scaleContent(window, factor, total, panes);
        }
        window->setProperty(kScaleProperty, total);
    }
    // A window that may be resized is never larger than the room, frame included.
    if (!isFixedSize(window)) {
        const QSize inner = room.shrunkBy(frame);
        if (window->width() > inner.width() || window->height() > inner.height())
            window->resize(window->size().boundedTo(inner).expandedTo(window->minimumSize()));
    }
}

}  // namespace motavia::ui
