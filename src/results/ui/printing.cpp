/*
 * Turns a pupil's results, a class's results at one level or a pupil's complete results into a
 * printed sheet, a preview or a PDF file. Each print function updates the menu marks, shows a
 * notice, builds a printout and hands it to send, which picks the way out from the preview mark
 * and the default printer. All these ways end in paintPrintout, which breaks lines and pages for
 * the device it is given. The hooks are one shared object, read during each printout, so a
 * replacement stays in force until it is set back.
 */
#include "results/ui/printing.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

const QString kReady = u"L'imprimante est-elle prête\u202F?"_s;
// This name, and the button name cmdRetour used at the end, must match those the level chooser
// gives itself, or the focus no longer goes back to it after a printout.
const QString kChooser = u"ChoixNiveau"_s;
constexpr qreal kPdfMarginMm = 15;

// The style hint matters when the family is not installed: it asks for a typewriter or a serif
// face, so that a monospace text is not simply replaced by a proportional one.
QFont fontOf(const results::PrintStyle& style) {
    QFont font(qs(style.family));
    font.setStyleHint(style.family == results::kMonospaceFamily ? QFont::TypeWriter : QFont::Serif);
    font.setFixedPitch(style.family == results::kMonospaceFamily);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

// The longest head of `text` that fits `width`, cut after a blank when one
// allows it; at least one character, so that the layout always moves on.
qsizetype fittingLength(const QString& text, const QFontMetricsF& metrics, qreal width) {
    // An empty text fits at once and gives 0; paintPrintout still makes a blank line of it.
    if (metrics.horizontalAdvance(text) <= width) return text.size();
    qsizetype fits = 1;
    while (fits < text.size() && metrics.horizontalAdvance(text.left(fits + 1)) <= width) ++fits;
    // The search starts one past the last character that fits, so a blank just after the head
    // counts. For "abc def" with room for three characters, fits is 3, the blank is at 3 and the
    // result is 4: the blank hangs over the edge unseen and the next line starts with "def". With
    // no blank, or only one at index 0, the word itself is cut at fits.
    const qsizetype blank = text.lastIndexOf(u' ', fits);
    return blank > 0 ? blank + 1 : fits;
}

// A printer that reports no margins of its own (a queue without a driver, a
// PDF file) gets the margins of the PDF files, so that no text touches the
// edge of the sheet.
void keepOffTheEdges(QPrinter& printer) {
    // Null means that all four margins are zero; a printer that states any margin keeps its own.
    if (printer.pageLayout().margins(QPageLayout::Millimeter).isNull())
        printer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                               QPageLayout::Millimeter);
}

// The suggested file for a PDF in the user's documents folder. The name is
// made of names and of the typed level, which could hold a folder separator.
QString documentsFile(QString name) {
    // A level typed as "4/5" gives a name ending in "4-5.pdf" instead of pointing into a
    // subfolder.
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'-';
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty answer means that the location is unknown. An empty QDir path would be the current
    // directory, so the home folder is taken instead.
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

// Sends a printout to the default printer, to the preview, or, with no
// printer at all, to a PDF file the teacher names.
void send(Session& session, const results::Printout& printout, const QString& pdfName) {
    QWidget* parent = session.startWindow();
    const QPrinterInfo info =
        printHooks().defaultPrinter ? printHooks().defaultPrinter() : QPrinterInfo::defaultPrinter();

    // Tested before the missing printer, because the preview also works without one, on a QPrinter
    // set to write a PDF file.
    if (session.menus().printPreview()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!info.isNull()) {
            printer.setPrinterName(info.printerName());
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(documentsFile(pdfName));
        }
        printer.setDocName(QFileInfo(pdfName).completeBaseName());
        // The margins must be set before the preview asks for its first painting, which lays the
        // text out from them.
        keepOffTheEdges(printer);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setObjectName(u"frmAperçu"_s);
        preview.setWindowTitle(u"Aperçu avant impression"_s);
        // The signal can come several times, for instance after a change of page format, and each
        // time the printout is painted again from its first line. The reference stays valid
        // because the dialog is a local that is gone before send returns.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&printout](QPrinter* p) { paintPrintout(printout, *p); });
        if (printHooks().preview)
            printHooks().preview(preview);
        else
            preview.exec();
        return;
    }

    if (info.isNull()) {
        if (!messages::question(parent, u"Motavia"_s,
                                u"Aucune imprimante n'est installée sur cet ordinateur. Voulez-vous "
                                u"enregistrer ces résultats dans un fichier PDF, que vous pourrez "
                                u"imprimer plus tard\u202F?"_s))
            return;
        const QString suggested = documentsFile(pdfName);
        const QString file = printHooks().pdfFileName
                                 ? printHooks().pdfFileName(suggested)
                                 : QFileDialog::getSaveFileName(parent, u"Enregistrer les résultats en PDF"_s,
                                                                suggested, u"Fichiers PDF (*.pdf)"_s);
        // An empty answer, from the dialog or from the hook, cancels without a message.
        if (file.isEmpty()) return;
        if (!writePdf(printout, file))
            messages::error(parent,
                            u"Le fichier %1 n'a pas pu être écrit\u202F: le dossier est peut-être "
                            u"protégé en écriture ou plein."_s.arg(QDir::toNativeSeparators(file)));
        return;
    }

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(pdfName).completeBaseName());
    keepOffTheEdges(printer);
    // A painting that cannot start shows as false, a failure during the job may show only in the
    // printer's state, so both are tested.
    if (!paintPrintout(printout, printer) || printer.printerState() == QPrinter::Error)
        messages::error(
            parent,
            u"L'impression n'a pas pu se faire sur l'imprimante «\u202F%1\u202F». Vérifiez "
            u"qu'elle est allumée et reliée à l'ordinateur, puis recommencez."_s.arg(info.printerName()));
}

}  // namespace

PrintHooks& printHooks() {
    // Made at the first call and returned by reference, so that what a caller sets is what send
    // reads later. A hook left unset means the real printer, preview or dialog.
    static PrintHooks hooks;
    return hooks;
}

// Returns false when painting cannot start on the device or does not end properly. Page size,
// margins and resolution must be set beforehand, since the layout is read once, before the first
// line.
bool paintPrintout(const results::Printout& printout, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The painter's origin is already the corner of the printable area, so only the width and
    // height of this rectangle are used.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = page.width();
    const qreal height = page.height();
    qreal top = 0;       // where the next line starts
    qreal baseline = 0;  // of the line last printed, for a line that continues it
    qreal x = 0;         // where a continuing line goes on
    bool anything = false;
    for (const results::PrintLine& line : printout.lines) {
        // Made for the device, the font and its metrics measure in the device's own pixels, the
        // unit of width and height. Screen metrics would break the lines in the wrong places.
        const QFont font(fontOf(line.style), &device);
        const QFontMetricsF metrics(font, &device);
        painter.setFont(font);
        QString text = qs(line.text);
        // The first line has nothing to continue, so it opens a line of its own whatever its flag
        // says.
        bool sameLine = line.continues && anything;
        // Runs at least once, so that an empty text still takes the height of a line unless it
        // continues another.
        do {
            if (!sameLine) {
                // With a height of 100 and a spacing of 30, lines start at 0, 30 and 60; a fourth
                // would end at 120, so it goes to a new page. Testing `anything` keeps a very tall
                // first line from leaving an empty sheet before it.
                if (anything && top + metrics.lineSpacing() > height) {
                    device.newPage();
                    top = 0;
                }
                baseline = top + metrics.ascent();
                top += metrics.lineSpacing();
                x = 0;
                anything = true;
            }
            // A continuing piece gets only the room right of x, and is drawn on the baseline of
            // the line before, even in another size of type.
            const qsizetype n = fittingLength(text, metrics, width - x);
            const QString piece = text.left(n);
            if (!piece.isEmpty()) painter.drawText(QPointF(x, baseline), piece);
            x += metrics.horizontalAdvance(piece);
            text = text.mid(n);
            // Whatever is left of the text goes on at the left edge of a new line.
            sameLine = false;
        } while (!text.isEmpty());
    }
    return painter.end();
}

// The file is opened when painting starts, so a path that cannot be written comes back as false
// from paintPrintout.
bool writePdf(const results::Printout& printout, const QString& file) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                          QPageLayout::Millimeter);
    writer.setResolution(600);
    writer.setCreator(u"Motavia"_s);
    return paintPrintout(printout, writer);
}

void printPupilResults(Session& session) {
    // Comes before anything is read, so the marks change even when there turns out to be nothing
    // to print.
    session.changeMenus([](session::MenuState& m) { m.pupilOrClassPrinted(); });
    messages::notice(session.startWindow(), u"Motavia"_s, kReady);
    const std::string pupil = session.state().currentPupil();
    if (const auto printout = results::pupilPrintout(session.state().folder(), pupil))
        send(session, *printout, u"Résultats de %1.pdf"_s.arg(qs(pupil)));
}

// The level box comes back for an empty answer or one that does not begin
// with a number of at least 1; "Annuler" stops the printout.
void printClassResults(Session& session) {
    QWidget* parent = session.startWindow();
    session.changeMenus([](session::MenuState& m) { m.pupilOrClassPrinted(); });
    messages::notice(parent, u"Motavia"_s, kReady);
    QString typed;
    do {
        const auto answer =
            messages::askText(parent, u"Choix du niveau"_s, u"Tapez le niveau choisi (Ex\u202F: 4)"_s);
        if (!answer) return;
        typed = *answer;
    } while (results::typedLevelNumber(typed.toStdString()) < 1);
    const std::string className = session.state().currentClass();
    if (className.empty()) {
        messages::error(parent, u"Vous n'avez pas choisi le nom de la classe\u202F!"_s);
        return;
    }
    // The level is passed on as typed; only the file name is trimmed, so " 4 " gives "niveau
    // 4.pdf".
    if (const auto printout =
            results::classPrintout(session.state().folder(), className, typed.toStdString()))
        send(session, *printout, u"Résultats %1 niveau %2.pdf"_s.arg(qs(className), typed.trimmed()));
}

// The focus goes back to the chooser, if it is open, even when there was no printout or the
// teacher cancelled: neither case leaves this function early.
void printCompleteResults(Session& session, const QString& code) {
    session.changeMenus([](session::MenuState& m) { m.completeResultsPrinted(); });
    messages::notice(session.startWindow(), u"Motavia"_s, kReady);
    const std::string pupil = session.state().currentPupil();
    if (const auto printout =
            results::completeResultsPrintout(session.state().folder(), pupil, code.toStdString()))
        send(session, *printout, u"Résultats complets de %1 niveau %2.pdf"_s.arg(qs(pupil), code));
    // The teacher goes on from the level chooser.
    if (QWidget* chooser = session.windows().find(kChooser))
        if (auto* back = chooser->findChild<QPushButton*>(u"cmdRetour"_s))
            back->setFocus(Qt::OtherFocusReason);
}

}  // namespace motavia::ui
