/*
 * Checks how the feedback sounds and the two feedback windows, frmBravo and frmFin, behave. The
 * sound tests follow a clip from its URL to its resource bytes and parse the WAV header by hand.
 * The window tests share a fixture whose registry owns no state between tests: each test opens
 * windows through it, looks them up by object name and reads their widgets. Sounds are observed
 * through a recorder that must be installed before a window is shown, because a clip is requested
 * at opening. The animation is advanced by explicit ticks, so the expected state depends on the
 * number of ticks.
 */
#include "exercise/ui/feedback_windows.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/shape.h"
#include "platform/ui/sound.h"
#include "platform/ui/look.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::tick;
using motavia::testing::WorkingFolder;

// Records the clips that would play instead of playing them.
struct ClipRecorder {
    ClipRecorder() {
        // The observer captures this, so it must not outlive the recorder; the destructor clears
        // it for that reason.
        setClipObserver([this](Clip clip) { played.push_back(clip); });
    }
    ~ClipRecorder() { setClipObserver(nullptr); }
    // A copy would not be the object the observer writes to, yet its destructor would still remove
    // the observer.
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    std::vector<Clip> played;
};

// Members are destroyed in reverse order, so the registry goes first, then the recorder, then the
// folder.
struct FeedbackWindows : ::testing::Test {
    WorkingFolder folder;
    ClipRecorder clips;
    WindowRegistry windows;

    // Runs before the members are destroyed, so windows left open by a failed assertion are closed
    // while the recorder is still installed. Closing a window that is not open is harmless.
    void TearDown() override {
        closeBravo(windows);
        closeEnd(windows);
    }
};

// ---------------------------------------------------------------------------
// The clips in the resources.

struct WavInfo {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
};

// Walks the RIFF chunks from offset 12 and returns at the first data chunk that follows a usable
// format chunk. Other chunks are skipped by their declared size. Returns nullopt when the header
// is wrong or the walk ends without such a data chunk.
std::optional<WavInfo> readWav(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    // Neither reader checks bounds; the conditions around each call must guarantee that the bytes
    // exist.
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    WavInfo info;
    bool sawFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        // The last field read is two bytes at offset 22 from the chunk start, hence the need for
        // 24 bytes.
        if (id == "fmt " && at + 24 <= bytes.size()) {
            info.format = u16(at + 8);
            info.channels = u16(at + 10);
            info.rate = static_cast<int>(u32(at + 12));
            info.bits = u16(at + 22);
            sawFormat = true;
        } else if (id == "data" && sawFormat && info.rate > 0 && info.bits > 0) {
            // Bytes divided by bytes per second. At 22050 Hz, mono, 16 bits, a second takes 22050
            // * 1 * 2 = 44100 bytes, so a data size of 26460 gives 0.6 s. The size is the declared
            // one, not the number of bytes present.
            info.seconds = double(size) / (info.rate * info.channels * (info.bits / 8));
            return info;
        }
        // RIFF pads chunks of odd size with one byte that the size does not count: a size of 5
        // advances 8 + 5 + 1 = 14. Without the pad, the next id would be read one byte early.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct ClipCase {
    Clip clip;
    const char* resource;
    double seconds;
};

TEST(SoundClips, EachClipIsAShortMonoPcmWaveOfItsLength) {
    const ClipCase cases[] = {
        {Clip::Answer, ":/sons/reponse.wav", 0.6},
        {Clip::Bravo, ":/sons/bravo.wav", 1.6},
        {Clip::End, ":/sons/fin.wav", 0.9},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.resource);
        const QUrl url = clipUrl(c.clip);
        EXPECT_EQ(url.scheme(), u"qrc"_s);
        // QFile opens resources by a path starting with a colon, not by a qrc URL, so the path is
        // rebuilt from the URL.
        const QString path = u':' + url.path();
        EXPECT_EQ(str(path), c.resource);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "not in the resources";
        const QByteArray bytes = file.readAll();
        EXPECT_LT(bytes.size(), 200 * 1024);
        const std::optional<WavInfo> wav = readWav(bytes);
        ASSERT_TRUE(wav.has_value()) << "not a readable WAV file";
        EXPECT_EQ(wav->format, 1);  // PCM
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bits, 16);
        EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
        EXPECT_NEAR(wav->seconds, c.seconds, 0.15);
    }
}

// Uses no recorder, so playClip runs with no observer set. Answer comes twice to cover playing a
// clip again after others.
TEST(SoundPlayer, PlayingWithoutAnObserverNeitherFailsNorTalks) {
    WorkingFolder folder;
    for (Clip clip : {Clip::Answer, Clip::Bravo, Clip::End, Clip::Answer}) playClip(clip);
    EXPECT_TRUE(folder.messages.empty());
}

// ---------------------------------------------------------------------------
// frmBravo

struct FeedbackBravo : FeedbackWindows {
    QWidget* window() { return openWindow(u"frmBravo"_s); }

    // The index becomes part of the object name: 3 looks up "Ligne(3)".
    QWidget* frame(const QWidget* w, int i) { return child(w, u"Ligne(%1)"_s.arg(i)); }

    // Which of the six frames are on screen, and whether "Bravo !" is.
    std::vector<bool> framesShown(const QWidget* w) {
        std::vector<bool> shown;
        for (int i = 0; i < 6; ++i) shown.push_back(frame(w, i)->isVisible());
        return shown;
    }
    bool labelShown(const QWidget* w) { return child<QLabel>(w, u"Label1"_s)->isVisible(); }
};

TEST_F(FeedbackBravo, OpensAsABorderlessWindowOutsideTheTaskBar) {
    showBravo(windows, false);
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, bravoWindow(windows));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    // windowType() masks out the hint bits, so this equality holds even with the frameless hint
    // set.
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_EQ(w->size(), QSize(500, 269));
    EXPECT_EQ(str(backgroundColour(w).name()), "#ffffff");
}

TEST_F(FeedbackBravo, PlaysItsClipOnlyWhenSoundsAreOn) {
    const struct {
        bool soundsOn;
        std::vector<Clip> expected;
    } cases[] = {{true, {Clip::Bravo}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundsOn);
        clips.played.clear();
        showBravo(windows, c.soundsOn);
        EXPECT_EQ(clips.played, c.expected);
        // Without this, the next case would find the window already open, and showing an open
        // window plays nothing whatever the setting.
        closeBravo(windows);
    }
}

TEST_F(FeedbackBravo, FramesAppearOneByOneFromTheOutsideThenTheText) {
    showBravo(windows, true);
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    auto* timer = child<QTimer>(w, u"Timer1"_s);
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_TRUE(timer->isActive());

    // Pass 0 checks the state at opening. Frame i appears at tick i + 1, so after tick 3 frames 0
    // to 2 are visible; tick 6 completes the frames and tick 7 brings the text. Ticks 8 and 9
    // check that nothing changes afterwards.
    for (int ticks = 0; ticks <= 9; ++ticks) {
        SCOPED_TRACE(ticks);
        if (ticks > 0) tick(w);
        std::vector<bool> expected;
        for (int i = 0; i < 6; ++i) expected.push_back(i < ticks);
        EXPECT_EQ(framesShown(w), expected);
        EXPECT_EQ(labelShown(w), ticks >= 7);
    }
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FeedbackBravo, FramesAreNestedWithTheirColoursAndWidths) {
    showBravo(windows, false);
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* colour;
        int width;
    } looks[] = {{"#000000", 8}, {"#ff0000", 7}, {"#00ff00", 6},
                 {"#0000ff", 5}, {"#ff00ff", 4}, {"#000000", 3}};
    QRect previous;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* shape = child<ShapeFrame>(w, u"Ligne(%1)"_s.arg(i));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(str(shape->borderColor().name()), looks[i].colour);
        EXPECT_EQ(shape->borderWidth(), looks[i].width);
        EXPECT_TRUE(w->rect().contains(shape->geometry()));
        if (i > 0) {
            // Each frame sits 16 pixels inside the one before on every side, so frame 5 is 80
            // pixels in from frame 0 and 160 pixels narrower and lower.
            EXPECT_EQ(shape->geometry(), previous.adjusted(16, 16, -16, -16));
        }
        previous = shape->geometry();
    }

    auto* label = child<QLabel>(w, u"Label1"_s);
    // U+202F is a narrow no-break space, which keeps the exclamation mark on the same line as the
    // word.
    EXPECT_EQ(str(label->text()), "Bravo\u202F!");
    EXPECT_EQ(str(label->palette().color(QPalette::WindowText).name()), "#ff0000");
    EXPECT_EQ(str(label->font().family()), "Times New Roman");
    EXPECT_EQ(label->font().pointSize(), 72);
    EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_TRUE(label->alignment().testFlag(Qt::AlignVCenter));
    // Centred inside the innermost frame.
    EXPECT_EQ(label->geometry().center(), previous.center());
}

TEST_F(FeedbackBravo, ShowingItAgainWhileOpenOnlyKeepsItInFront) {
    showBravo(windows, true);
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    // Stops the animation midway, so that a restart caused by the later calls would show up in the
    // frames.
    for (int i = 0; i < 3; ++i) tick(w);

    showBravo(windows, true);
    showBravo(windows, true);
    EXPECT_EQ(window(), w);
    EXPECT_EQ(clips.played, std::vector<Clip>{Clip::Bravo});
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(framesShown(w), (std::vector<bool>{true, true, true, false, false, false}));
    tick(w);
    EXPECT_TRUE(frame(w, 3)->isVisible());
}

// Both ways of closing must make the registry forget the window, so that the next showing builds a
// fresh state and plays the clip again.
TEST_F(FeedbackBravo, ClosedThenShownStartsAgainFromTheBeginning) {
    const struct {
        const char* how;
        std::function<void()> close;
    } routes[] = {
        {"closeBravo", [this] { closeBravo(windows); }},
        {"window closed", [this] { bravoWindow(windows)->close(); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.how);
        clips.played.clear();
        showBravo(windows, true);
        QWidget* w = window();
        ASSERT_NE(w, nullptr);
        // Seven ticks bring the animation to the text, the state that must not carry over to the
        // next opening.
        for (int i = 0; i < 7; ++i) tick(w);
        ASSERT_TRUE(labelShown(w));

        route.close();
        EXPECT_EQ(window(), nullptr);

        showBravo(windows, true);
        QWidget* again = window();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(framesShown(again), std::vector<bool>(6, false));
        EXPECT_FALSE(labelShown(again));
        EXPECT_TRUE(child<QTimer>(again, u"Timer1"_s)->isActive());
        EXPECT_EQ(clips.played, (std::vector<Clip>{Clip::Bravo, Clip::Bravo}));
        tick(again);
        EXPECT_TRUE(frame(again, 0)->isVisible());
        // Leaves nothing open, so the next route also begins with a real opening.
        closeBravo(windows);
    }
    closeBravo(windows);  // nothing open: nothing happens
    EXPECT_EQ(bravoWindow(windows), nullptr);
}

// ---------------------------------------------------------------------------
// frmFin

using FeedbackEnd = FeedbackWindows;

TEST_F(FeedbackEnd, ShowsFinInRedOnWhiteWithAGreenEdge) {
    showEnd(windows, false);
    QWidget* w = openWindow(u"frmFin"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, endWindow(windows));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_EQ(w->size(), QSize(125, 77));
    // The window's own background is what shows as the edge around the label. Only the dominance
    // of green is checked, not an exact colour.
    const QColor edge = backgroundColour(w);
    EXPECT_GT(edge.green(), edge.red());
    EXPECT_GT(edge.green(), edge.blue());

    auto* label = child<QLabel>(w, u"lblFin"_s);
    EXPECT_EQ(str(label->text()), "Fin");
    EXPECT_EQ(str(label->palette().color(QPalette::WindowText).name()), "#ff0000");
    EXPECT_EQ(str(label->palette().color(QPalette::Window).name()), "#ffffff");
    // A QLabel does not paint its palette background by default; without the fill, the green would
    // show behind the text.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(str(label->font().family()), "Times New Roman");
    EXPECT_EQ(label->font().pointSize(), 48);
    // Leaves a 3 pixel edge: in a window of 125 by 77 the label measures 119 by 71.
    EXPECT_EQ(label->geometry(), w->rect().adjusted(3, 3, -3, -3));
}

TEST_F(FeedbackEnd, PlaysItsClipAtEachOpeningWhenSoundsAreOn) {
    showEnd(windows, false);
    EXPECT_TRUE(clips.played.empty());
    // The silent window must be closed first, or the next call would only bring it forward without
    // a sound.
    closeEnd(windows);
    EXPECT_EQ(openWindow(u"frmFin"_s), nullptr);
    EXPECT_EQ(endWindow(windows), nullptr);

    showEnd(windows, true);
    QWidget* w = endWindow(windows);
    showEnd(windows, true);  // already open: only brought to the front
    EXPECT_EQ(endWindow(windows), w);
    EXPECT_EQ(clips.played, std::vector<Clip>{Clip::End});

    closeEnd(windows);
    showEnd(windows, true);
    EXPECT_EQ(clips.played, (std::vector<Clip>{Clip::End, Clip::End}));
}

TEST_F(FeedbackWindows, BravoAndEndWindowsAreSeparate) {
    showBravo(windows, true);
    showEnd(windows, true);
    ASSERT_NE(bravoWindow(windows), nullptr);
    ASSERT_NE(endWindow(windows), nullptr);
    EXPECT_NE(bravoWindow(windows), endWindow(windows));
    // Closing one window must leave the other open, which the lookup by name then confirms.
    closeEnd(windows);
    EXPECT_NE(openWindow(u"frmBravo"_s), nullptr);
    EXPECT_EQ(clips.played, (std::vector<Clip>{Clip::Bravo, Clip::End}));
}

}  // namespace
}  // namespace motavia::ui
