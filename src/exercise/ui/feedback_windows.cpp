#include "exercise/ui/feedback_windows.h"


#include "platform/ui/look.h"
#include "platform/ui/shape.h"
#include "platform/ui/sound.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// Sizes at 96 dots per inch.
constexpr int kBravoWidth = 500;   // 5.2 inches
constexpr int kBravoHeight = 269;  // 2.8 inches
constexpr int kFrameInset = 16;    // 1/6 inch between two frames
constexpr int kEndWidth = 125;     // 1.3 inches
constexpr int kEndHeight = 77;     // 0.8 inch
constexpr int kEndEdge = 3;        // green edge around "Fin"

// Frames are shown one per tick; "Bravo !" comes on the tick after the last.
constexpr int kLabelTick = 7;

struct FrameLook {
    QColor colour;
    int width;
};

const std::array<FrameLook, 6> kFrameLooks{{
    {Qt::black, 8},
    {Qt::red, 7},
    {Qt::green, 6},
    {Qt::blue, 5},
    {Qt::magenta, 4},
    {Qt::black, 3},
}};

// Borderless, fixed, centred, and without a task-bar entry. It does not take
// the keyboard from the exercise window behind it.
void makeFeedbackWindow(QWidget* window, const QString& name, const QColor& background, QSize size) {
    window->setObjectName(name);
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    paintBackground(window, background);
    window->setFixedSize(size);
    centreOnScreen(window);
}

const QString kBravoName = u"frmBravo"_s;
const QString kEndName = u"frmFin"_s;

// Shows the single window of `name`, opening a new one when none is on
// screen. A window that was closed is only waiting for its deletion and is
// never reused.
template <typename Window>
QWidget* showShared(WindowRegistry& windows, const QString& name, bool soundsOn) {
    if (QWidget* open = windows.find(name)) {
        open->raise();
        return open;
    }
    auto* window = new Window;
    windows.add(name, window);
    window->load(soundsOn);
    window->show();
    return window;
}

void closeShared(WindowRegistry& windows, const QString& name) {
    if (QWidget* open = windows.find(name)) open->close();
}

}  // namespace

BravoWindow::BravoWindow() {
    makeFeedbackWindow(this, kBravoName, Qt::white, QSize(kBravoWidth, kBravoHeight));

    QRect area = rect();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const FrameLook& look = kFrameLooks[i];
        m_frames[i] = new ShapeFrame(u"Ligne(%1)"_s.arg(i), look.colour, look.width, this);
        m_frames[i]->setGeometry(area);
        area.adjust(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
    }

    // Over the whole window, so that the text is centred inside the frames.
    setAccessibleName(u"Bravo\u202F!"_s);
    m_label = new QLabel(u"Bravo\u202F!"_s, this);
    m_label->setObjectName(u"Label1"_s);
    m_label->setFont(programFont(72));
    m_label->setAlignment(Qt::AlignCenter);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_label->setPalette(palette);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setGeometry(rect());

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &BravoWindow::onTick);
}

void BravoWindow::load(bool soundsOn) {
    m_counter = 0;
    m_timer->start();
    m_label->hide();
    if (soundsOn) playClip(Clip::Bravo);
    for (ShapeFrame* frame : m_frames) frame->hide();
}

void BravoWindow::onTick() {
    ++m_counter;
    if (m_counter < kLabelTick) {
        m_frames[static_cast<std::size_t>(m_counter - 1)]->show();
    } else if (m_counter == kLabelTick) {
        m_label->show();
        m_timer->stop();
    }
}

EndWindow::EndWindow() {
    makeFeedbackWindow(this, kEndName, colours::kStartGreen, QSize(kEndWidth, kEndHeight));

    setAccessibleName(u"Fin de la série"_s);
    m_label = new QLabel(u"Fin"_s, this);
    m_label->setObjectName(u"lblFin"_s);
    m_label->setFont(programFont(48));
    m_label->setAlignment(Qt::AlignCenter);
    paintLabel(m_label, Qt::white, Qt::red);
    m_label->setGeometry(rect().adjusted(kEndEdge, kEndEdge, -kEndEdge, -kEndEdge));
}

void EndWindow::load(bool soundsOn) {
    if (soundsOn) playClip(Clip::End);
}

QWidget* showBravo(WindowRegistry& windows, bool soundsOn) {
    return showShared<BravoWindow>(windows, kBravoName, soundsOn);
}
void closeBravo(WindowRegistry& windows) { closeShared(windows, kBravoName); }
QWidget* showEnd(WindowRegistry& windows, bool soundsOn) {
    return showShared<EndWindow>(windows, kEndName, soundsOn);
}
void closeEnd(WindowRegistry& windows) { closeShared(windows, kEndName); }

void closeFeedback(WindowRegistry& windows, QWidget* window) {
    if (!window) return;
    if (window == windows.find(kBravoName)) closeBravo(windows);
    if (window == windows.find(kEndName)) closeEnd(windows);
}

QWidget* bravoWindow(const WindowRegistry& windows) { return windows.find(kBravoName); }
QWidget* endWindow(const WindowRegistry& windows) { return windows.find(kEndName); }

}  // namespace motavia::ui
