/*
 * Times a feedback window with a repeating timer: each tick raises a count, and the rule for that
 * count either shows the window or closes it and ends the run. start() begins a run; stop() or
 * destruction cuts it short and closes the window.
 */
#include "exercise/ui/feedback_sequence.h"

#include <algorithm>

#include "exercise/ui/feedback_windows.h"

namespace motavia::ui {

namespace {

// Past the last tick that shows, every tick closes: counting stops here.
constexpr int kLastCountedTick = 100;

}  // namespace

FeedbackSequence::FeedbackSequence(QObject* owner, WindowRegistry& windows, exercise::Feedback feedback,
                                   const QString& timerName, std::function<bool()> soundsOn)
    : QObject(owner),
      m_windows(windows),
      m_feedback(feedback),
      m_soundsOn(std::move(soundsOn)),
      m_timer(new QTimer(this)) {
    m_timer->setObjectName(timerName);
    m_timer->setInterval(exercise::kFeedbackTickMs);
    connect(m_timer, &QTimer::timeout, this, &FeedbackSequence::tick);
}

FeedbackSequence::~FeedbackSequence() { closeFeedback(m_windows, m_window); }

void FeedbackSequence::start() {
    // Restarting during a run also restarts the interval, so tick 1 comes a full interval later.
    m_ticks = 0;
    m_timer->start();
}

void FeedbackSequence::stop() {
    m_timer->stop();
    m_ticks = 0;
    closeFeedback(m_windows, m_window);
    // Forgotten here so that the destructor does not pass on a window already closed.
    m_window = nullptr;
}

void FeedbackSequence::tick() {
    m_ticks = std::min(m_ticks + 1, kLastCountedTick);
    if (exercise::feedbackAction(m_feedback, m_ticks) == exercise::FeedbackAction::Show) {
        // Asked at show time, so a sound setting changed since start() counts.
        const bool sounds = m_soundsOn();
        m_window = m_feedback == exercise::Feedback::Bravo ? showBravo(m_windows, sounds)
                                                           : showEnd(m_windows, sounds);
        return;
    }
    closeFeedback(m_windows, m_window);
    m_window = nullptr;
    m_timer->stop();
}

}  // namespace motavia::ui
