// Entry point shared by every widget test: widgets need one QApplication for the whole
// run, created before any test. Without a display the tests use the offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/accessibility.h"
#include "recording_speech.h"
#include "save_loop.h"

motavia::testing::RecordingSpeech& motavia::testing::recordingSpeech() {
    static RecordingSpeech speech;
    return speech;
}

int main(int argc, char** argv) {
    // The offscreen platform's own screen (800 x 800) is smaller than some
    // windows, which would then be shrunk to fit it: the tests run on a large
    // screen unless they are given one.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" MOTAVIA_TEST_SCREEN));
    QApplication app(argc, argv);
    motavia::ui::installAccessibility();
    // Started again by the kill test, as the program it kills.
    if (const char* folder = std::getenv("MOTAVIA_TEST_SAVE_LOOP"))
        return motavia::testing::saveForever(folder);
    motavia::ui::setSpeechForTests(&motavia::testing::recordingSpeech());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
