// The program's shared look: its colours and font, and the small builders
// every window uses for its background, labels, buttons, panes and place on
// the screen.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/ui/rtf_view.h"
#include "platform/ui/shape.h"

namespace motavia::ui {

namespace colours {
inline const QColor kStartGreen{0, 176, 80};
inline const QColor kPageBlue{0, 64, 192};
inline const QColor kTitleRed{255, 0, 0};
inline const QColor kTitleBlue{0, 0, 255};
inline const QColor kDarkRed{128, 0, 0};
inline const QColor kDarkGreen{0, 100, 0};
inline const QColor kDarkBlue{0, 0, 128};
inline const QColor kYellow{255, 255, 0};
inline const QColor kCyan{0, 255, 255};
inline const QColor kModeRed{255, 0, 0};
inline const QColor kClassOrange{255, 204, 153};
inline const QColor kPupilBlue{204, 230, 255};
inline const QColor kBrown{128, 64, 0};
}  // namespace colours

// Font of every text of the program's windows (Times New Roman), at any size.
QFont programFont(qreal pointSize, bool bold = false, bool italic = false);

// Fills a widget's background with a colour, painted before the widget's own
// painting. The colour is not put in the widget's palette: a palette of its
// own gets a new cache key each time it is set, and the style then draws and
// keeps every button's pixmaps again for each window (88 KB a window, up to
// its 10 MB limit), while a pupil opens dozens of windows in a morning.
void paintBackground(QWidget* widget, const QColor& colour);
// The colour paintBackground gave the widget; invalid when none.
QColor backgroundColour(const QWidget* widget);

// What every window of the program starts with: its name and caption, the
// program's font, a plain background, and closing for good.
void prepareWindow(QWidget* window, const QString& name, const QString& caption, const QColor& background);

// A label named `name`.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);

// Sets a label's background and text colours.
void paintLabel(QLabel* label, const QColor& background, const QColor& text);

// Sets a label's text colour; its background is left as it is.
void setTextColour(QLabel* label, const QColor& text);

// A read-only title pane named `name`, loaded from `fileName`.
RtfView* makePane(QWidget* parent, const QString& name, const QRect& geometry, const QString& fileName);

// A dialog button (never pressed by Enter unless made the default).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& toolTip,
                        const QRect& geometry);

// A big navigation button ("&Suite", "&Quitter", "&Début", "&Retour") in a frame.
QPushButton* makeFramedButton(QWidget* parent, const QString& name, const QString& text,
                              const QString& toolTip, const QString& frameName, const QColor& frameColour,
                              const QRect& frameGeometry);

// Places a window in the middle of its screen, its frame wholly on it; a
// window too large for the screen is first shrunk to fit (fitToScreen).
void centreOnScreen(QWidget* window);

// Converts UTF-8 text of the core to a QString.
inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace motavia::ui
