#include "results/ui/results_readers.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>

#include <array>
#include <string>
#include <vector>

#include "catalogue/status_text.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "results/results_reading.h"
#include "results/ui/progress_chart.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString PupilResultsReader::kName = u"frmLecRésElCh"_s;
const QString ClassResultsReader::kName = u"frmLectRésultElèves"_s;

namespace {

constexpr auto kFlags =
    Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

const QColor kLightGreen(128, 255, 128);
const QColor kGreen(0, 192, 0);

// The results lines' font: every character as wide as the next, so that the
// columns of lines of one code length stay under the headings.
QFont monospace() {
    QFont font(u"Courier New"_s);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(11);
    return font;
}

// Places a heading centred over a column of the results lines, whose first
// character starts at `textLeft` (in the window's coordinates).
void placeHeading(QWidget* window, const QString& name, const QString& text, qreal textLeft, double column,
                  int top) {
    QLabel* label = makeLabel(window, name, text, QRect());
    label->setFont(programFont(12, true));
    label->adjustSize();
    const qreal centre = textLeft + column * QFontMetricsF(monospace()).horizontalAdvance(u'0');
    label->move(qRound(centre - label->width() / 2.0), top);
}

// The three headings of the results lines.
void placeHeadings(QWidget* window, const std::array<QString, 3>& names, const std::array<QString, 3>& texts,
                   qreal textLeft, int top) {
    const results::HeadingCentres centres = results::headingCentres();
    placeHeading(window, names[0], texts[0], textLeft, centres.level, top);
    placeHeading(window, names[1], texts[1], textLeft, centres.score, top);
    placeHeading(window, names[2], texts[2], textLeft, centres.date, top);
}

void bringStartWindowBack(Session& session) {
    if (QWidget* start = session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
}

}  // namespace

void openPupilResultsReader(Session& session) {
    session.windows().showOrRaise(PupilResultsReader::kName,
                                  [&session] { return new PupilResultsReader(session); });
}

void openClassResultsReader(Session& session) {
    session.windows().showOrRaise(ClassResultsReader::kName,
                                  [&session] { return new ClassResultsReader(session); });
}

// ---------------------------------------------------------------------------

PupilResultsReader::PupilResultsReader(Session& session) : QDialog(nullptr, kFlags), m_session(session) {
    const QString pupil = session.currentPupil();
    prepareWindow(this, kName, u"Résultats de "_s % pupil % u"     "_s % session.currentClass(), kLightGreen);

    constexpr int kWidth = 480;
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"txtRésultats"_s);
    m_text->setAccessibleName(u"Résultats de "_s % pupil);
    m_text->setGeometry(16, 44, kWidth - 32, 360);
    m_text->setFont(monospace());
    m_text->setReadOnly(true);
    m_text->setUndoRedoEnabled(false);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const qreal textLeft = m_text->x() + m_text->frameWidth() + m_text->document()->documentMargin();
    placeHeadings(this, {u"lblNiveau"_s, u"lblScore"_s, u"lblDate"_s},
                  {u"Niveau "_s, u"Score sur 100"_s, u"Date"_s}, textLeft, 14);

    auto* close =
        makeButton(this, u"cmdFermer"_s, u"&Fermer"_s, QString(), QRect(kWidth - 136, 416, 120, 36));
    connect(close, &QPushButton::clicked, this, &PupilResultsReader::leave);

    // The same results drawn over time, level by level, in a window of its own.
    auto* chart = makeButton(this, u"cmdGraphique"_s, u"Graphique"_s,
                             u"Cliquez ici pour voir les scores de l'élève sur un graphique."_s,
                             QRect(16, 416, 140, 36));
    chart->setEnabled(!pupil.isEmpty());
    connect(chart, &QPushButton::clicked, this, [this, pupil] { openProgressChart(m_session, pupil); });

    // The file as it is, line ends included: the window never writes it back.
    const results::PupilText read = results::pupilResultsText(pupil.toStdString(), session.state().folder());
    if (!read.text.empty()) m_text->setPlainText(qs(read.text));
    if (textfile::unreadable(read.status))
        messages::error(this, qs(textfile::unreadableFile(read.file, read.status)));

    setFixedSize(kWidth, 466);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
}

void PupilResultsReader::leave() {
    if (m_leaving) return;
    m_leaving = true;
    WindowRegistry::dismiss(this);
    bringStartWindowBack(m_session);
}

// Escape, or a close asked by the window system, is "&Fermer".
void PupilResultsReader::reject() { leave(); }

// ---------------------------------------------------------------------------

ClassResultsReader::ClassResultsReader(Session& session) : QDialog(nullptr, kFlags), m_session(session) {
    prepareWindow(this, kName, u"Lecture des résultats des élèves pour le niveau choisi"_s, kGreen);

    constexpr int kWidth = 520;
    QLabel* prompt =
        makeLabel(this, u"lblNiveau"_s, u"Tapez le niveau (Ex\u202F: 4)\u202F:"_s, QRect(16, 16, 220, 34));
    prompt->setFont(programFont(12, true));

    m_level = new QLineEdit(this);
    m_level->setObjectName(u"txtNiveau"_s);
    m_level->setAccessibleName(u"Niveau"_s);
    m_level->setGeometry(240, 10, 110, 46);
    m_level->setFont(programFont(20));
    QPalette palette = m_level->palette();
    palette.setColor(QPalette::Text, Qt::red);
    m_level->setPalette(palette);

    auto* show = makeButton(this, u"cmdAfficher"_s, u"&Afficher"_s,
                            u"Cliquez ici pour afficher les résultats des élèves."_s,
                            QRect(kWidth - 140, 14, 124, 38));
    show->setDefault(true);  // Enter presses it

    m_list = new QListWidget(this);
    m_list->setObjectName(u"lstRésultElèves"_s);
    m_list->setAccessibleName(u"Résultats des élèves de la classe"_s);
    m_list->setGeometry(16, 100, kWidth - 32, 360);
    m_list->setFont(monospace());
    m_list->setUniformItemSizes(true);  // a long listing is laid out without measuring every line

    // Item text starts after the frame and the item's margin.
    const int itemMargin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    const qreal textLeft = m_list->x() + m_list->frameWidth() + itemMargin;
    placeHeadings(this, {u"Label1"_s, u"lblScore"_s, u"lblDate"_s}, {u"Niveau"_s, u"Score"_s, u"Date"_s},
                  textLeft, 70);

    auto* clear = makeButton(this, u"cmdEffacer"_s, u"&Effacer"_s, QString(), QRect(16, 472, 124, 38));
    m_close = makeButton(this, u"cmdFermer"_s, u"&Fermer"_s,
                         u"Cliquez ici pour quitter les résultats de tous les élèves."_s,
                         QRect(kWidth - 140, 472, 124, 38));
    connect(show, &QPushButton::clicked, this, &ClassResultsReader::onShow);
    connect(clear, &QPushButton::clicked, m_list, &QListWidget::clear);
    connect(m_close, &QPushButton::clicked, this, &ClassResultsReader::leave);

    setFixedSize(kWidth, 524);
    // The results entries stay off after the window closes: reading the class's
    // results is one teacher action, as printing or deleting them is.
    m_session.changeMenus([](session::MenuState& m) { m.classResultsReaderOpened(); });
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
    m_level->setFocus();
}

void ClassResultsReader::onShow() {
    // The class as it is now and the level as typed, appended to what the
    // list already shows.
    const results::ClassListing listing = results::classListing(
        m_session.state().currentClass(), m_level->text().toStdString(), m_session.state().folder());
    // A register that exists but cannot be read is said, as the class table says it.
    if (textfile::unreadable(listing.registerStatus)) {
        messages::error(this, qs(textfile::unreadableRegister(m_session.state().currentClass(),
                                                              listing.registerFile, listing.registerStatus)));
        return;
    }
    if (listing.lines.empty()) return;
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(listing.lines.size()));
    for (const std::string& entry : listing.lines) entries << qs(entry);
    m_list->addItems(entries);
}

void ClassResultsReader::leave() {
    if (m_leaving) return;
    m_leaving = true;
    WindowRegistry::dismiss(this);
    bringStartWindowBack(m_session);
}

// Escape, or a close asked by the window system, presses "&Fermer".
void ClassResultsReader::reject() {
    if (!m_leaving) m_close->click();
}

}  // namespace motavia::ui
