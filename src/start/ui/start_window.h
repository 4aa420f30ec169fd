// The start window: first ten levels, the way to the second page, and the
// program's whole menu bar. It is one view of the session: its labels and
// menus show the chosen class and pupil, the settings and teacher mode, and
// its menu entries change them.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

#include "session/menu_state.h"
#include "start/ui/page_parts.h"

class QAction;
class QLabel;
class QPushButton;

namespace motavia::ui {

class Session;

class StartWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StartWindow(Session& session, QWidget* parent = nullptr);
    ~StartWindow() override;

    Session& session() const { return m_session; }
    QAction* action(const QString& objectName) const { return m_actions.value(objectName); }

Q_SIGNALS:
    // "&Quitter" was clicked: the program ends at once.
    void quitRequested();

private:
    void buildMenus();
    void buildBody();
    void startUp();
    void showState();
    void blink();
    void onSettingClicked(session::Entry entry);
    void onThresholdClicked(int value);
    void onClassEntry();
    void onPupilEntry();
    void onStoreDefaultPupil();
    void onRemoveDefaultPupil();
    void onChangePassword();

    Session& m_session;
    QHash<QString, QAction*> m_actions;
    QTimer* m_blinkTimer = nullptr;
    std::unique_ptr<TitleBlock> m_title;
    std::array<QPushButton*, 10> m_levelButtons{};
    std::array<RtfView*, 10> m_panes{};
    RtfView* m_erasedPane = nullptr;
    RtfView* m_instructionPane = nullptr;
    QPushButton* m_suite = nullptr;
    QLabel* m_pupil = nullptr;
    QLabel* m_class = nullptr;
    QLabel* m_mode = nullptr;
};

}  // namespace motavia::ui
