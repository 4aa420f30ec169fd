// A read-only pane that shows a rich-text (RTF) file of the working folder:
// fonts, sizes, colours, bold, italic, underline, alignment and indents, tables with
// their frames and shading, and pictures. Each load opens at the top of the document.
// A missing or unreadable file leaves the pane empty; nothing is reported.
#pragma once

#include <QString>
#include <QTextEdit>

#include "platform/rtf_reader.h"

namespace motavia::ui {

class RtfView : public QTextEdit {
    Q_OBJECT
public:
    explicit RtfView(QWidget* parent = nullptr);

    // Loads a file of the current folder by name (UTF-8 name as QString).
    // Returns false, with an empty pane, when the file is missing or unreadable.
    // Files are parsed through rtf::DocumentCache::shared(): a file unchanged on disk
    // since a pane showed it is not read and parsed again.
    bool loadFile(const QString& fileName);

    // Shows an already parsed document, replacing what the pane showed.
    void showDocument(const rtf::Document& document);

    // Empties the pane.
    void clearContent();

    // Shows the text at `scale` times its size (fonts, indents, tables,
    // pictures), for a window shrunk to fit a small screen; 1 by default. A
    // file shown is laid out again at the new scale; with `keepWhole`, its
    // text is made whole in the pane (at the pane's size now) by a slightly
    // smaller font where whole pixels would make it scroll.
    void setContentScale(qreal scale, bool keepWhole = false);
    // Whether the text shown fits the pane at its size now, or nearly: a
    // title rather than a text that scrolls.
    bool textAlmostFits();
    qreal contentScale() const { return m_scale; }

    // The file last loaded ("" when none).
    QString fileName() const { return m_fileName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A pane is a Tab stop only when the keyboard has something to do there:
    // it accepts typing, or its text is larger than the pane and scrolls. A
    // title that fits is read by a screen reader with the control it names.
    void updateFocusPolicy();
    // Puts the pane's cursor at the start of the document, to stay there while a new
    // document is built.
    void keepCursorAtStart();
    // The height of the text laid out at `width`.
    qreal textHeightAt(qreal width);

    QString m_fileName;
    qreal m_scale = 1.0;
};

}  // namespace motavia::ui
