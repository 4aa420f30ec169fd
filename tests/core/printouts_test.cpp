// The three printouts as documents of lines: what each prints, in which
// font, in which order, for a small class.
#include "results/printouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace motavia::results {
namespace {

using motavia::testing::putBytes;
using motavia::testing::TempFolder;

// One printed line as "<font> <size><B><I><U> | text", a continued line
// marked "+", so that a whole document reads as a list of strings.
std::vector<std::string> summary(const Printout& p) {
    // Flattens each printed line into one string, so EXPECT_EQ on whole lists checks font, size,
    // style, text and order together and prints readable differences.
    std::vector<std::string> out;
    for (const PrintLine& l : p.lines) {
        std::string s = l.continues ? "+ " : "";
        // A family that is neither of the two constants turns into "? ", so an unexpected font
        // fails the comparison instead of passing for one of the known ones.
        s += l.style.family == kSerifFamily ? "TNR " : l.style.family == kMonospaceFamily ? "CNW " : "? ";
        // The cast cuts off any fraction: 12 and 12.5 points would both read "12", so the expected
        // lists tell whole sizes apart, not halves.
        s += std::to_string(static_cast<int>(l.style.points));
        if (l.style.bold) s += "B";
        if (l.style.italic) s += "I";
        if (l.style.underline) s += "U";
        out.push_back(s + " | " + l.text);
    }
    return out;
}

// The lines after the column headings (the listing itself).
std::vector<std::string> after(const std::vector<std::string>& lines, std::string_view headings) {
    // Matches on the end of the string because summary() has put the font in front of the text, as
    // in "TNR 10 | " before the headings. The first match counts. If the headings are the last
    // line, the range is empty and so is the result.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].ends_with(headings)) return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
    // ASSERT_* cannot be used in a function that returns a value, so this records a failure and
    // lets the caller go on with an empty list.
    ADD_FAILURE() << "no headings";
    return {};
}

// A class folder inside a temporary folder, beside a file that a name of
// its register ("../Ana") would reach.
struct ClassFolder {
    // Must stay declared before work: members are initialised in the order of their declaration,
    // and work is built from root.
    TempFolder root;
    std::filesystem::path work = root / "work";
    ClassFolder() {
        std::filesystem::create_directories(work);
        putBytes(work / "CLASSES.txt", "CM1\r\n");
        // Ana has results, L\xe9o none; the third line would reach outside the folder.
        putBytes(work / "ELEVESCM1.txt", "Ana\r\nL\xe9o\r\n../Ana\r\n");
        // Levels 10, 11 and 12A also begin with "1", and level 1 comes twice with other lines
        // between. A listing for level 1 that compared beginnings would take all five lines
        // instead of two.
        putBytes(work / "Ana.txt",
                 "   1         80         01/12/2026\r\n"
                 "   10        100         02/12/2026\r\n"
                 "   11         60         03/12/2026\r\n"
                 "   12A        100         04/12/2026\r\n"
                 "   1        100         05/12/2026\r\n");
        // This is a level 1 line, so if "../Ana" were followed, the class printout for level 1
        // would show a score of 10 dated 09/09/2026 under the third pupil.
        putBytes(root / "Ana.txt", "   1         10         09/09/2026\r\n");
        // The file starts with the result line and a blank one. Ten blocks of four lines follow:
        // the phrase, what was typed, the correct answer, a blank line.
        std::string complete = "   3         70         06/12/2026\r\n\r\n";
        for (int n = 1; n <= 10; ++n) {
            const std::string k = std::to_string(n);
            // In items 2, 5 and 9 the typed answer lacks its "s" ("les chat2" against "les
            // chats2"). CompleteResultsWithTheWrongAnswersInBold expects exactly these three in
            // bold, so the two places must change together.
            const bool wrong = n == 2 || n == 5 || n == 9;
            complete += "le chat" + k + "\r\n" + (wrong ? "les chat" : "les chats") + k + "\r\nles chats" +
                        k + "\r\n\r\n";
        }
        // The file name joins the pupil, " NIVEAU " and the level code, so pupil "Ana" with code
        // "3" finds this file and code "4" finds none.
        putBytes(work / "Ana NIVEAU 3.txt", complete);
    }
};

TEST(Printouts, PupilPrintoutInOrderWithItsFonts) {
    ClassFolder f;
    const auto p = pupilPrintout(f.work, "Ana");
    ASSERT_TRUE(p.has_value());
    // Lines of the results file come out unchanged and in file order, with the second level 1 line
    // still last. After the bar, the first space belongs to summary() and the other three to the
    // line itself.
    const std::vector<std::string> want = {
        "TNR 24B | Motavia",
        "TNR 24 | ",
        "TNR 14 | ",
        "TNR 14U | Résultats de Ana",
        "TNR 14U | ",
        "TNR 10 | " + std::string(kPupilHeadings),
        "CNW 12 |    1         80         01/12/2026",
        "CNW 12 |    10        100         02/12/2026",
        "CNW 12 |    11         60         03/12/2026",
        "CNW 12 |    12A        100         04/12/2026",
        "CNW 12 |    1        100         05/12/2026",
    };
    EXPECT_EQ(summary(*p), want);
}

TEST(Printouts, NothingToPrint) {
    ClassFolder f;
    EXPECT_FALSE(pupilPrintout(f.work, "").has_value());     // no pupil
    EXPECT_FALSE(pupilPrintout(f.work, "Léo").has_value());  // no results file
    // Ana.txt does exist one folder up, so the empty result here comes from refusing the name and
    // not from a missing file.
    EXPECT_FALSE(pupilPrintout(f.work, "../Ana").has_value());
    EXPECT_FALSE(completeResultsPrintout(f.work, "", "3").has_value());
    EXPECT_FALSE(completeResultsPrintout(f.work, "Ana", "4").has_value());  // no such file
    EXPECT_FALSE(completeResultsPrintout(f.work, "Ana", "3/../3").has_value());
    EXPECT_FALSE(classPrintout(f.work, "", "1").has_value());  // no class
}

TEST(Printouts, CompleteResultsWithTheWrongAnswersInBold) {
    ClassFolder f;
    const auto p = completeResultsPrintout(f.work, "Ana", "3");
    ASSERT_TRUE(p.has_value());
    const std::vector<std::string> lines = summary(*p);
    // Thirteen lines come before the first item: five down to the headings, the result line and a
    // blank, the title and a blank, the three underlined labels and a blank. Item 1 is all plain,
    // while item 2 has its typed answer in bold.
    const std::vector<std::string> head = {
        "TNR 24B | Motavia",
        "TNR 14 | ",
        "TNR 14U | Résultats de Ana",
        "TNR 14U | ",
        "TNR 10 | " + std::string(kCompleteHeadings),
        "CNW 12 |    3         70         06/12/2026",
        "CNW 12 | ",
        "CNW 12 | Ecrire les noms communs au pluriel ou au singulier (s)",
        "CNW 12 | ",
        "CNW 12U | GN départ",
        "CNW 12U | Frappe de l'élève",
        "CNW 12U | GN correct",
        "CNW 12 | ",
        "CNW 12 | le chat1",
        "CNW 12 | les chats1",
        "CNW 12 | les chats1",
        "CNW 12 | ",
        "CNW 12 | le chat2",
        "CNW 12B | les chat2",
        "CNW 12 | les chats2",
    };
    // Stops the test before begin() + head.size() could run past the end of a shorter document.
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    // 13 lines before the items, then 10 items of 4 lines each, blank line included: 53.
    EXPECT_EQ(lines.size(), 13u + 40u);
    std::vector<std::string> bold;
    // The "Motavia" heading is bold too, so it is left out; what remains must be the wrong
    // answers.
    for (const PrintLine& l : p->lines)
        if (l.style.bold && l.text != "Motavia") bold.push_back(l.text);
    EXPECT_EQ(bold, (std::vector<std::string>{"les chat2", "les chat5", "les chat9"}));
}

TEST(Printouts, CompleteResultsTitlesOfTheirOwn) {
    TempFolder dir;
    // The content is just one line and a blank one, enough for the printout to get as far as its
    // title. The pupil's name is spelled as UTF-8 bytes and matches "Zoé" below.
    for (const char* code : {"11", "13", "40E"})
        putBytes(dir / (std::string("Zo\xc3\xa9 NIVEAU ") + code + ".txt"), "   x\r\n\r\n");
    // The 40E title has a capital "Départ" here and a small "départ" in the class printout, so one
    // shared text would break one of the two tests.
    const struct {
        const char* code;
        const char* title;
    } cases[] = {
        {"11", "Ecrire les groupes nominaux au singulier ou au pluriel (toutes règles)"},
        {"13", "Ecrire les noms de membres de la famille au masculin ou au féminin"},
        {"40E",
         "GN Départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet."},
    };
    for (const auto& c : cases) {
        const auto p = completeResultsPrintout(dir.path(), "Zoé", c.code);
        ASSERT_TRUE(p.has_value()) << c.code;
        // Index 7 is the title: five lines down to the headings, the result line and the blank
        // come first, at 0 to 6.
        ASSERT_GT(p->lines.size(), 7u);
        EXPECT_EQ(p->lines[7].text, c.title) << c.code;
    }
}

TEST(Printouts, ClassPrintoutListsTheTypedLevelOnly) {
    ClassFolder f;
    // Each pupil of the register gets a blank line and a heading, even with no line for the level,
    // as Léo shows. "../Ana" gets its heading too, but nothing from the file outside the folder.
    // Level "1" lists the two level 1 lines without 10, 11 or 12A.
    const struct {
        const char* typed;
        std::string title;
        std::vector<std::string> listing;
    } cases[] = {
        {"1",
         "Ecrire le déterminant en changeant le genre",
         {"TNR 14 | ", "TNR 14U | Résultats de Ana", "CNW 12 |    1         80         01/12/2026",
          "CNW 12 |    1        100         05/12/2026", "TNR 14 | ", "TNR 14U | Résultats de Léo",
          "TNR 14 | ", "TNR 14U | Résultats de ../Ana"}},
        {"12A",
         "Ecrire les noms d'animaux domestiques au masculin ou au féminin",
         {"TNR 14 | ", "TNR 14U | Résultats de Ana", "CNW 12 |    12A        100         04/12/2026",
          "TNR 14 | ", "TNR 14U | Résultats de Léo", "TNR 14 | ", "TNR 14U | Résultats de ../Ana"}},
        {"40E",
         "GN départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet.",
         {"TNR 14 | ", "TNR 14U | Résultats de Ana", "TNR 14 | ", "TNR 14U | Résultats de Léo", "TNR 14 | ",
          "TNR 14U | Résultats de ../Ana"}},
    };
    for (const auto& c : cases) {
        const auto p = classPrintout(f.work, "CM1", c.typed);
        ASSERT_TRUE(p.has_value()) << c.typed;
        const std::vector<std::string> lines = summary(*p);
        // The level and its title are two entries on one printed line, hence the "+ " of the
        // second: they share a style and the three spaces separate them.
        const std::vector<std::string> head = {
            "TNR 24B | Motavia",
            "TNR 24 | ",
            std::string("TNR 16IU | ") + c.typed + "   ",
            "+ TNR 16IU | " + c.title,
            "TNR 12I | ",
            "TNR 12B | ",
            "TNR 10 | " + std::string(kClassHeadings),
        };
        ASSERT_GE(lines.size(), head.size()) << c.typed;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head) << c.typed;
        EXPECT_EQ(after(lines, kClassHeadings), c.listing) << c.typed;
    }
}

TEST(Printouts, ClassPrintoutOfATextThatIsNoLevel) {
    ClassFolder f;
    // A level must match exactly: a small letter, an inner space, zero and 21 all fail. The
    // printout still has a value, but it ends at the message, with no headings and no pupils.
    for (const char* typed : {"12a", "12 A", "0", "21"}) {
        const auto p = classPrintout(f.work, "CM1", typed);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(summary(*p), (std::vector<std::string>{"TNR 24B | Motavia", "TNR 24 | ",
                                                         std::string("TNR 16IU | ") + typed + "   ",
                                                         "+ TNR 16IU | Ce niveau n'existe pas\u202F!"}))
            << typed;
    }
}

TEST(Printouts, ClassWithoutRegisterOrWithARefusedName) {
    ClassFolder f;
    // A class without a register and a class name that is refused both give the page head with an
    // empty listing. An empty class name gives no printout at all, as NothingToPrint checks.
    for (const char* cls : {"CM2", "../CM1"}) {
        const auto p = classPrintout(f.work, cls, "1");
        ASSERT_TRUE(p.has_value()) << cls;
        EXPECT_TRUE(summary(*p).back().ends_with(kClassHeadings)) << cls;  // nothing under the headings
    }
}

TEST(Printouts, TypedLevelNumber) {
    // Leading spaces are skipped and reading stops at the first character that is no digit, so
    // "38J" gives 38. Without a digit at the start the result is 0, for a minus sign too. A number
    // too large for int stops at its maximum, 2147483647.
    const struct {
        const char* typed;
        int number;
    } cases[] = {
        {"4", 4},
        {"12A", 12},
        {"38J", 38},
        {"  7", 7},
        {"", 0},
        {"0", 0},
        {"A4", 0},
        {" ", 0},
        {"-3", 0},
        {"007", 7},
        {"99999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(typedLevelNumber(c.typed), c.number) << '"' << c.typed << '"';
}

}  // namespace
}  // namespace motavia::results
