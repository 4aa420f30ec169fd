/*
 * Shows one pupil's ten-row table of first answers beside the right ones. The two open functions
 * go through the session's window registry, the first keeping a window already open, the second
 * replacing it. All the work is done in the constructor: it loads a page from the working folder,
 * builds the labels from it and, last, tells of a file that could not be read. The page is local
 * to the constructor, so nothing is refreshed afterwards; to show other results a new window has
 * to be made.
 */
#include "results/ui/complete_results_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "catalogue/status_text.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "results/complete_results.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString CompleteResultsWindow::kName = u"frmResComp"_s;

namespace {

const QColor kBackground(0, 128, 128);
const QColor kPaleYellow(255, 255, 192);
const QColor kGrey(192, 192, 192);
const QColor kRightText(0, 255, 0);  // a right first answer, on navy
const QColor kWrongText(255, 0, 0);  // a wrong one
const QColor kAnswerBack = colours::kDarkBlue;
const QColor kExpectedBack(0, 160, 0);

// The empty rectangle leaves position and size to the layouts. Word wrap is on for every text, so
// a caller whose text must stay on one line turns it off afterwards.
QLabel* makeText(QWidget* parent, const QString& name, const QString& text, qreal points, bool bold,
                 const QColor& background, const QColor& colour) {
    QLabel* label = makeLabel(parent, name, text, QRect());
    label->setFont(programFont(points, bold));
    label->setWordWrap(true);
    label->setMargin(4);
    paintLabel(label, background, colour);
    return label;
}

}  // namespace

// The window keeps a reference to the session, so the session must outlive it.
void openCompleteResults(Session& session) {
    session.windows().showOrRaise(CompleteResultsWindow::kName,
                                  [&session] { return new CompleteResultsWindow(session); });
}

// Without the dismissal, showOrRaise would bring forward the window of the pupil asked for before.
// `pupil` is captured by reference, so the window must be made before this call returns.
void openCompleteResults(Session& session, const QString& pupil) {
    if (QWidget* open = session.windows().find(CompleteResultsWindow::kName)) WindowRegistry::dismiss(open);
    session.windows().showOrRaise(CompleteResultsWindow::kName,
                                  [&session, &pupil] { return new CompleteResultsWindow(session, pupil); });
}

// Delegates, so that both ways of opening build the same window and differ only in the pupil's
// name.
CompleteResultsWindow::CompleteResultsWindow(Session& session)
    : CompleteResultsWindow(session, session.currentPupil()) {}

CompleteResultsWindow::CompleteResultsWindow(Session& session, const QString& pupilName)
    : QWidget(nullptr, Qt::Window), m_session(session) {
    prepareWindow(this, kName, u"Résultats complets d'un élève"_s, kBackground);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});

    // The level is no argument here: it comes from the hand-over file in this folder, which must
    // therefore be written before the window is made.
    const results::CompleteResultsPage page =
        results::loadCompleteResults(m_session.state().folder(), pupilName.toStdString());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    // The title, then the pupil and the class.
    auto* top = new QHBoxLayout;
    QLabel* title = makeText(this, u"lblTitre"_s, u" MOTAVIA "_s, 36, false, kPaleYellow, colours::kTitleRed);
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(title);
    top->addStretch(1);
    auto* names = new QVBoxLayout;
    QLabel* pupil =
        makeText(this, u"lblNomElève"_s, pupilName, 14, true, colours::kPupilBlue, colours::kTitleBlue);
    pupil->setAlignment(Qt::AlignCenter);
    pupil->setMinimumWidth(260);
    // Kept letter for letter, "appraître" included.
    pupil->setToolTip(u"Pour faire appraître ton nom ici, utilise le menu Elèves."_s);
    // The class comes from the session and not from a parameter, which holds because `pupilName`
    // is a pupil of the current class.
    QLabel* cls =
        makeText(this, u"lblClasse"_s, m_session.currentClass(), 14, true, colours::kClassOrange, Qt::black);
    cls->setAlignment(Qt::AlignCenter);
    cls->setMinimumWidth(260);
    cls->setToolTip(u"Pour faire apparaître ici le nom de ta classe, utilise le menu Elèves."_s);
    names->addWidget(pupil);
    names->addWidget(cls);
    top->addLayout(names);
    layout->addLayout(top);

    // A page without a title leaves an empty grey band, so the rows below keep their places.
    QLabel* levelTitle =
        makeText(this, u"Label5"_s, page.title ? qs(*page.title) : QString(), 16, true, kGrey, Qt::black);
    levelTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(levelTitle);

    auto* resultsLine = new QHBoxLayout;
    QLabel* fields = makeText(this, u"Label6"_s, u"N° du Niveau   Score/100   Date \u202F:"_s, 14, true,
                              kPaleYellow, Qt::black);
    fields->setWordWrap(false);
    resultsLine->addWidget(fields);
    QLabel* header = makeText(this, u"Label1"_s, qs(page.results.header), 14, true, kPaleYellow, Qt::black);
    header->setWordWrap(false);
    // The header is read from a file; plain text keeps QLabel from taking something like "<b>" in
    // it for markup.
    header->setTextFormat(Qt::PlainText);
    resultsLine->addWidget(header, 1);
    layout->addLayout(resultsLine);

    // The table: headings, then ten rows evenly spaced.
    auto* table = new QGridLayout;
    table->setSpacing(4);
    const QString headings[] = {u"GN départ"_s, u"Réponse de l'élève"_s, u"Bonne réponse"_s};
    for (int c = 0; c < 3; ++c) {
        // c + 2 gives the names Label2 to Label4, which do not clash with Label1, Label5 and
        // Label6 above.
        QLabel* heading = makeText(this, u"Label%1"_s.arg(c + 2), headings[c], 14, true, kGrey, Qt::black);
        heading->setAlignment(Qt::AlignCenter);
        table->addWidget(heading, 0, c);
        // The three text columns share the width equally; the fourth, for the signs, gets no
        // stretch and stays narrow.
        table->setColumnStretch(c, 1);
    }
    const qreal points = page.points;
    // An answer in the other spelling of 1990 is right, as it was in the exercise.
    const exercise::Spelling spelling = m_session.menus().rectifiedSpelling() ? exercise::Spelling::EitherOf1990
                                                                              : exercise::Spelling::Exact;
    // The number of rows drawn is fixed. With seven rows read, rows 7 to 9 are still drawn, with
    // empty texts, so the table keeps its shape for a short or unreadable file.
    for (int r = 0; r < static_cast<int>(results::kCompleteRows); ++r) {
        const auto row = static_cast<std::size_t>(r);
        const bool read = row < page.results.rows.size();
        // An empty row stands in beyond the end of the vector, which must not be indexed there.
        const results::CompleteRow item = read ? page.results.rows[row] : results::CompleteRow{};
        const QString texts[] = {qs(item.phrase), qs(item.answer), qs(item.expected)};
        const QColor backs[] = {colours::kYellow, kAnswerBack, kExpectedBack};
        // Worked out for an unread row too, but without effect: the ink, the sign and the verdict
        // each test `read` first, so an empty row is never marked right or wrong.
        const bool right = item.right(spelling);
        const QColor answerInk = !read ? QColor(Qt::white) : right ? kRightText : kWrongText;
        const QColor inks[] = {colours::kDarkBlue, answerInk, Qt::black};
        for (int c = 0; c < 3; ++c) {
            // Cells are numbered along the rows: row 2, column 1 is lblRés(7). In the grid they go
            // one row lower, because row 0 holds the headings.
            QLabel* cell =
                makeText(this, u"lblRés(%1)"_s.arg(3 * r + c), texts[c], points, true, backs[c], inks[c]);
            // Pupils' answers can hold any characters, so they too are shown letter for letter and
            // never as markup.
            cell->setTextFormat(Qt::PlainText);
            cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A phrase too long for its cell wraps; the whole text is also its tool tip.
            cell->setToolTip(texts[c]);
            table->addWidget(cell, r + 1, c);
        }
        // Right or wrong is also said by a sign, not by the colour alone.
        const QString sign = !read ? QString() : right ? u"\u2713"_s : u"\u2717"_s;
        QLabel* mark = makeText(this, u"lblSigne(%1)"_s.arg(r), sign, points, true, kAnswerBack, answerInk);
        mark->setAlignment(Qt::AlignCenter);
        mark->setMinimumWidth(32);
        const QString verdict = !read ? QString() : right ? u"juste"_s : u"faux"_s;
        // The verdict in words serves screen readers, for which a tick or a cross may say little.
        mark->setAccessibleName(verdict);
        mark->setToolTip(verdict);
        table->addWidget(mark, r + 1, 3);
        table->setRowStretch(r + 1, 1);
    }
    // The stretch gives the table all the height the other lines leave, shared equally among its
    // rows.
    layout->addLayout(table, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = makeButton(this, u"cmdFermer"_s, u"Fermer"_s, QString(), QRect());
    close->setFont(programFont(18, true));
    close->setMinimumSize(160, 44);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    resize(1000, 760);
    centreOnScreen(this);

    // A failed read does not stop the window: the message comes once everything is built, and the
    // constructor then ends normally. The arguments are filled in before the cause is appended, so
    // a "%1" inside the cause would stay as it is.
    if (textfile::unreadable(page.status))
        messages::error(this,
                        u"Les résultats complets de %1 pour le niveau %2 (fichier %3) n'ont pas pu être "
                        u"lus\u202F: "_s.arg(pupilName, qs(page.code), qs(page.fileName)) %
                            qs(textfile::failureCause(page.status)));
}

}  // namespace motavia::ui
