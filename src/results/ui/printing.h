// Printing results: the pupil printout, the complete-results printout and the
// class printout, each asked for with "L'imprimante est-elle prête ?" and sent
// to the system's default printer without a dialog. With the option "Aperçu
// avant impression" a printout opens in a preview first; with no printer at
// all, the teacher is offered to save it as a PDF file instead.
#pragma once

#include <QPagedPaintDevice>
#include <QPrinterInfo>
#include <QString>

#include <functional>

#include "results/printouts.h"

class QPrintPreviewDialog;

namespace motavia::ui {

class Session;

// "Impression des résultats de l'élève choisi".
void printPupilResults(Session& session);
// "Impression des résultats de tous les élèves pour le niveau choisi".
void printClassResults(Session& session);
// A level button of the level chooser in its print use.
void printCompleteResults(Session& session, const QString& code);

// Lays the lines out from the top of each page's printable area, a new page
// when one is full, long lines wrapped at blanks. False when nothing could be
// painted on the device.
bool paintPrintout(const results::Printout& printout, QPagedPaintDevice& device);

// Writes the printout as an A4 PDF file; false when the file cannot be written.
bool writePdf(const results::Printout& printout, const QString& file);

// What the printing asks the system, replaceable by tests.
struct PrintHooks {
    std::function<QPrinterInfo()> defaultPrinter;                  // unset: the system's default printer
    std::function<QString(const QString& suggested)> pdfFileName;  // unset: a file dialog
    std::function<void(QPrintPreviewDialog& preview)> preview;     // unset: the preview is shown
};
PrintHooks& printHooks();

}  // namespace motavia::ui
