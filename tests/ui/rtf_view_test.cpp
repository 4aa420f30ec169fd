// Widget tests of the read-only rich-text pane: what it shows after loading a file,
// checked through the blocks, fragments, tables and images of its text document.
#include "platform/ui/rtf_view.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using motavia::ui::RtfView;
namespace rtf = motavia::rtf;

namespace {

const QString kFixtures = QString::fromUtf8(MOTAVIA_FIXTURES "/rtf_view");

// Changes the current directory for one test and puts the old one back afterwards,
// even when an assertion ends the test early.
class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const QString& dir) : m_saved(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(dir)) << dir.toStdString();
    }
    ~CurrentDirGuard() { QDir::setCurrent(m_saved); }
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    QString m_saved;
};

// The first fragment whose text contains `needle`; an invalid fragment when none does.
QTextFragment findFragment(const QTextDocument& document, const QString& needle) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(needle)) return it.fragment();
        }
    }
    return {};
}

QTextBlock findBlock(const QTextDocument& document, const QString& needle) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(needle)) return block;
    }
    return {};
}

QString firstFamily(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

bool isEmpty(const RtfView& view) { return view.document()->isEmpty() && view.toPlainText().isEmpty(); }

// --- Documents built by hand, for what the fixture files do not show

// A cell of a table built by hand: its right edge (twips), its paragraphs, how it joins
// its neighbours, its frame and its shading.
struct CellSpec {
    int right = 0;
    std::vector<std::string> text;
    rtf::Merge across = rtf::Merge::None;
    rtf::Merge down = rtf::Merge::None;
    std::array<std::optional<rtf::Border>, 4> borders{};
    std::optional<rtf::Color> shading{};
};

struct RowSpec {
    int left = 0;
    std::vector<CellSpec> cells;
};

// Appends a table to `document`: the paragraphs of its cells, then the table itself.
void appendTable(rtf::Document& document, const std::vector<RowSpec>& rows) {
    const std::uint32_t format = document.addFormat({});
    rtf::Table table;
    table.firstParagraph = document.paragraphCount();
    for (const RowSpec& rowSpec : rows) {
        rtf::TableRow& row = table.rows.emplace_back();
        row.leftEdge = rowSpec.left;
        for (const CellSpec& cellSpec : rowSpec.cells) {
            rtf::TableCell& cell = row.cells.emplace_back();
            cell.rightEdge = cellSpec.right;
            cell.borders = cellSpec.borders;
            cell.shading = cellSpec.shading;
            cell.across = cellSpec.across;
            cell.down = cellSpec.down;
            cell.firstParagraph = document.paragraphCount();
            for (const std::string& paragraph : cellSpec.text) {
                document.appendText(paragraph, format);
                document.endParagraph({});
            }
            cell.endParagraph = document.paragraphCount();
        }
    }
    table.endParagraph = document.paragraphCount();
    const std::size_t before = document.tables().size();
    document.addTable(table);
    ASSERT_EQ(document.tables().size(), before + 1) << "the model refused the table";
}

void appendParagraph(rtf::Document& document, const std::string& text) {
    document.appendText(text, document.addFormat({}));
    document.endParagraph({});
}

// The text of a table cell, its paragraphs separated by '/'.
QString cellText(const QTextTableCell& cell) {
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'/');
}

// A table as text, one string per row: the text of each cell that starts on that row,
// with its span when it covers more than one grid cell ("text(rows x columns)"),
// separated by '|'.
QStringList describe(const QTextTable& table) {
    QStringList rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;
            QString text = cellText(cell);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                text += u"(%1x%2)"_s.arg(cell.rowSpan()).arg(cell.columnSpan());
            cells << text;
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// What the document shows from top to bottom, outside tables: each block's text, and
// each table as "[rows]" with its rows (as described above) separated by " / ".
QStringList flow(const QTextDocument& document) {
    QStringList items;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            items << u"["_s + describe(*table).join(u" / "_s) + u"]"_s;
        else if (it.currentBlock().isValid())
            items << it.currentBlock().text();
    }
    return items;
}

QTextTable* firstTable(const QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    }
    return nullptr;
}

// The images of the document, in order, tables included.
std::vector<QTextImageFormat> images(const QTextDocument& document) {
    std::vector<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                found.push_back(it.fragment().charFormat().toImageFormat());
        }
    }
    return found;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// A picture file of one colour, as the bytes a word processor would embed.
QByteArray pictureBytes(QSize size, const QColor& color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, format);
}

void appendPicture(rtf::Document& document, rtf::Picture::Kind kind, const QByteArray& data, int widthTwips,
                   int heightTwips) {
    rtf::Picture picture;
    picture.kind = kind;
    picture.data = data.toStdString();
    picture.widthTwips = widthTwips;
    picture.heightTwips = heightTwips;
    document.appendPicture(std::move(picture), document.addFormat({}));
}

// The document as painted on white.
QImage render(QTextDocument& document) {
    QImage image(document.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

// The smallest rectangle holding every pixel that is not white; empty when all are.
QRect painted(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Sixty short paragraphs: far taller than a pane of 250 pixels.
rtf::Document tallDocument() {
    rtf::Document document;
    for (int i = 1; i <= 60; ++i) appendParagraph(document, "Ligne " + std::to_string(i));
    return document;
}

// Loads the formatting fixture into a fresh pane, from the fixture folder as the current
// directory, the way the program loads its content files by bare name.
class RtfViewFormats : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentDirGuard inFixtures(kFixtures);
        ASSERT_TRUE(view.loadFile(u"formats.rtf"_s));
    }
    RtfView view;
};

TEST_F(RtfViewFormats, ShowsOneBlockPerParagraphWithLineBreaksAndTabsInside) {
    const QTextDocument& document = *view.document();
    const QString text = view.toPlainText();
    EXPECT_TRUE(
        text.startsWith(u"Debut gras penche souligne rouge fond grand machine\n"
                        u"Au centre\n"
                        u"\u00c0 droite\n"
                        u"En retrait\n"
                        u"Premi\u00e8re ligne\n"
                        u"seconde\tligne"_s))
        << text.toStdString();

    // The forced line break stays inside its paragraph.
    const QTextBlock broken = findBlock(document, u"Premi\u00e8re"_s);
    ASSERT_TRUE(broken.isValid());
    EXPECT_EQ(broken.text(), u"Premi\u00e8re ligne\u2028seconde\tligne"_s);
    EXPECT_EQ(view.fileName(), u"formats.rtf"_s);
}

struct FragmentCase {
    const char16_t* word;
    bool bold;
    bool italic;
    bool underline;
    QColor color;
    std::optional<QColor> background;
    qreal points;
    const char16_t* family;
};

TEST_F(RtfViewFormats, GivesEachRunItsCharacterFormat) {
    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    const FragmentCase cases[] = {
        // word         bold   italic underl colour background    pt    family
        {u"Debut", false, false, false, black, std::nullopt, 12.0, u"Times New Roman"},
        {u"gras", true, false, false, black, std::nullopt, 12.0, u"Times New Roman"},
        {u"penche", false, true, false, black, std::nullopt, 12.0, u"Times New Roman"},
        {u"souligne", false, false, true, black, std::nullopt, 12.0, u"Times New Roman"},
        {u"rouge", false, false, false, red, std::nullopt, 12.0, u"Times New Roman"},
        {u"fond", false, false, false, black, yellow, 12.0, u"Times New Roman"},
        {u"grand", false, false, false, black, std::nullopt, 14.0, u"Times New Roman"},
        {u"machine", false, false, false, black, std::nullopt, 12.0, u"Courier New"},
    };
    for (const FragmentCase& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(word.toStdString());
        const QTextFragment fragment = findFragment(*view.document(), word);
        ASSERT_TRUE(fragment.isValid());
        const QTextCharFormat format = fragment.charFormat();
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, c.bold);
        EXPECT_EQ(format.fontItalic(), c.italic);
        EXPECT_EQ(format.fontUnderline(), c.underline);
        EXPECT_EQ(format.foreground().color(), c.color);
        if (c.background) {
            EXPECT_EQ(format.background().style(), Qt::SolidPattern);
            EXPECT_EQ(format.background().color(), *c.background);
        } else {
            EXPECT_EQ(format.background().style(), Qt::NoBrush);
        }
        EXPECT_DOUBLE_EQ(format.fontPointSize(), c.points);
        EXPECT_EQ(firstFamily(format), QString::fromUtf16(c.family));
    }
}

struct BlockCase {
    const char16_t* text;
    Qt::Alignment align;
    qreal leftMargin;  // pixels: twips / 15
    qreal textIndent;
};

TEST_F(RtfViewFormats, GivesEachParagraphItsAlignmentAndIndents) {
    const BlockCase cases[] = {
        {u"Debut", Qt::AlignLeft, 0.0, 0.0},
        {u"Au centre", Qt::AlignHCenter, 0.0, 0.0},
        {u"\u00c0 droite", Qt::AlignRight, 0.0, 0.0},
        {u"En retrait", Qt::AlignLeft, 48.0, 24.0},
        {u"Premi\u00e8re", Qt::AlignJustify, 0.0, 0.0},
    };
    for (const BlockCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const QTextBlock block = findBlock(*view.document(), text);
        ASSERT_TRUE(block.isValid());
        const QTextBlockFormat format = block.blockFormat();
        EXPECT_EQ(format.alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_DOUBLE_EQ(format.leftMargin(), c.leftMargin);
        EXPECT_DOUBLE_EQ(format.textIndent(), c.textIndent);
    }
}

TEST(RtfView, ResolvesAnAccentedNameInTheCurrentDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString accented = u"ConsD\u00e9b.rtf"_s;
    ASSERT_TRUE(QFile::copy(kFixtures + u"/second.rtf"_s, dir.filePath(accented)));

    RtfView view;
    {
        CurrentDirGuard inTemp(dir.path());
        EXPECT_TRUE(view.loadFile(accented));
    }
    EXPECT_TRUE(view.toPlainText().startsWith(u"Une autre page"_s)) << view.toPlainText().toStdString();
    EXPECT_EQ(view.fileName(), accented);

    // The same bare name is not found once the current directory is elsewhere.
    CurrentDirGuard inFixtures(kFixtures);
    EXPECT_FALSE(view.loadFile(accented));
    EXPECT_TRUE(isEmpty(view));
}

TEST(RtfView, MissingOrGarbageFileLeavesThePaneEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile garbage(dir.filePath(u"garbage.rtf"_s));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        const char bytes[] = "not rich text at all \x00\xff\xfe{\\\\}}}{{{\\rtf";
        garbage.write(bytes, sizeof bytes - 1);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.rtf"_s));

    CurrentDirGuard inTemp(dir.path());
    RtfView view;

    // Each bad file replaces what a good one showed before.
    for (const QString& name : {u"absent.rtf"_s, u"folder.rtf"_s, u""_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(view.loadFile(kFixtures + u"/second.rtf"_s));
        ASSERT_FALSE(isEmpty(view));
        EXPECT_FALSE(view.loadFile(name));
        EXPECT_TRUE(isEmpty(view));
        EXPECT_TRUE(view.fileName().isEmpty());
    }

    // Bytes that are not RTF are read but show nothing.
    ASSERT_TRUE(view.loadFile(kFixtures + u"/second.rtf"_s));
    view.loadFile(u"garbage.rtf"_s);
    EXPECT_TRUE(isEmpty(view));
}

TEST(RtfView, SecondFileReplacesTheFirst) {
    CurrentDirGuard inFixtures(kFixtures);
    RtfView view;
    ASSERT_TRUE(view.loadFile(u"formats.rtf"_s));
    ASSERT_TRUE(view.loadFile(u"second.rtf"_s));
    EXPECT_FALSE(view.toPlainText().contains(u"Debut"_s));
    EXPECT_TRUE(view.toPlainText().startsWith(u"Une autre page"_s));
    EXPECT_EQ(view.fileName(), u"second.rtf"_s);
    // The formats of the first file do not linger either.
    EXPECT_FALSE(findBlock(*view.document(), u"Au centre"_s).isValid());
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RtfView, ClearContentEmptiesThePaneAndForgetsTheFile) {
    CurrentDirGuard inFixtures(kFixtures);
    RtfView view;
    ASSERT_TRUE(view.loadFile(u"formats.rtf"_s));
    view.clearContent();
    EXPECT_TRUE(isEmpty(view));
    EXPECT_TRUE(view.fileName().isEmpty());
}

// Pupils must not change the text: the pane stays read-only, with nothing to undo,
// before and after loading, and typed keys change nothing.
TEST(RtfView, CannotBeEdited) {
    CurrentDirGuard inFixtures(kFixtures);
    RtfView view;
    view.resize(300, 100);
    view.show();
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "after loading" : "before loading");
        if (loaded) {
            ASSERT_TRUE(view.loadFile(u"second.rtf"_s));
        }
        EXPECT_TRUE(view.isReadOnly());
        EXPECT_FALSE(view.textInteractionFlags() & Qt::TextEditable);
        EXPECT_FALSE(view.document()->isUndoRedoEnabled());

        const QString before = view.toPlainText();
        view.setFocus();
        QTest::keyClicks(&view, u"abc"_s);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QTest::keyClick(&view, Qt::Key_Delete);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view.toPlainText(), before);
    }
}

// Each load lays the pane's document out once (a layout pass ends with the layout's
// update()): at once when the pane has been shown at its size, even if it is hidden again;
// when it is first shown otherwise. Tables and pictures change nothing to that.
TEST(RtfView, LaysOutEachLoadOnce) {
    CurrentDirGuard inFixtures(kFixtures);
    rtf::Document rich;
    appendParagraph(rich, "Avant");
    appendTable(rich, {{0, {{.right = 1500, .text = {"Un"}}, {.right = 3000, .text = {"Deux"}}}},
                       {0, {{.right = 3000, .text = {"Large"}}}}});
    appendPicture(rich, rtf::Picture::Kind::Png, pictureBytes({4, 2}, Qt::red, "PNG"), 90, 45);
    rich.endParagraph({});
    struct Content {
        const char* name;
        std::function<void(RtfView&)> load;
        QString start;
    };
    const Content contents[] = {
        {"second.rtf", [](RtfView& view) { EXPECT_TRUE(view.loadFile(u"second.rtf"_s)); },
         u"Une autre page"_s},
        {"a table and a picture", [&rich](RtfView& view) { view.showDocument(rich); }, u"Avant\n"_s},
    };
    enum class Before { NeverShown, Shown, ShownThenHidden };
    struct Case {
        const char* name;
        Before before;
        bool earlierFile;  // formats.rtf loaded first
        int passesAtLoad;
    };
    const Case cases[] = {
        {"never shown", Before::NeverShown, false, 0},
        {"never shown, over another file", Before::NeverShown, true, 0},
        {"shown", Before::Shown, false, 1},
        {"shown, over another file", Before::Shown, true, 1},
        {"shown and hidden again, over another file", Before::ShownThenHidden, true, 1},
    };
    for (const Content& content : contents) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(content.name) + ", " + c.name);
            RtfView view;
            view.resize(420, 200);
            if (c.earlierFile) {
                ASSERT_TRUE(view.loadFile(u"formats.rtf"_s));
            }
            if (c.before != Before::NeverShown) view.show();
            if (c.before == Before::ShownThenHidden) view.hide();

            QSignalSpy passes(view.document()->documentLayout(), &QAbstractTextDocumentLayout::update);
            content.load(view);
            EXPECT_EQ(passes.count(), c.passesAtLoad);
            view.show();
            EXPECT_EQ(passes.count(), 1);
            EXPECT_TRUE(view.toPlainText().startsWith(content.start)) << view.toPlainText().toStdString();
        }
    }
}

TEST(RtfView, ShowDocumentWithoutRunsOrParagraphsDoesNotCrash) {
    RtfView view;
    motavia::rtf::Document document;
    view.showDocument(document);
    EXPECT_TRUE(isEmpty(view));

    document.endParagraph({});
    document.appendText("milieu", document.addFormat({}));
    document.endParagraph({});
    document.endParagraph({});
    view.showDocument(document);
    EXPECT_EQ(view.document()->blockCount(), 3);
    EXPECT_EQ(view.toPlainText(), u"\nmilieu\n"_s);
}

// An empty paragraph is as tall as the text size in force where it ends, as in the word
// processor that wrote it: a large blank line stays large, a small one small.
TEST(RtfView, EmptyParagraphsTakeTheSizeInForce) {
    RtfView view;
    view.showDocument(motavia::rtf::parse(R"({\rtf1 a\par{\fs48\par}{\fs12\par}b\par\par})"));
    ASSERT_EQ(view.document()->blockCount(), 5);
    const auto sizeOf = [&](int block) {
        return view.document()->findBlockByNumber(block).charFormat().fontPointSize();
    };
    EXPECT_EQ(sizeOf(1), 24.0);
    EXPECT_EQ(sizeOf(2), 6.0);
    EXPECT_EQ(sizeOf(4), 12.0);  // the default size
}

// Whatever was shown before and however far it was scrolled, a load opens at the top of
// the new document, with the cursor at its start: in a pane shown at the time, and in one
// shown only afterwards.
TEST(RtfView, OpensAtTheTop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile tall(dir.filePath(u"tall.rtf"_s));
        ASSERT_TRUE(tall.open(QIODevice::WriteOnly));
        tall.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs24 ");
        for (int i = 1; i <= 60; ++i) tall.write(QByteArray("Ligne ") + QByteArray::number(i) + "\\par\n");
        tall.write("}");
    }
    CurrentDirGuard inTemp(dir.path());
    const rtf::Document tall = tallDocument();

    enum class Pane { ShownBefore, ShownAfter, HiddenWhileLoading };
    struct Case {
        const char* name;
        Pane pane;
        bool scrolledBefore;  // a tall document was shown and scrolled to its end first
        bool fromFile;
    };
    const Case cases[] = {
        {"shown before loading", Pane::ShownBefore, false, false},
        {"shown after loading", Pane::ShownAfter, false, false},
        {"shown after loading a file", Pane::ShownAfter, false, true},
        {"loaded again after scrolling down", Pane::ShownBefore, true, false},
        {"file loaded again after scrolling down", Pane::ShownBefore, true, true},
        {"hidden while loaded again after scrolling down", Pane::HiddenWhileLoading, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfView view;
        view.resize(300, 250);
        if (c.pane != Pane::ShownAfter) view.show();
        if (c.scrolledBefore) {
            view.showDocument(tall);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            ASSERT_GT(view.verticalScrollBar()->value(), 0);
        }
        if (c.pane == Pane::HiddenWhileLoading) view.hide();

        if (c.fromFile) {
            ASSERT_TRUE(view.loadFile(u"tall.rtf"_s));
        } else {
            view.showDocument(tall);
        }
        view.show();
        ASSERT_TRUE(view.toPlainText().startsWith(u"Ligne 1\n"_s));
        EXPECT_GT(view.verticalScrollBar()->maximum(), 0) << "the document must be taller than the pane";
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);
        EXPECT_EQ(view.textCursor().position(), 0);
    }
}

// --- Tables

struct TableCase {
    const char* name;
    std::vector<RowSpec> rows;
    int columns;
    QStringList shown;  // as describe() gives it
};

// Loads each case as a table between two paragraphs and compares the grid shown.
void expectTables(const std::vector<TableCase>& cases) {
    RtfView view;
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::Document document;
        appendParagraph(document, "Avant");
        appendTable(document, c.rows);
        appendParagraph(document, "Apr\u00e8s");
        view.showDocument(document);
        const QTextTable* table = firstTable(*view.document());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(table->columns(), c.columns);
        EXPECT_EQ(describe(*table), c.shown);
        EXPECT_EQ(flow(*view.document()).front(), u"Avant"_s);
        EXPECT_EQ(flow(*view.document()).back(), u"Apr\u00e8s"_s);
    }
}

constexpr auto kFirst = rtf::Merge::First;
constexpr auto kContinued = rtf::Merge::Continued;

// The columns are the spaces between all the cell edges of the table; each cell spans
// those between its edges, and merged cells show as one.
TEST(RtfView, ShowsTablesOnTheGridOfTheirCellEdges) {
    expectTables({
        {"one cell spanning the width below two",
         {{0, {{.right = 1500, .text = {"Un"}}, {.right = 3000, .text = {"Deux"}}}},
          {0, {{.right = 3000, .text = {"Toute la largeur"}}}}},
         2,
         {u"Un|Deux"_s, u"Toute la largeur(1x2)"_s}},
        {"rows cut at different places",
         {{0, {{.right = 1000, .text = {"a"}}, {.right = 3000, .text = {"b"}}}},
          {0, {{.right = 2000, .text = {"c"}}, {.right = 3000, .text = {"d"}}}}},
         3,
         {u"a|b(1x2)"_s, u"c(1x2)|d"_s}},
        {"a row starting further right",
         {{0, {{.right = 1000, .text = {"a"}}, {.right = 2000, .text = {"b"}}}},
          {1000, {{.right = 2000, .text = {"c"}}}}},
         2,
         {u"a|b"_s, u"|c"_s}},
        {"cells merged across",
         {{0,
           {{.right = 1000, .text = {"ab"}, .across = kFirst},
            {.right = 2000, .text = {}, .across = kContinued},
            {.right = 3000, .text = {"c"}}}},
          {0,
           {{.right = 1000, .text = {"d"}}, {.right = 2000, .text = {"e"}}, {.right = 3000, .text = {"f"}}}}},
         3,
         {u"ab(1x2)|c"_s, u"d|e|f"_s}},
        {"cells merged down",
         {{0, {{.right = 1000, .text = {"haut"}, .down = kFirst}, {.right = 2000, .text = {"b"}}}},
          {0, {{.right = 1000, .text = {}, .down = kContinued}, {.right = 2000, .text = {"d"}}}},
          {0, {{.right = 1000, .text = {"e"}}, {.right = 2000, .text = {"f"}}}}},
         2,
         {u"haut(2x1)|b"_s, u"d"_s, u"e|f"_s}},
        {"cells merged across and down",
         {{0,
           {{.right = 1000, .text = {"x"}, .across = kFirst, .down = kFirst},
            {.right = 2000, .text = {}, .across = kContinued, .down = kFirst}}},
          {0,
           {{.right = 1000, .text = {}, .across = kFirst, .down = kContinued},
            {.right = 2000, .text = {}, .across = kContinued, .down = kContinued}}},
          {0, {{.right = 1000, .text = {"e"}}, {.right = 2000, .text = {"f"}}}}},
         2,
         {u"x(2x2)"_s, u""_s, u"e|f"_s}},
        {"the text of merged cells joins the first",
         {{0,
           {{.right = 1000, .text = {"a"}, .across = kFirst},
            {.right = 2000, .text = {"b"}, .across = kContinued}}}},
         2,
         {u"a/b(1x2)"_s}},
        {"several paragraphs in a cell, and an empty cell",
         {{0, {{.right = 1000, .text = {"un", "", "deux"}}, {.right = 2000, .text = {}}}}},
         2,
         {u"un//deux|"_s}},
    });
}

// Tables that no word processor writes still show every cell, in a grid as close to what
// they describe as can be.
TEST(RtfView, ShowsMalformedTablesWithoutLosingCells) {
    expectTables({
        {"rows of different cell counts",
         {{0,
           {{.right = 1000, .text = {"a"}}, {.right = 2000, .text = {"b"}}, {.right = 3000, .text = {"c"}}}},
          {0, {{.right = 1000, .text = {"d"}}}}},
         3,
         {u"a|b|c"_s, u"d||"_s}},
        {"a row without cells",
         {{0, {{.right = 1000, .text = {"a"}}}}, {0, {}}, {0, {{.right = 1000, .text = {"b"}}}}},
         1,
         {u"a"_s, u""_s, u"b"_s}},
        {"a right edge left of the cell's left edge",
         {{0,
           {{.right = 1000, .text = {"a"}}, {.right = 500, .text = {"b"}}, {.right = 2000, .text = {"c"}}}}},
         4,
         {u"a(1x2)|b|c"_s}},
        {"two cells with the same right edge",
         {{0, {{.right = 1000, .text = {"a"}}, {.right = 1000, .text = {"b"}}}}},
         2,
         {u"a|b"_s}},
        {"a left edge past every right edge",
         {{5000, {{.right = 1000, .text = {"a"}}, {.right = 2000, .text = {"b"}}}}},
         4,
         {u"||a|b"_s}},
        {"extreme edges",
         {{INT_MIN, {{.right = INT_MAX, .text = {"a"}}}}, {0, {{.right = 0, .text = {"b"}}}}},
         2,
         {u"a(1x2)"_s, u"|b"_s}},
        {"merges continuing nothing",
         {{0,
           {{.right = 1000, .text = {"a"}, .across = kContinued, .down = kContinued},
            {.right = 2000, .text = {"b"}}}}},
         2,
         {u"a|b"_s}},
        {"a cell merged down into a wider one",
         {{0, {{.right = 2000, .text = {"a"}, .down = kFirst}}},
          {0, {{.right = 1000, .text = {"b"}, .down = kContinued}, {.right = 2000, .text = {"c"}}}}},
         2,
         {u"a/b/c(2x2)"_s, u""_s}},
        {"merges that overlap",
         {{0, {{.right = 2000, .text = {"a"}, .down = kFirst}, {.right = 3000, .text = {}}}},
          {0,
           {{.right = 1000, .text = {"b"}, .down = kContinued},
            {.right = 2000, .text = {"c"}, .across = kFirst},
            {.right = 3000, .text = {"d"}, .across = kContinued}}}},
         3,
         {u"a/b/c(2x2)|"_s, u"d"_s}},
    });
}

// Tables without cells, with cells sharing text, or with more columns than any word
// processor allows: nothing of their text is lost.
TEST(RtfView, ShowsTheTextOfOddTables) {
    RtfView view;
    {
        // A table without rows is no table: its paragraphs stay in the text.
        rtf::Document document;
        appendParagraph(document, "Avant");
        appendParagraph(document, "dedans");
        document.addTable({.firstParagraph = 1, .endParagraph = 2, .rows = {}});
        ASSERT_EQ(document.tables().size(), 1u);
        view.showDocument(document);
        EXPECT_EQ(flow(*view.document()), (QStringList{u"Avant"_s, u"dedans"_s}));
    }
    {
        // Rows without cells make no table either.
        rtf::Document document;
        appendParagraph(document, "Avant");
        appendTable(document, {{0, {}}, {100, {}}});
        appendParagraph(document, "Apr\u00e8s");
        view.showDocument(document);
        EXPECT_EQ(flow(*view.document()), (QStringList{u"Avant"_s, u"Apr\u00e8s"_s}));
    }
    {
        // Two cells holding the same paragraph both show it.
        rtf::Document document;
        appendParagraph(document, "commun");
        rtf::TableCell cell;
        cell.firstParagraph = 0;
        cell.endParagraph = 1;
        cell.rightEdge = 1000;
        rtf::TableCell other = cell;
        other.rightEdge = 2000;
        document.addTable(
            {.firstParagraph = 0, .endParagraph = 1, .rows = {{.leftEdge = 0, .cells = {cell, other}}}});
        ASSERT_EQ(document.tables().size(), 1u);
        view.showDocument(document);
        EXPECT_EQ(flow(*view.document()), (QStringList{u""_s, u"[commun|commun]"_s, u""_s}));
    }
    {
        // A row of a hundred cells is cut to the columns a word processor allows; the cells
        // beyond share the last one.
        std::vector<CellSpec> cells;
        for (int i = 0; i < 100; ++i) cells.push_back({.right = (i + 1) * 100, .text = {std::to_string(i)}});
        rtf::Document document;
        appendTable(document, {{0, cells}});
        view.showDocument(document);
        const QTextTable* table = firstTable(*view.document());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columns(), 64);
        EXPECT_EQ(cellText(table->cellAt(0, 0)), u"0"_s);
        EXPECT_EQ(cellText(table->cellAt(0, 62)), u"62"_s);
        EXPECT_TRUE(cellText(table->cellAt(0, 63)).startsWith(u"63/64/65/"_s));
        EXPECT_TRUE(cellText(table->cellAt(0, 63)).endsWith(u"/99"_s));
    }
}

// A text document always has a block before and after a table: a table at either end
// of the file has an empty one on that side.
TEST(RtfView, KeepsParagraphsAndTablesInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> parts;  // "#..." is a one-cell table holding the rest
        QStringList shown;
    };
    const Case cases[] = {
        {"a table between two paragraphs",
         {"Avant", "#un", "Apr\u00e8s"},
         {u"Avant"_s, u"[un]"_s, u"Apr\u00e8s"_s}},
        {"tables and paragraphs in turn",
         {"a", "#un", "b", "#deux", "c"},
         {u"a"_s, u"[un]"_s, u"b"_s, u"[deux]"_s, u"c"_s}},
        {"a table first", {"#un", "Apr\u00e8s"}, {u""_s, u"[un]"_s, u"Apr\u00e8s"_s}},
        {"a table last", {"Avant", "#un"}, {u"Avant"_s, u"[un]"_s, u""_s}},
        {"two tables in a row", {"#un", "#deux"}, {u""_s, u"[un]"_s, u""_s, u"[deux]"_s, u""_s}},
    };
    RtfView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::Document document;
        for (const std::string part : c.parts) {
            if (part.starts_with('#')) {
                appendTable(document, {{0, {{.right = 1000, .text = {part.substr(1)}}}}});
            } else {
                appendParagraph(document, part);
            }
        }
        view.showDocument(document);
        EXPECT_EQ(flow(*view.document()), c.shown);
    }
}

// Each shown cell has the frame and shading of its cell, the columns their widths in
// pixels, and the paragraphs of a cell keep their formats.
TEST(RtfView, GivesTableCellsTheirFramesShadingAndFormats) {
    const rtf::Color red{255, 0, 0};
    const rtf::Color yellow{255, 255, 0};
    rtf::Document document;
    appendParagraph(document, "Avant");
    const rtf::Border thick{.widthTwips = 30, .color = red};
    const rtf::Border hairline{.widthTwips = 1, .color = std::nullopt};
    appendTable(document,
                {{0,
                  {{.right = 1500, .text = {"Un"}, .borders = {thick, std::nullopt, hairline, std::nullopt}},
                   {.right = 3000, .text = {"Deux"}, .shading = yellow}}},
                 {0, {{.right = 3000, .text = {"Toute la largeur"}}}}});
    appendParagraph(document, "Apr\u00e8s");
    // A centred paragraph in bold in a cell of a second table.
    rtf::CharFormat bold;
    bold.bold = true;
    rtf::Table second;
    second.firstParagraph = document.paragraphCount();
    document.appendText("Centr\u00e9", document.addFormat(bold));
    document.endParagraph({.align = rtf::Align::Center});
    rtf::TableCell cell;
    cell.rightEdge = 2000;
    cell.firstParagraph = second.firstParagraph;
    cell.endParagraph = document.paragraphCount();
    second.endParagraph = cell.endParagraph;
    second.rows.push_back({.leftEdge = 150, .cells = {cell}});
    document.addTable(second);
    ASSERT_EQ(document.tables().size(), 2u);

    RtfView view;
    view.resize(400, 300);
    view.show();
    view.showDocument(document);

    const QTextTable* table = firstTable(*view.document());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(describe(*table), (QStringList{u"Un|Deux"_s, u"Toute la largeur(1x2)"_s}));
    const QTextTableFormat format = table->format();
    EXPECT_EQ(format.border(), 0);
    EXPECT_TRUE(format.borderCollapse());
    const QList<QTextLength> widths = format.columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    for (const QTextLength& width : widths) {
        EXPECT_EQ(width.type(), QTextLength::FixedLength);
        EXPECT_DOUBLE_EQ(width.rawValue(), 100.0);
    }

    const QTextTableCellFormat un = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(un.topBorder(), 2.0);
    EXPECT_EQ(un.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(un.topBorderBrush().color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(un.bottomBorder(), 1.0) << "a line thinner than a pixel still shows";
    EXPECT_EQ(un.bottomBorderBrush().color(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(un.leftBorder(), 0.0);
    EXPECT_DOUBLE_EQ(un.rightBorder(), 0.0);
    EXPECT_EQ(un.background().style(), Qt::NoBrush);
    const QTextTableCellFormat deux = table->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(deux.background().color(), QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(deux.topBorder(), 0.0);

    // Painted: the thick red line at the top of the first cell, the yellow behind the second.
    const QImage image = render(*view.document());
    const QTextBlock unBlock = table->cellAt(0, 0).firstCursorPosition().block();
    const QRectF unBox = view.document()->documentLayout()->blockBoundingRect(unBlock);
    const QRectF deuxBox = view.document()->documentLayout()->blockBoundingRect(
        table->cellAt(0, 1).firstCursorPosition().block());
    EXPECT_EQ(image.pixelColor(deuxBox.center().toPoint()), QColor(Qt::yellow));
    bool redLine = false;
    const int x = static_cast<int>(unBox.center().x());
    for (int y = 0; y < static_cast<int>(unBox.top()); ++y)
        redLine = redLine || image.pixelColor(x, y) == Qt::red;
    EXPECT_TRUE(redLine);
    EXPECT_NE(image.pixelColor(unBox.center().toPoint()), QColor(Qt::yellow));

    EXPECT_EQ(flow(*view.document()), (QStringList{u"Avant"_s, u"[Un|Deux / Toute la largeur(1x2)]"_s,
                                                   u"Apr\u00e8s"_s, u"[Centr\u00e9]"_s, u""_s}));
    QTextTable* centred = nullptr;
    for (QTextFrame* frame : view.document()->rootFrame()->childFrames())
        centred = qobject_cast<QTextTable*>(frame);
    ASSERT_NE(centred, nullptr);
    EXPECT_DOUBLE_EQ(centred->format().leftMargin(), 10.0);
    const QTextBlock block = centred->cellAt(0, 0).firstCursorPosition().block();
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_GE(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfView, LoadsATableFile) {
    CurrentDirGuard inFixtures(kFixtures);
    RtfView view;
    ASSERT_TRUE(view.loadFile(u"table.rtf"_s));
    EXPECT_EQ(flow(*view.document()),
              (QStringList{u"Avant le tableau"_s, u"[Un|Deux / Toute la largeur(1x2)]"_s,
                           u"Apr\u00e8s le tableau"_s}));
    const QTextTable* table = firstTable(*view.document());
    ASSERT_NE(table, nullptr);
    const QTextTableCellFormat un = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(un.topBorder(), 2.0);
    EXPECT_EQ(un.topBorderBrush().color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(un.leftBorder(), 1.0);
    EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(Qt::yellow));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 100.0);
}

// --- Pictures

// A PNG or JPEG picture shows at its size on the page, or its own size when the file
// gives none; one that cannot be shown keeps its place blank when its size is known.
TEST(RtfView, ShowsPicturesAtTheirSize) {
    using Kind = rtf::Picture::Kind;
    const QColor red(Qt::red);
    const QByteArray png = pictureBytes({4, 2}, red, "PNG");
    struct Case {
        const char* name;
        Kind kind;
        QByteArray data;
        int widthTwips;
        int heightTwips;
        std::optional<QSize> shown;   // nullopt: no image at all
        std::optional<QColor> color;  // nullopt: nothing is painted
    };
    const Case cases[] = {
        {"PNG at its size on the page", Kind::Png, png, 90, 60, QSize(6, 4), red},
        {"PNG of unknown size", Kind::Png, png, 0, 0, QSize(4, 2), red},
        {"PNG with its width only", Kind::Png, png, 120, 0, QSize(8, 4), red},
        {"PNG with its height only", Kind::Png, png, 0, 60, QSize(8, 4), red},
        {"JPEG", Kind::Jpeg, pictureBytes({4, 4}, red, "JPEG"), 75, 75, QSize(5, 5), red},
        {"other kind", Kind::Other, {}, 90, 30, QSize(6, 2), std::nullopt},
        {"PNG that does not decode", Kind::Png, QByteArray("\x89PNG garbage"), 45, 45, QSize(3, 3),
         std::nullopt},
        {"other kind of unknown size", Kind::Other, {}, 0, 90, std::nullopt, std::nullopt},
        {"huge", Kind::Png, png, INT_MAX, INT_MAX / 2, QSize(4096, 2048), std::nullopt},
        {"huge, other kind", Kind::Other, {}, 30, INT_MAX, QSize(1, 4096), std::nullopt},
    };
    RtfView view;
    view.resize(300, 200);
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::Document document;
        appendPicture(document, c.kind, c.data, c.widthTwips, c.heightTwips);
        document.endParagraph({});
        view.showDocument(document);

        const std::vector<QTextImageFormat> found = images(*view.document());
        if (!c.shown) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].width(), c.shown->width(), 0.01);
        EXPECT_NEAR(found[0].height(), c.shown->height(), 0.01);
        const QImage resource = qvariant_cast<QImage>(
            view.document()->resource(QTextDocument::ImageResource, QUrl(found[0].name())));
        ASSERT_FALSE(resource.isNull());
        if (c.shown->width() > 100) continue;  // not worth painting

        const QImage image = render(*view.document());
        const QRect box = painted(image);
        if (c.color) {
            EXPECT_TRUE(near(resource.pixelColor(0, 0), *c.color, 8))
                << resource.pixelColor(0, 0).name().toStdString();
            ASSERT_FALSE(box.isEmpty());
            EXPECT_LE(std::abs(box.width() - c.shown->width()), 1) << box.width();
            EXPECT_LE(std::abs(box.height() - c.shown->height()), 1) << box.height();
            EXPECT_TRUE(near(image.pixelColor(box.center()), *c.color, 8));
        } else {
            EXPECT_TRUE(box.isEmpty()) << "painted at " << box.x() << "," << box.y();
        }
    }
}

// Pictures stand in the text where the file has them, in cells too; the same character
// typed in the text is no picture.
TEST(RtfView, ShowsPicturesAmongTheText) {
    const QByteArray png = pictureBytes({2, 2}, Qt::blue, "PNG");
    rtf::Document document;
    const std::uint32_t plain = document.addFormat({});
    document.appendText("avant ", plain);
    appendPicture(document, rtf::Picture::Kind::Png, png, 30, 30);
    document.appendText(" entre \xEF\xBF\xBC ", plain);
    appendPicture(document, rtf::Picture::Kind::Other, {}, 0, 0);
    appendPicture(document, rtf::Picture::Kind::Png, png, 60, 60);
    document.appendText(" apr\u00e8s", plain);
    document.endParagraph({});
    rtf::Table table;
    table.firstParagraph = document.paragraphCount();
    appendPicture(document, rtf::Picture::Kind::Png, png, 45, 45);
    document.endParagraph({});
    rtf::TableCell cell;
    cell.rightEdge = 1000;
    cell.firstParagraph = table.firstParagraph;
    cell.endParagraph = table.endParagraph = document.paragraphCount();
    table.rows.push_back({.leftEdge = 0, .cells = {cell}});
    document.addTable(table);

    RtfView view;
    view.showDocument(document);
    const QString object(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(view.document()->begin().text(),
              u"avant "_s + object + u" entre "_s + object + u" "_s + object + u" apr\u00e8s"_s);
    const std::vector<QTextImageFormat> found = images(*view.document());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_DOUBLE_EQ(found[0].width(), 2.0);
    EXPECT_DOUBLE_EQ(found[1].width(), 4.0);
    EXPECT_DOUBLE_EQ(found[2].width(), 3.0);
    // Each picture has its own resource.
    EXPECT_NE(found[0].name(), found[1].name());
    EXPECT_NE(found[1].name(), found[2].name());
    const QTextTable* shownTable = firstTable(*view.document());
    ASSERT_NE(shownTable, nullptr);
    EXPECT_EQ(cellText(shownTable->cellAt(0, 0)), object);

    // The next load lets go of the pictures.
    view.showDocument(rtf::Document{});
    for (const QTextImageFormat& image : found)
        EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, QUrl(image.name())).isValid());
}

TEST(RtfView, LoadsAPictureFile) {
    CurrentDirGuard inFixtures(kFixtures);
    RtfView view;
    ASSERT_TRUE(view.loadFile(u"picture.rtf"_s));
    const QString object(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(view.toPlainText(), u"Avant "_s + object + u" apr\u00e8s"_s);
    const std::vector<QTextImageFormat> found = images(*view.document());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].width(), 6.0);
    EXPECT_DOUBLE_EQ(found[0].height(), 4.0);
    const QImage resource =
        qvariant_cast<QImage>(view.document()->resource(QTextDocument::ImageResource, QUrl(found[0].name())));
    ASSERT_EQ(resource.size(), QSize(4, 4));
    EXPECT_EQ(resource.pixelColor(1, 1), QColor(Qt::blue));
}

}  // namespace
