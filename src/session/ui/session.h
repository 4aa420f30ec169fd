// The program's shared state as the windows see it: a thin Qt object around
// the toolkit-free session state. It tells the windows when the state has
// changed, carries the requests that several windows make (a lesson page),
// and holds the registry through which every window opens.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <type_traits>

#include "platform/ui/speech.h"
#include "platform/ui/window_registry.h"
#include "session/session_state.h"

namespace motavia::ui {

class Session : public QObject {
    Q_OBJECT
public:
    // `folder` is the working folder; empty means the current directory.
    explicit Session(std::filesystem::path folder = {}, QObject* parent = nullptr);

    const session::SessionState& state() const { return m_state; }
    const session::MenuState& menus() const { return m_state.menus(); }
    QString currentClass() const;
    QString currentPupil() const;
    bool erasedMode() const { return menus().erasedMode(); }
    bool sounds() const { return menus().sounds(); }

    // Applies a change to the state and tells the windows. Returns what the
    // change returns.
    template <typename Change>
    auto change(Change change) -> std::invoke_result_t<Change, session::SessionState&> {
        if constexpr (std::is_void_v<std::invoke_result_t<Change, session::SessionState&>>) {
            change(m_state);
            Q_EMIT changed();
        } else {
            auto result = change(m_state);
            Q_EMIT changed();
            return result;
        }
    }
    // The same for a change of the menus alone.
    template <typename Change>
    void changeMenus(Change change) {
        change(m_state.menus());
        Q_EMIT changed();
    }

    WindowRegistry& windows() { return m_windows; }

    // The speech that reads aloud (see platform/ui/speech.h), started on the
    // first call. What it finds of a French voice goes into the menus (the
    // entry "Lecture à voix haute"), so windows read it there.
    Speech& speech();

    // The start window, which registers itself under this name; nullptr
    // while there is none (some tests run windows on their own).
    static const QString kStartWindow;
    QWidget* startWindow() const { return m_windows.known(kStartWindow); }

    // Asks for a lesson page by its name ("frmAccGenDet"...).
    void requestLessonPage(const QString& page);
    // Asks for the word-list editor of a visible level code ("18C").
    void requestWordListEditor(const QString& visibleCode);
    // Asks for the current pupil's complete results of a level code to be printed.
    void requestCompleteResultsPrint(const QString& code);

Q_SIGNALS:
    void changed();
    void lessonPageRequested(const QString& page);
    void wordListEditorRequested(const QString& visibleCode);
    void completeResultsPrintRequested(const QString& code);

private:
    void takeSpeechVoice();

    session::SessionState m_state;
    QPointer<Speech> m_speech;
    WindowRegistry m_windows;
};

}  // namespace motavia::ui
