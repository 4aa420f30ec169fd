/*
 * Shows a class as a grid of pupils by levels, each cell holding the last score on a coloured
 * ground, and exports all its series as CSV. The window's constructor reads the register, the
 * results files and the threshold once and hands them to the model, which keeps the table
 * unchanged and sorts only a list of row numbers. The view asks the model for what it paints,
 * through a delegate that draws score cells itself. A click goes back through the same row numbers
 * to find the pupil, then opens the chart or, by way of a hand-over file, the complete results.
 * The export takes the table directly, so the sorting on screen does not affect it.
 */
#include "results/ui/class_table.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/status_text.h"
#include "catalogue/text_file.h"
#include "catalogue/threshold.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "results/level_chooser.h"
#include "results/ui/complete_results_window.h"
#include "results/ui/progress_chart.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

// Serves twice: as the key under which the window registry finds an open table, and as the name
// given to the window itself.
const QString ClassTableWindow::kName = u"frmTableauClasse"_s;

namespace {

const QColor kBackground(0, 192, 0);  // the green of the class results reader
const QColor kRefusedInk(128, 128, 128);

// The one place that keeps the replacement for the save dialog. It returns a reference because
// setSaveFileAsker assigns through it; until then the asker is empty and askSaveFile uses Qt's
// dialog.
SaveFileAsker& saveFileAsker() {
    static SaveFileAsker asker;
    return asker;
}

// An empty answer means that the user cancelled, as with QFileDialog, so an asker that is set has
// to keep to the same convention.
QString askSaveFile(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter) {
    if (const SaveFileAsker& asker = saveFileAsker()) return asker(parent, caption, proposed, filter);
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

// The day {3, 9, 2024} gives "03/09/2024". A day that the calendar does not have makes an invalid
// QDate, whose text is empty.
QString dayText(const exercise::Date& d) { return QDate(d.year, d.month, d.day).toString(u"dd/MM/yyyy"_s); }

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

// The table's cells, made from the class's results as they are asked for, so
// that a large class costs no more than what is on screen. Column 0 holds the
// names; column c > 0 the level codes[c - 1].
class ClassTableModel : public QAbstractTableModel {
public:
    // The model takes the table over by value. m_order starts as 0, 1, 2 ..., the register's
    // order, and stays a permutation of the row numbers, which rowAt and sort rely on.
    ClassTableModel(results::ClassTable table, int threshold, std::filesystem::path folder, QObject* parent)
        : QAbstractTableModel(parent),
          m_table(std::move(table)),
          m_threshold(threshold),
          m_folder(std::move(folder)) {
        m_order.resize(m_table.rows.size());
        std::iota(m_order.begin(), m_order.end(), std::size_t{0});
        m_nameFont = programFont(14);
    }

    const results::ClassTable& table() const { return m_table; }

    // The table row shown at line `line`.
    const results::ClassTableRow& rowAt(int line) const {
        return m_table.rows[m_order[static_cast<std::size_t>(line)]];
    }

    // The complete-results file of the cell, when one can be named and is there.
    std::optional<std::filesystem::path> completeFile(const QModelIndex& index) const {
        // The names' column has no level, and column c stands for codes[c - 1], hence the shift by
        // one below.
        if (!index.isValid() || index.column() == 0) return std::nullopt;
        const results::ClassTableRow& row = rowAt(index.row());
        const auto pupil = names::PupilName::of(row.pupil);
        // A pupil who never played the level has an empty cell, and a name that PupilName refuses
        // must not become part of a path.
        if (!pupil || !row.cells[static_cast<std::size_t>(index.column() - 1)]) return std::nullopt;
        const std::string& code = m_table.codes[static_cast<std::size_t>(index.column() - 1)];
        auto file = textfile::inFolder(m_folder, catalogue::completeResultsFileName(*pupil, code));
        // The disk is asked at each call and nothing is remembered, so a file that appears or goes
        // while the window is open counts from the next click or tooltip on.
        if (!textfile::exists(file)) return std::nullopt;
        return file;
    }

    // A flat table: a valid parent is a cell, and cells have no children, so the answer there must
    // be 0.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_table.rows.size());
    }
    // The extra column is that of the names; a class without any series still has that one.
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_table.codes.size()) + 1;
    }

    // Answers for one cell and one role at a time. A level the pupil never played answers nothing
    // for every role, which is how the delegate knows to leave the cell blank.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const results::ClassTableRow& row = rowAt(index.row());
        if (index.column() == 0) return nameData(row, role);
        const auto& cell = row.cells[static_cast<std::size_t>(index.column() - 1)];
        if (!cell) return {};
        switch (role) {
            case Qt::DisplayRole: return cell->score;
            case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
            case Qt::BackgroundRole: {
                // The threshold is the one read when the window opened, the same that the legend
                // quotes.
                const results::Rgb c = results::scoreColour(cell->score, m_threshold);
                return QColor(c.red, c.green, c.blue);
            }
            case Qt::ToolTipRole: {
                QString tip = u"Dernière série le %1"_s.arg(dayText(cell->date));
                // The count is added from the second series on: 3 series give "(3 séries à ce
                // niveau)", a single one only its date.
                if (cell->played > 1) tip += u" (%1 séries à ce niveau)"_s.arg(cell->played);
                // This looks on the disk, which is why it is done for the tooltip alone and not
                // for the roles asked while painting.
                if (completeFile(index)) tip += u"\nCliquez pour voir les résultats complets."_s;
                return tip;
            }
            default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Sections run from 0 to codes.size() inclusive because of the names' column: with 3
        // codes, 0 to 3 are valid and 4 is not.
        if (orientation != Qt::Horizontal || section < 0 || section > static_cast<int>(m_table.codes.size()))
            return {};
        if (section == 0) {
            if (role == Qt::DisplayRole) return u"Élève"_s;
            return {};
        }
        const std::string& code = m_table.codes[static_cast<std::size_t>(section - 1)];
        switch (role) {
            case Qt::DisplayRole: return qs(code);
            // A code without a title gives an empty text, for which Qt shows no tooltip.
            case Qt::ToolTipRole: return qs(catalogue::title(code).value_or(std::string()));
            default: return {};
        }
    }

    // Column 0 by name (French order), another column by score; rows without
    // a score stay at the bottom either way, and equal rows keep the register's
    // order. A column below 0 gives back the register's order.
    void sort(int column, Qt::SortOrder order) override {
        // This signal has to go out before the persistent indexes are listed: views and selection
        // models may save their own positions as new persistent indexes when they receive it, and
        // those must be moved too.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        // The old order is kept because the saved indexes still speak of old lines, and only it
        // tells which table row each line showed.
        std::vector<std::size_t> previous = m_order;
        // Each sort starts again from the register's order. The stable sorts then leave equal rows
        // in that order, whatever column was sorted before, and a column below 0 needs no further
        // work.
        std::iota(m_order.begin(), m_order.end(), std::size_t{0});
        const auto& rows = m_table.rows;
        const bool descending = order == Qt::DescendingOrder;
        if (column == 0) {
            // The sort keys are made once per row instead of at each comparison. They are numbered
            // by table row, as are the values a and b being sorted, not by line on screen.
            std::vector<names::OrderedName> keys;
            keys.reserve(rows.size());
            for (const auto& row : rows) keys.emplace_back(row.pupil);
            std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
                // Descending swaps the two sides instead of negating the result: a negated
                // comparison would call equal names smaller than each other, which
                // std::stable_sort does not allow.
                return descending ? keys[b] < keys[a] : keys[a] < keys[b];
            });
        } else if (column > 0 && column <= static_cast<int>(m_table.codes.size())) {
            const auto c = static_cast<std::size_t>(column - 1);
            std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
                const auto& x = rows[a].cells[c];
                const auto& y = rows[b].cells[c];
                // The direction plays no part here: a row with a score comes before one without,
                // and two rows without are equal. For x empty and y = 80 the answer is false, for
                // x = 80 and y empty it is true, so blanks sink in both orders.
                if (!x || !y) return x.has_value() && !y.has_value();
                return descending ? y->score < x->score : x->score < y->score;
            });
        }
        // Persistent indexes (the current cell) follow their rows.
        std::vector<int> lineOf(m_order.size());
        for (std::size_t line = 0; line < m_order.size(); ++line)
            lineOf[m_order[line]] = static_cast<int>(line);
        // The two lists are matched entry by entry, so this one must have the length and order of
        // the first.
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after << createIndex(lineOf[previous[static_cast<std::size_t>(index.row())]], index.column());
        // The indexes must be moved before layoutChanged goes out, since views take their
        // positions back from them on that signal.
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QVariant nameData(const results::ClassTableRow& row, int role) const {
        switch (role) {
            case Qt::DisplayRole: return qs(row.pupil);
            case Qt::FontRole: return m_nameFont;
            // A refused name is greyed; for the others an empty answer leaves the view's own text
            // colour.
            case Qt::ForegroundRole: return row.results.refusal ? QVariant(kRefusedInk) : QVariant();
            // The order of the tests matters. A refused name also has the status Missing, so it
            // must be caught first or the tooltip would say only that no series is recorded. The
            // invitation to click comes last, when results were read.
            case Qt::ToolTipRole:
                if (row.results.refusal)
                    return QString(u"Aucun fichier n'est lu pour ce nom. "_s % qs(*row.results.refusal));
                if (const auto pupil = names::PupilName::of(row.pupil);
                    pupil && textfile::unreadable(row.results.status))
                    return qs(
                        textfile::unreadableFile(catalogue::resultsFileName(*pupil), row.results.status));
                if (row.results.status == textfile::Status::Missing) return u"Aucune série enregistrée."_s;
                return u"Cliquez pour voir le graphique de %1."_s.arg(qs(row.pupil));
            default: return {};
        }
    }

    // Its rows are not moved after construction: sorting changes m_order alone, and the export
    // depends on that.
    results::ClassTable m_table;
    int m_threshold;
    std::filesystem::path m_folder;
    std::vector<std::size_t> m_order;  // table row of each line shown
    QFont m_nameFont;                  // the scores use the view's font
};

// Paints a score cell: its colour and its number, centred. The item views'
// general painting (check boxes, icons, elided text, focus frames) would cost
// several times more for each of the hundreds of cells on screen.
class ScoreDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Names keep the general painting, which applies the font and the grey ink given by the model;
    // only the score columns are drawn by hand.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() == 0) {
            // No focus mark: the table is read and clicked, not walked through.
            QStyleOptionViewItem plain(option);
            plain.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        // An unplayed level paints nothing at all, so the view's background shows through.
        const QVariant score = index.data(Qt::DisplayRole);
        if (!score.isValid()) return;
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        painter->setFont(option.font);
        // The ink comes from the view's palette, which the window sets to black for this purpose;
        // the model gives no text colour for score cells.
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, score.toString());
    }
};

// The table view, whose preferred size is that of its whole table, so that
// the window fits it with no blank strip beside or below.
// The column headings: every heading is one line in one font (the names'
// column, then the level codes), so the header's height is measured on the
// first two and on the sorted one, not on all 46: measuring each heading's
// text was a fifth of the time the window took to open.
class ClassHeader : public QHeaderView {
public:
    explicit ClassHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);  // as the table view's own header: a click sorts
    }

    QSize sizeHint() const override {
        QSize hint;
        // Two of the three may not exist: a class without series has no section 1, and the sorted
        // section is -1 while the register's order is shown. The range test drops them.
        for (const int section : {0, 1, sortIndicatorSection()})
            if (section >= 0 && section < count()) hint = hint.expandedTo(sectionSizeFromContents(section));
        return hint;
    }
};

// The grid, whose preferred size follows its contents: all columns wide and all rows high, plus
// the frame.
class ClassGrid : public QTableView {
public:
    // The header is replaced at once, before the model and the header settings arrive, since these
    // apply to the header in place at that moment. The view owns it from then on.
    explicit ClassGrid(QWidget* parent) : QTableView(parent) { setHorizontalHeader(new ClassHeader(this)); }

    // The lengths are sums over the sections, so the answer is right only once the model is set
    // and the column widths are chosen. The vertical header is hidden but still counts the rows:
    // 25 rows of 34 pixels make 850.
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return {horizontalHeader()->length() + frame,
                horizontalHeader()->sizeHint().height() + verticalHeader()->length() + frame};
    }
};

// ---------------------------------------------------------------------------

void setSaveFileAsker(SaveFileAsker asker) { saveFileAsker() = std::move(asker); }

// Tries the documents folder, then the home folder, then the root, and takes the first that does
// not lie in the working folder. Only the proposal is governed by this; the user may still pick
// another place.
QString proposedExportFile(const QString& className, const std::filesystem::path& workingFolder) {
    const QString name = qs(results::exportFileName(className.toStdString()));
    const QStringList folders{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                              QDir::homePath(), QDir::rootPath()};
    for (const QString& folder : folders) {
        // Qt gives an empty text when it knows no documents folder. It must be skipped, because an
        // empty path stands for the current directory.
        if (folder.isEmpty() || results::isWithin(fsPath(folder), workingFolder)) continue;
        return QDir(folder).filePath(name);
    }
    // Reached when each candidate was empty or inside the working folder, for instance when that
    // folder is the root itself. The bare name then leaves the folder to the dialog.
    return name;
}

void openClassTable(Session& session) {
    session.windows().showOrRaise(ClassTableWindow::kName,
                                  [&session] { return new ClassTableWindow(session); });
}

// Reads everything first, then builds the widgets from the model, and sizes the window last. The
// files are read here only: series recorded later appear when the window is opened anew.
ClassTableWindow::ClassTableWindow(Session& session)
    : QDialog(nullptr,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_session(session) {
    const QString className = session.currentClass();
    prepareWindow(this, kName, u"Tableau de la classe "_s % className, kBackground);

    const std::filesystem::path& folder = session.state().folder();
    const int threshold = threshold::readThreshold(folder);
    // The model belongs to the window, not to the view, because the window's own methods use it as
    // well.
    m_model = new ClassTableModel(results::readClassTable(className.toStdString(), folder), threshold, folder,
                                  this);
    const results::ClassTable& table = m_model->table();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    QLabel* title = makeLabel(this, u"lblTitre"_s, u"Classe "_s % className, QRect());
    title->setFont(programFont(20, true));
    layout->addWidget(title);

    QLabel* legend = makeLabel(
        this, u"lblLégende"_s,
        u"Dernier score de chaque élève à chaque niveau joué\u202F: du rouge à l'orange sous le seuil (%1), "
        u"du vert clair au vert foncé au seuil ou au-dessus. Cliquez sur un score pour voir les résultats "
        u"complets, sur un nom pour voir "
        u"le graphique de l'élève, sur un titre de colonne pour trier."_s.arg(threshold),
        QRect());
    legend->setFont(programFont(13));
    legend->setWordWrap(true);
    layout->addWidget(legend);

    m_view = new ClassGrid(this);
    m_view->setObjectName(u"grdClasse"_s);
    // The model must be set before the width of column 0 is, since a header without a model has no
    // section to resize.
    m_view->setModel(m_model);
    // A view does not take ownership of its delegate; the parent given here is what deletes it.
    m_view->setItemDelegate(new ScoreDelegate(m_view));
    m_view->setFont(programFont(14, true));
    QPalette ink = m_view->palette();
    ink.setColor(QPalette::Text, Qt::black);
    m_view->setPalette(ink);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing can be selected, but the view still reports clicks, which are all that onClicked
    // needs.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(34);
    QHeaderView* header = m_view->horizontalHeader();
    header->setFont(programFont(14, true));
    header->setDefaultSectionSize(58);
    header->setMinimumSectionSize(40);
    header->setHighlightSections(false);
    // Register order until a heading is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);  // a third click gives it back
    // Turning sorting on sorts at once by the column the indicator names. The indicator therefore
    // has to be at -1 beforehand, or the table would open sorted by a column.
    m_view->setSortingEnabled(true);
    // The names' column as wide as the longest name, within reason.
    const QFontMetrics metrics(programFont(14));
    // A name 150 pixels wide gives a column of 174, while one of 400 would give 424 and is held to
    // 320. The heading sets the least width, so a class without pupils still has a readable
    // column.
    int nameWidth = metrics.horizontalAdvance(u"Élève"_s) + 40;
    for (const results::ClassTableRow& row : table.rows)
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(qs(row.pupil)) + 24);
    m_view->setColumnWidth(0, std::min(nameWidth, 320));
    connect(m_view, &QTableView::clicked, this, &ClassTableWindow::onClicked);
    layout->addWidget(m_view, 1);

    // One message at most comes from the reading, the gravest first: a register that could not be
    // read, then no pupils, then skipped lines. The warning about shared files is independent and
    // is added on a line of its own if something precedes it.
    QString note;
    if (textfile::unreadable(table.registerStatus))
        note = qs(textfile::unreadableRegister(
            table.className, registers::pupilRegisterFile(*names::ClassName::of(table.className)),
            table.registerStatus));
    else if (table.rows.empty())
        note = u"Aucun élève dans cette classe."_s;
    else if (const std::size_t unreadable = table.unreadable(); unreadable == 1)
        note = u"1 ligne illisible"_s;
    else if (unreadable > 1)
        note = u"%1 lignes illisibles"_s.arg(unreadable);
    // Results files are named by the pupil alone: a pupil of the same name in
    // another class has his or her series in the same file.
    if (const auto others = registers::sharingWithClass(registers::allPupils(folder), className.toStdString(),
                                                        textfile::ignoresCase(folder));
        !others.empty())
        note += (note.isEmpty() ? u""_s : u"\n"_s) % qs(registers::sharedFilesWarning(others, false));
    QLabel* unreadableLabel = makeLabel(this, u"lblIllisibles"_s, note, QRect());
    unreadableLabel->setWordWrap(true);
    unreadableLabel->setFont(programFont(14, true));
    // The label is made in any case and hidden when there is nothing to say, so it takes no room
    // in the layout.
    unreadableLabel->setVisible(!note.isEmpty());
    layout->addWidget(unreadableLabel);

    auto* bottom = new QHBoxLayout;
    QPushButton* exportButton =
        makeButton(this, u"cmdExporter"_s, u"Exporter…"_s,
                   u"Enregistre toutes les séries de la classe dans un fichier pour un tableur."_s, QRect());
    QPushButton* close = makeButton(this, u"cmdFermer"_s, u"&Fermer"_s, QString(), QRect());
    for (QPushButton* b : {exportButton, close}) {
        b->setFont(programFont(14, true));
        b->setMinimumSize(140, 38);
    }
    connect(exportButton, &QPushButton::clicked, this, &ClassTableWindow::exportResults);
    connect(close, &QPushButton::clicked, this, &ClassTableWindow::leave);
    bottom->addWidget(exportButton);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // As large as the table, within the screen; the table scrolls for more.
    QSize size = sizeHint().expandedTo(QSize(720, 420));
    // The screen's limit is applied after the minimum of 720 by 420 and so prevails over it: 1920
    // by 1040 available pixels allow 1728 by 936, while 1024 by 400 bring the height down to 360.
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    m_session.windows().holdWhileOpen(this, {m_session.startWindow()});
    centreOnScreen(this);
}

// A name leads to the pupil's chart, a score to the complete results of that level. Clicks on a
// refused name, on a blank cell or on a score with no complete file do nothing.
void ClassTableWindow::onClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    const results::ClassTableRow& row = m_model->rowAt(index.row());
    const QString pupil = qs(row.pupil);
    if (index.column() == 0) {
        if (!row.results.refusal) openProgressChart(m_session, pupil);
        return;
    }
    if (!m_model->completeFile(index)) return;  // the last series reached the threshold: nothing kept
    results::ChooserClick click;
    click.action = results::ChooserClick::Action::ReadComplete;
    // Read from the column, with the same shift by one as in the model.
    click.code = m_model->table().codes[static_cast<std::size_t>(index.column() - 1)];
    click.handOver = std::string(results::kCompleteResultsHandOver);
    // The window that reads the hand-over file must not open on an old code.
    const textfile::Status status = results::writeHandOver(m_session.state().folder(), click);
    if (status != textfile::Status::Ok) {
        messages::error(this, u"Le fichier %1 n'a pas pu être écrit\u202F: "_s.arg(qs(click.handOver)) %
                                  qs(textfile::failureCause(status)));
        return;
    }
    // The pupil is passed directly, but the level travels in the hand-over file, so this call must
    // come after the writing has succeeded.
    openCompleteResults(m_session, pupil);
}

// Exports every series of the class, not just the last scores shown, with the pupils in the
// register's order even when the screen is sorted otherwise.
void ClassTableWindow::exportResults() {
    QString file = askSaveFile(this, u"Exporter les résultats de la classe"_s,
                               proposedExportFile(qs(table().className), m_session.state().folder()),
                               u"Fichiers CSV (*.csv)"_s);
    if (file.isEmpty()) return;
    // A name typed without an extension still opens in a spreadsheet.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += u".csv"_s;
        // The dialog could ask about replacing only the name as it was typed. Once "classe" has
        // become "classe.csv" that may be another, existing file, so the question is put here. A
        // name such as "notes.2024" already has a suffix for Qt and is kept as it is.
        if (QFileInfo::exists(file) &&
            !messages::confirm(this,
                               u"Le fichier %1 existe déjà. Voulez-vous le remplacer\u202F?"_s.arg(file)))
            return;
    }
    // The whole text is built in memory and then written in one call, whose status covers the
    // entire export.
    const textfile::Status status = textfile::writeBytes(fsPath(file), results::csvExport(table()));
    if (status != textfile::Status::Ok) {
        messages::error(this,
                        u"Le fichier %1 n'a pas pu être écrit\u202F: "_s.arg(QDir::toNativeSeparators(file)) %
                            qs(textfile::failureCause(status)));
        return;
    }
    messages::information(this, u"Exportation"_s,
                          u"Les résultats de la classe ont été enregistrés dans le fichier %1."_s.arg(
                              QDir::toNativeSeparators(file)));
}

// The reference points into the model and lasts as long as the model does.
const results::ClassTable& ClassTableWindow::table() const { return m_model->table(); }

// The button, Escape and a close from the window system all end here. The flag makes a second call
// return at once, should dismissing the window lead back to reject.
void ClassTableWindow::leave() {
    if (m_leaving) return;
    m_leaving = true;
    WindowRegistry::dismiss(this);
    // Members are still read after the dismissal, so dismiss must not destroy the window before
    // this method returns. The start window may be absent, in which case nothing is raised.
    if (QWidget* start = m_session.startWindow()) {
        start->raise();
        start->activateWindow();
    }
}

// Escape, or a close asked by the window system, is "&Fermer".
void ClassTableWindow::reject() { leave(); }

}  // namespace motavia::ui
