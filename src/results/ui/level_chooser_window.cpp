#include "results/ui/level_chooser_window.h"

#include <QTimer>

#include "catalogue/status_text.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_registry.h"
#include "results/level_chooser.h"
#include "results/ui/complete_results_window.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString LevelChooserWindow::kName = u"ChoixNiveau"_s;

namespace {

constexpr int kLeft = 23;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 44;
constexpr int kButtonGap = 6;
constexpr int kFirstRowTop = 92;
constexpr int kRowStep = 50;
constexpr int kBlockGap = 18;     // between the visible block and the erased block
constexpr int kHeadingSlots = 3;  // a heading takes the room of three buttons
constexpr int kWidth = kLeft * 2 + 10 * kButtonWidth + 9 * kButtonGap;

}  // namespace

void openLevelChooser(Session& session, session::ChooserUse use) {
    session.changeMenus([use](session::MenuState& m) { m.chooserOpenedFor(use); });
    session.windows().showOrRaise(LevelChooserWindow::kName,
                                  [&session] { return new LevelChooserWindow(session); });
}

LevelChooserWindow::LevelChooserWindow(Session& session) : QWidget(nullptr, Qt::Window), m_session(session) {
    prepareWindow(this, kName, u"MOTAVIA   2007          Choix du niveau"_s, colours::kDarkGreen);

    m_title = makeLabel(this, u"lblTitre"_s, u" MOTAVIA "_s, QRect(kLeft, 14, 260, 62));
    m_title->setFont(programFont(36));
    m_title->setAlignment(Qt::AlignCenter);
    paintLabel(m_title, Qt::white, colours::kTitleRed);

    // The use is told once, as the marks stand when the window opens.
    const auto use = results::chooserUse(m_session.menus());
    QLabel* useLabel = makeLabel(this, u"Label1"_s, use ? qs(results::useCaption(*use)) : QString(),
                                 QRect(kLeft + 280, 14, kWidth - 2 * kLeft - 280, 62));
    useLabel->setFont(programFont(16, true));
    useLabel->setAlignment(Qt::AlignCenter);
    useLabel->setWordWrap(true);
    paintLabel(useLabel, colours::kYellow, Qt::black);

    int index = 0;
    int top = kFirstRowTop;
    const std::vector<results::ChooserRow> rows = results::chooserRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r == results::kChooserRows / 2) top += kBlockGap;
        const results::ChooserRow& row = rows[r];
        int x = kLeft;
        for (std::size_t i = 0; i <= row.codes.size(); ++i) {
            if (row.heading != results::Heading::None && i == row.headingAt) {
                const bool erased = row.heading == results::Heading::Erased;
                const int width = kHeadingSlots * kButtonWidth + (kHeadingSlots - 1) * kButtonGap;
                QLabel* heading = makeLabel(this, erased ? u"Label2"_s : u"Label3"_s,
                                            erased ? u"GN Départ effacé"_s : u"GN Départ visible"_s,
                                            QRect(x, top, width, kButtonHeight));
                heading->setFont(programFont(14, true));
                heading->setAlignment(Qt::AlignCenter);
                paintLabel(heading, erased ? colours::kModeRed : colours::kCyan, Qt::black);
                x += width + kButtonGap;
            }
            if (i == row.codes.size()) break;
            const QString code = qs(row.codes[i]);
            QPushButton* button = makeButton(this, u"cmd(%1)"_s.arg(index++), code,
                                             u"Clique ici pour passer au niveau indiqué."_s,
                                             QRect(x, top, kButtonWidth, kButtonHeight));
            button->setFont(programFont(18));
            connect(button, &QPushButton::clicked, this, [this, code] { onLevel(code); });
            x += kButtonWidth + kButtonGap;
        }
        top += kRowStep;
    }

    m_return = makeButton(this, u"cmdRetour"_s, u"&Retour"_s, QString(),
                          QRect(kWidth - kLeft - 180, top + 8, 180, 56));
    m_return->setFont(programFont(24));
    connect(m_return, &QPushButton::clicked, this, &LevelChooserWindow::onReturn);

    auto* timer = new QTimer(this);
    timer->setObjectName(u"Timer1"_s);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &LevelChooserWindow::blink);
    timer->start();

    setFixedSize(kWidth, top + 8 + 56 + 20);
    centreOnScreen(this);
}

void LevelChooserWindow::blink() {
    m_odd = !m_odd;
    setTextColour(m_title, m_odd ? colours::kTitleBlue : colours::kTitleRed);
}

void LevelChooserWindow::onLevel(const QString& code) {
    using Action = results::ChooserClick::Action;
    const results::ChooserClick click = results::chooserClick(m_session.menus(), code.toStdString());
    if (click.action == Action::None) return;
    if (click.action == Action::PrintComplete) {
        m_session.requestCompleteResultsPrint(qs(click.code));
        return;
    }
    // The window that reads the hand-over file must not open on an old code.
    const textfile::Status status = results::writeHandOver(m_session.state().folder(), click);
    if (status != textfile::Status::Ok) {
        messages::error(this, u"Le fichier %1 n'a pas pu être écrit\u202F: "_s.arg(qs(click.handOver)) %
                                  qs(textfile::failureCause(status)));
        return;
    }
    m_return->setFocus();
    if (click.action == Action::EditWordList)
        m_session.requestWordListEditor(qs(click.code));
    else
        openCompleteResults(m_session);
}

void LevelChooserWindow::onReturn() {
    if (QWidget* start = m_session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
    m_session.changeMenus([](session::MenuState& m) { m.chooserReturned(); });
    close();
}

}  // namespace motavia::ui
