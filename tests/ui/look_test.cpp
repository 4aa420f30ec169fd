// A window's background colour is painted, not put in its palette: its
// buttons keep the program's palette, so the style's cached drawings of them
// serve every window, and opening window after window does not make the
// program grow.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/ui/look.h"

namespace motavia::ui {
namespace {

TEST(Look, BackgroundIsPaintedWithoutAPaletteOfItsOwn) {
    const QColor green(0xC0, 0xFF, 0xC0);
    QWidget window;
    window.resize(120, 80);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(60, 40, 50, 30);
    const qint64 appPalette = QApplication::palette().cacheKey();
    paintBackground(&window, green);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(backgroundColour(&window), green);
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), green);
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(button->palette().cacheKey(), appPalette);
}

}  // namespace
}  // namespace motavia::ui
