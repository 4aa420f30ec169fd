// The sound layer is a plugin loaded on the first clip: the widget tests,
// linked like the program to the ui library, must find it from the build
// folder, and must not bring Qt Multimedia in at start.
#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include "platform/ui/sound.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

TEST(SoundPlayer, ThePluginIsFoundAndLoads) { EXPECT_TRUE(soundOutputAvailable()); }

TEST(SoundPlayer, QtMultimediaIsNotLinkedWithTheUiLibrary) {
    QProcess ldd;
    ldd.start(u"ldd"_s, {QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(ldd.waitForFinished(30'000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QByteArray libraries = ldd.readAllStandardOutput();
    EXPECT_TRUE(libraries.contains("libQt6Widgets")) << libraries.constData();
    EXPECT_FALSE(libraries.contains("Multimedia")) << libraries.constData();
}

}  // namespace
}  // namespace motavia::ui
