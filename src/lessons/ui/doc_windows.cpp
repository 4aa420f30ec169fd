#include "lessons/ui/doc_windows.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/look.h"
#include "platform/ui/rtf_view.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

const QString kDocumentation = u"frmDoc"_s;
const QString kAbout = u"frmApropos"_s;
const QString kGuideFile = u"DOCUMENTATION.rtf"_s;

const QColor kAboutBlue(0x00, 0x00, 0xC0);
const QColor kAboutOrange(0xC0, 0x40, 0x00);
const QColor kAboutGrey(0x40, 0x40, 0x40);

constexpr int kDocWidth = 790;
constexpr int kDocHeight = 564;
constexpr int kAboutWidth = 571;
constexpr int kAboutHeight = 520;

// A title bar with the caption alone: no close, minimise or maximise box.
constexpr auto kTitleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// A label of the About window: its text colour on the window's white.
QLabel* makeAboutLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour,
                       const QFont& font, const QRect& geometry) {
    QLabel* label = makeLabel(parent, name, text, geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setTextColour(label, colour);
    return label;
}

}  // namespace

void openDocumentation(Session& session) {
    session.windows().showOrRaise(kDocumentation, [] { return new DocumentationWindow(); });
}

void openAbout(Session& session) {
    session.windows().showOrRaise(kAbout, [&session] { return new AboutDialog(session); });
}

// ---------------------------------------------------------------------------

DocumentationWindow::DocumentationWindow(QWidget* parent) : QWidget(parent, Qt::Window | kTitleOnly) {
    prepareWindow(this, kDocumentation, u"MOTAVIA   2007         Documentation"_s, colours::kBrown);

    // The title in a thick frame at the top centre.
    const QRect frame((kDocWidth - 280) / 2, 8, 280, 76);
    auto* shape = new ShapeFrame(u"Shape1"_s, Qt::black, 6, this);
    shape->setGeometry(frame);
    QLabel* title = makeLabel(this, u"lblTitre"_s, u" MOTAVIA "_s, frame.adjusted(6, 6, -6, -6));
    title->setFont(programFont(36));
    title->setAlignment(Qt::AlignCenter);
    paintLabel(title, Qt::white, colours::kTitleRed);

    m_view = makePane(this, u"RTB"_s, QRect(12, 94, kDocWidth - 24, 392), QString());
    m_view->setAccessibleName(u"Documentation"_s);
    if (!m_view->loadFile(kGuideFile)) {
        // The window still opens, with an empty box; the reason goes to the
        // console for whoever installs the program.
        qWarning("MOTAVIA : %s introuvable ou illisible dans %s ; la documentation reste vide.",
                 qUtf8Printable(kGuideFile), qUtf8Printable(QDir::currentPath()));
    }

    QPushButton* closeButton = makeButton(this, u"cmdFermer"_s, u"&Fermer"_s,
                                          u"Clique ici pour revenir à la deuxième page du menu principal."_s,
                                          QRect((kDocWidth - 200) / 2, kDocHeight - 68, 200, 56));
    closeButton->setFont(programFont(24));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // A fixed size and no maximise box: Qt has no way to pin a window in
    // place, so this and the missing boxes are as far as it goes.
    setFixedSize(kDocWidth, kDocHeight);
    centreOnScreen(this);
}

// The window has no close box; a close asked by the window system (a key
// such as Alt+F4, the task bar) is refused, so "&Fermer" is the user's only
// way out. A close the program asks for itself goes through.
void DocumentationWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && isVisible())
        event->ignore();
    else
        event->accept();
}

// ---------------------------------------------------------------------------

AboutDialog::AboutDialog(Session& session)
    : QDialog(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | kTitleOnly), m_session(session) {
    prepareWindow(this, kAbout, u"A propos "_s, Qt::white);

    QLabel* name =
        makeAboutLabel(this, u"Label1"_s, u"MOTAVIA"_s, colours::kTitleRed, programFont(36, false), QRect());
    name->setWordWrap(false);
    name->adjustSize();  // sized to its text
    name->move((kAboutWidth - name->width()) / 2, 24);

    makeAboutLabel(this, u"Label5"_s,
                   u"Logiciel d'entraînement à la maîtrise des accords en genre et en nombre dans le "
                   u"groupe nominal"_s,
                   kAboutBlue, programFont(18, true), QRect(30, 104, kAboutWidth - 60, 112));
    makeAboutLabel(this, u"Label6"_s, u" 20 niveaux principaux de difficulté variable et des sous-niveaux"_s,
                   Qt::black, programFont(13, true), QRect(20, 230, kAboutWidth - 40, 48));
    makeAboutLabel(this, u"Label7"_s,
                   u"18 niveaux secondaires faisant appel à la mémoire et des sous-niveaux"_s, kAboutOrange,
                   programFont(13, true), QRect(20, 286, kAboutWidth - 40, 48));

    // One line made of two labels, centred together.
    const QFont creditFont = programFont(15.75, false);
    const QFontMetrics metrics(creditFont);
    const QString by = u"développé par "_s;
    const QString team = u"l'équipe MOTAVIA"_s;
    const int byWidth = metrics.horizontalAdvance(by) + 2;
    const int teamWidth = metrics.horizontalAdvance(team) + 2;
    const int left = (kAboutWidth - byWidth - teamWidth) / 2;
    constexpr int creditTop = 364;
    const int creditHeight = metrics.height() + 6;
    QLabel* byLabel = makeAboutLabel(this, u"Label2"_s, by, kAboutGrey, creditFont,
                                     QRect(left, creditTop, byWidth, creditHeight));
    byLabel->setWordWrap(false);
    byLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* teamLabel = makeAboutLabel(this, u"Label3"_s, team, colours::kTitleBlue, creditFont,
                                       QRect(left + byWidth, creditTop, teamWidth, creditHeight));
    teamLabel->setWordWrap(false);
    teamLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QPushButton* ok =
        makeButton(this, u"cmdOK"_s, u"&OK"_s, QString(), QRect((kAboutWidth - 140) / 2, 440, 140, 48));
    ok->setFont(programFont(14));
    ok->setDefault(true);  // Enter presses it; Escape too (reject below)
    connect(ok, &QPushButton::clicked, this, &AboutDialog::leave);

    setFixedSize(kAboutWidth, kAboutHeight);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
}

void AboutDialog::leave() {
    if (m_leaving) return;
    m_leaving = true;
    WindowRegistry::dismiss(this);
    if (QWidget* start = m_session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
}

// Escape, or a close from the window system, is "&OK".
void AboutDialog::reject() { leave(); }

}  // namespace motavia::ui
