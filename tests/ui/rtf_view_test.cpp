// Widget tests of the read-only rich-text pane: what it shows after loading a file,
// checked through the blocks and fragments of its text document.
#include "platform/ui/rtf_view.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using motavia::ui::RtfView;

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
// when it is first shown otherwise.
TEST(RtfView, LaysOutEachLoadOnce) {
    CurrentDirGuard inFixtures(kFixtures);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfView view;
        view.resize(420, 200);
        if (c.earlierFile) {
            ASSERT_TRUE(view.loadFile(u"formats.rtf"_s));
        }
        if (c.before != Before::NeverShown) view.show();
        if (c.before == Before::ShownThenHidden) view.hide();

        QSignalSpy passes(view.document()->documentLayout(), &QAbstractTextDocumentLayout::update);
        ASSERT_TRUE(view.loadFile(u"second.rtf"_s));
        EXPECT_EQ(passes.count(), c.passesAtLoad);
        view.show();
        EXPECT_EQ(passes.count(), 1);
        EXPECT_TRUE(view.toPlainText().startsWith(u"Une autre page"_s));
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

}  // namespace
