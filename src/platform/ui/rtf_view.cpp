#include "platform/ui/rtf_view.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// RTF measures indents in twips (1/1440 inch); the text layout works in pixels at 96 dpi.
constexpr qreal kTwipsPerPixel = 15.0;

QFont defaultFont() {
    QFont font(u"Times New Roman"_s);
    font.setPointSizeF(12.0);
    return font;
}

Qt::Alignment toQt(rtf::Align align) {
    switch (align) {
        case rtf::Align::Center: return Qt::AlignHCenter;
        case rtf::Align::Right: return Qt::AlignRight;
        case rtf::Align::Justify: return Qt::AlignJustify;
        case rtf::Align::Left: break;
    }
    return Qt::AlignLeft;
}

QColor toQt(const rtf::Color& color) { return QColor(color.r, color.g, color.b); }

QTextBlockFormat blockFormat(const rtf::ParagraphFormat& paragraph) {
    QTextBlockFormat format;
    format.setAlignment(toQt(paragraph.align));
    if (paragraph.leftIndent != 0) format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    if (paragraph.rightIndent != 0) format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    if (paragraph.firstIndent != 0) format.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    return format;
}

QTextCharFormat charFormat(const rtf::CharFormat& run) {
    QTextCharFormat format;
    format.setFontFamilies({run.font.empty() ? u"Times New Roman"_s : QString::fromStdString(run.font)});
    // A size of zero or less would make the font engine complain; keep the default then.
    format.setFontPointSize(run.halfPoints > 0 ? run.halfPoints / 2.0 : 12.0);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setForeground(QBrush(run.color ? toQt(*run.color) : QColor(Qt::black)));
    if (run.background) format.setBackground(QBrush(toQt(*run.background)));
    return format;
}

// Run text is UTF-8 where '\n' stands for a line break inside the paragraph; the text
// layout wants the Unicode line separator there, since a plain newline would start a
// new paragraph.
QString runText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
    return result;
}

}  // namespace

RtfView::RtfView(QWidget* parent) : QTextEdit(parent) {
    setFont(defaultFont());
    setReadOnly(true);
    // Pupils may select text but never change it.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDefaultFont(defaultFont());
    // Title panes are small: keep the inner margin thin so two lines fit.
    document()->setDocumentMargin(2);
}

bool RtfView::loadFile(const QString& fileName) {
    // A bare name is looked up in the current directory by the file system itself;
    // asking for QDir::current() first gives the same file and costs an extra call.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        clearContent();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        clearContent();
        return false;
    }
    file.close();

    showDocument(rtf::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    m_fileName = fileName;
    return true;
}

void RtfView::showDocument(const rtf::Document& source) {
    // A text document does no layout while its page size is null. The pane keeps its
    // width there, so the page size is set aside while the old content goes and the new
    // comes in, and put back at the end: the document is then laid out once, as a whole,
    // instead of once for the emptied pane and once more for the new content. A pane not
    // shown yet has no page size and is laid out once, when it is shown at its size.
    // (Building a new document and swapping it in measured slower: the swap costs more
    // than the build.)
    QTextDocument* target = document();
    const QSizeF pageSize = target->pageSize();
    if (!pageSize.isNull()) target->setPageSize(QSizeF(0, 0));
    target->clear();

    // Each distinct format of the file is converted once, whatever the number of runs.
    std::vector<QTextCharFormat> formats;
    formats.reserve(source.formats().size());
    for (const rtf::CharFormat& format : source.formats()) formats.push_back(charFormat(format));
    const QTextCharFormat plain = charFormat(rtf::CharFormat{});

    QTextCursor cursor(target);
    cursor.beginEditBlock();
    bool first = true;
    for (const rtf::Paragraph& paragraph : source.paragraphs()) {
        const rtf::Document::RunList runs = source.runs(paragraph);
        const QTextBlockFormat block = blockFormat(paragraph);
        // The block's own character format sets the height of an empty paragraph.
        const QTextCharFormat& blockChars = runs.empty() ? plain : formats[runs.front().formatIndex];
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(block, blockChars);
        }
        for (const rtf::Run run : runs) cursor.insertText(runText(run.text), formats[run.formatIndex]);
    }
    cursor.endEditBlock();
    if (!pageSize.isNull()) target->setPageSize(pageSize);
    m_fileName.clear();
}

void RtfView::clearContent() {
    document()->clear();
    m_fileName.clear();
}

}  // namespace motavia::ui
