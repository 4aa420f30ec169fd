// The feedback window that follows a series, driven by a timer of its own:
// from the end of the series, one tick every exercise::kFeedbackTickMs, the
// window shows (or stays in front) on the ticks exercise::feedbackAction says,
// and the tick after them closes it and ends the sequence.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "exercise/results_record.h"
#include "platform/ui/window_registry.h"

namespace motavia::ui {

class FeedbackSequence : public QObject {
    Q_OBJECT
public:
    // `timerName` names the timer (tests find it by that name); `soundsOn`
    // tells, at each showing, whether the window plays its clip.
    FeedbackSequence(QObject* owner, WindowRegistry& windows, exercise::Feedback feedback,
                     const QString& timerName, std::function<bool()> soundsOn);
    ~FeedbackSequence() override;

    void start();
    // Ends the sequence and closes the window it showed, if that window is
    // still its own (another exercise window may have opened it again since).
    void stop();
    bool running() const { return m_timer->isActive(); }

private:
    void tick();

    WindowRegistry& m_windows;
    exercise::Feedback m_feedback;
    std::function<bool()> m_soundsOn;
    QTimer* m_timer;
    int m_ticks = 0;
    QPointer<QWidget> m_window;
};

}  // namespace motavia::ui
