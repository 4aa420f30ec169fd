#include "start/ui/level_pages.h"

#include <string>

#include "catalogue/catalogue.h"
#include "exercise/ui/exercise_window.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {
constexpr int kRowHeight = 50;
constexpr int kRightColumn = 640;
constexpr int kRightWidth = 220;
constexpr int kWidth = kRightColumn + kRightWidth + 12;

QString paneFileName(int number) { return qs(catalogue::titlePaneFileName(number)); }
}  // namespace

void showSecondPage(Session& session) {
    session.windows().showOrRaise(u"frmSuite"_s, [&session] { return new SecondPage(session); });
}

void showLevelPage(Session& session, int group) {
    session.windows().showOrRaise(u"frmNiveau"_s + QString::number(group),
                                  [&session, group] { return new LevelPage(session, group); });
}

PageWindow::PageWindow(Session& session, const QString& name, const QString& caption,
                       const QColor& background, bool blinkingFrames, int blinkInterval)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session) {
    prepareWindow(this, name, caption, background);

    m_title = std::make_unique<TitleBlock>(this, 10, 8, blinkingFrames);
    const PupilLabels labels = makePupilLabels(this, kRightColumn, 12, kRightWidth);
    // The pupil and class are read once, when the page opens.
    labels.pupil->setText(session.currentPupil());
    labels.cls->setText(session.currentClass());
    m_mode = makeModeLabel(this, QRect(kRightColumn, 180, kRightWidth, 32));
    showMode(m_mode, session.erasedMode());

    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(u"Timer1"_s);
    m_blinkTimer->setInterval(blinkInterval);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { m_title->step(); });
    m_blinkTimer->start();
}

QPushButton* PageWindow::addRow(int row, int top, const QString& buttonName, const QString& caption,
                                const QString& paneName, const QString& paneFile) {
    const int y = top + row * kRowHeight;
    QPushButton* button = makeLevelButton(this, buttonName, QRect(10, y, 72, kRowHeight - 6));
    button->setText(caption);
    RtfView* pane = makePane(this, paneName, QRect(90, y, 532, kRowHeight - 6), paneFile);
    pane->setAccessibleName(u"Titre de "_s + caption);
    // A screen reader says the button with the title beside it.
    button->setAccessibleDescription(pane->toPlainText().simplified());
    return button;
}

SecondPage::SecondPage(Session& session)
    : PageWindow(session, u"frmSuite"_s, u"MOTAVIA   2007    Suite"_s, colours::kStartGreen, true, 600) {
    constexpr int top = 104;
    const bool erased = session.erasedMode();
    int row = 0;
    for (const catalogue::Group& group : catalogue::groups()) {
        const QString number = QString::number(group.number);
        const QString caption = QString::number(erased ? group.number + 20 : group.number);
        QPushButton* button = addRow(row, top, u"cmd"_s + number, caption, u"RTB(%1)"_s.arg(row),
                                     paneFileName(group.suitePane));
        const int groupNumber = group.number;
        if (group.letters.empty()) {
            connect(button, &QPushButton::clicked, this,
                    [this, number] { openExerciseWindow(m_session, number); });
        } else {
            connect(button, &QPushButton::clicked, this,
                    [this, groupNumber] { showLevelPage(m_session, groupNumber); });
        }
        ++row;
    }
    auto* back =
        makeFramedButton(this, u"cmdDébut"_s, u"&Début"_s, u"Clique ici pour revenir à la première page."_s,
                         u"Shape2"_s, colours::kDarkBlue, QRect(kRightColumn, 520, kRightWidth, 76));
    connect(back, &QPushButton::clicked, this, [this] {
        QWidget* start = m_session.startWindow();
        close();
        if (start) WindowRegistry::bringToFront(start);
    });
    setFixedSize(kWidth, top + 10 * kRowHeight + 6);
    centreOnScreen(this);
}

LevelPage::LevelPage(Session& session, int group)
    : PageWindow(
          session, u"frmNiveau"_s + QString::number(group),
          qs(catalogue::findGroup(group) ? catalogue::findGroup(group)->pageCaption : std::string_view{}),
          colours::kPageBlue, false, 1000),
      m_group(group) {
    const catalogue::Group* info = catalogue::findGroup(group);
    const bool erased = session.erasedMode();
    constexpr int headerTop = 104;
    constexpr int top = headerTop + 56;
    makePane(this, u"RTB(0)"_s, QRect(10, headerTop, 612, 48),
             info ? paneFileName(info->headerPane) : QString())
        ->setAccessibleName(u"Titre de la page"_s);

    const std::string_view letters = info ? info->letters : std::string_view{};
    for (std::size_t k = 0; k < letters.size(); ++k) {
        const std::string code = std::to_string(group) + letters[k];
        const auto caption = catalogue::buttonCaption(code, erased);
        const auto pane = catalogue::titlePaneFile(code);
        const int rank = static_cast<int>(k) + 1;
        QPushButton* button =
            addRow(static_cast<int>(k), top, u"cmd"_s + QString::number(rank),
                   caption ? qs(*caption) : QString(), u"RTB(%1)"_s.arg(rank), pane ? qs(*pane) : QString());
        const QString visible = qs(code);
        connect(button, &QPushButton::clicked, this,
                [this, visible] { openExerciseWindow(m_session, visible); });
    }

    const int rows = std::max<int>(static_cast<int>(letters.size()), 5);
    const int bottom = top + rows * kRowHeight + 6;
    QPushButton* back = nullptr;
    const QString tip = u"Clique ici pour revenir à la deuxième page du menu principal."_s;
    const QRect frame(kRightColumn, bottom - 82, kRightWidth, 76);
    if (group == 20) {
        // This page has its return button without a frame around it.
        back = new QPushButton(u"&Retour"_s, this);
        back->setObjectName(u"cmdSuite"_s);
        back->setFont(programFont(24));
        back->setToolTip(tip);
        back->setAutoDefault(false);
        back->setGeometry(frame.adjusted(8, 8, -8, -8));
    } else {
        back =
            makeFramedButton(this, u"cmdSuite"_s, u"&Retour"_s, tip, u"Shape2"_s, colours::kDarkBlue, frame);
    }
    connect(back, &QPushButton::clicked, this, [this] {
        Session& shared = m_session;  // this page goes on close
        close();
        showSecondPage(shared);
    });
    setFixedSize(kWidth, bottom);
    centreOnScreen(this);
}

}  // namespace motavia::ui
