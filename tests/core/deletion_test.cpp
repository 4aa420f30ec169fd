/*
 * Runs deletions of a pupil's or a class's results against real files in a temporary folder and
 * compares the bytes left there. A plan function reads the folder and names the files to delete,
 * the register steps and the refused names; carryOut then applies that plan and returns a report,
 * which problemsMessage turns into French text, or into nothing when all went well. Since planning
 * and applying are separate calls, a test can inspect the plan first, or let the folder change
 * between the two. Result files go before the registers, and a result file that stays behind keeps
 * the registers as they were.
 */
#include "results/deletion.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/folder_lock.h"
#include "temp_folder.h"

namespace motavia::results {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::putBytes;
using motavia::testing::TempFolder;

using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes ("<missing>": none)
using Names = std::vector<std::string>;
using Action = RegisterStep::Action;

// Must be the very text bytesOf gives for a name with no file, because expectFiles compares the
// two as plain strings. An absent file can then be expected in the same list as files with
// contents.
constexpr const char* kMissing = "<missing>";

// The working folder is a folder inside the test's folder, so that a name
// that climbs out of it ("../secret") lands on a file the test can watch.
struct WorkFolder {
    TempFolder dir;
    // Built from dir, so it has to stay declared after it: members are initialised in declaration
    // order, whatever a constructor says.
    std::filesystem::path work = dir / "work";

    explicit WorkFolder(const Files& files) {
        // The folder has to exist before the first file is written into it. With an empty list it
        // is still created, which gives a test an empty working folder.
        std::filesystem::create_directories(work);
        for (const auto& [name, bytes] : files) putBytes(work / name, bytes);
    }
};

// Looks only at the names listed. A file deleted by mistake goes unnoticed unless the case names
// it, which is why the cases also list neighbours that must survive, such as Bobby.txt when Bob is
// deleted.
void expectFiles(const WorkFolder& s, const Files& expected) {
    for (const auto& [name, bytes] : expected) EXPECT_EQ(bytesOf(s.work / name), bytes) << name;
}

// A class of three pupils and a class of one, with results of several kinds.
const Files kFolder = {
    {"CLASSES.txt", "CE2\r\nCM1\r\n"},
    {"ELEVESCM1.txt", "Ana\r\nBob\r\nZo\xE9\r\n"},
    {"ELEVESCE2.txt", "Dan\r\n"},
    {"DEFAUT.txt", "CM1\r\nBob\r\n"},
    {"Ana.txt", "ana\r\n"},
    {"Ana NIVEAU 3.txt", "a3\r\n"},
    {"Bob.txt", "bob\r\n"},
    {"Bob NIVEAU 3.txt", "b3\r\n"},
    {"Bob NIVEAU 12A.txt", "b12A\r\n"},
    {"Bob NIVEAU 23.txt", "b23\r\n"},
    {"Bob NIVEAU 40E.txt", "b40E\r\n"},
    {"Bobby.txt", "bobby\r\n"},
    {"Dan.txt", "dan\r\n"},
    {"Dan NIVEAU 12A.txt", "d12A\r\n"},
    {"Zo\xC3\xA9 NIVEAU 5.txt", "z5\r\n"},  // complete results left without a results file
};

// Takes the base by value, so kFolder itself stays as it is for the next case. Bytes for a known
// name replace the old ones in place, and a new name goes to the end: with(kFolder,
// {{"CLASSES.txt", "CE2\r\n"}}) still has one CLASSES.txt, now with a single class.
Files with(Files base, const Files& changes) {
    for (const auto& [name, bytes] : changes) {
        bool replaced = false;
        for (auto& entry : base)
            if (entry.first == name) {
                entry.second = bytes;
                replaced = true;
            }
        if (!replaced) base.emplace_back(name, bytes);
    }
    return base;
}

// What one case expects of the plan, of the report and of the disk. The order in files and
// registers counts, since both are compared as whole vectors.
struct Expected {
    Names files;
    // The last value of a step is true on the CLASSES.txt steps of these tables and false on the
    // steps for a pupil register.
    std::vector<RegisterStep> registers;
    bool pupilRegisterDeleted;
    bool classRemoved;
    bool classRegisterDeleted;
    // Checked after the deletion by expectFiles, so it need not list the whole folder, only what
    // the case is about.
    Files after;
};

// For deletions that succeed completely: it demands no refused name, no failure and a deleted list
// equal to the planned one. Cases with problems have to check their plan and report themselves.
void carryOutAndCheck(WorkFolder& s, const DeletionPlan& plan, const Expected& e) {
    EXPECT_EQ(plan.files, e.files);
    EXPECT_EQ(plan.registers, e.registers);
    EXPECT_TRUE(plan.refused.empty());
    // The plan's own expectations come before this call, which changes the folder.
    const DeletionReport report = carryOut(plan, s.work);
    EXPECT_EQ(report.deleted, e.files);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(report.registersKept);
    EXPECT_EQ(report.pupilRegisterDeleted, e.pupilRegisterDeleted);
    EXPECT_EQ(report.classRemoved, e.classRemoved);
    EXPECT_EQ(report.classRegisterDeleted, e.classRegisterDeleted);
    // Covers notListed as well, which has no check of its own here: a name missing from its
    // register produces a message, as the last test of this file shows.
    EXPECT_EQ(problemsMessage(report), std::nullopt);
    expectFiles(s, e.after);
}

// Follows one pupil through the registers. Dan is alone in ELEVESCE2.txt, so removing him deletes
// that register and takes CE2 out of CLASSES.txt; if CE2 was the only class, CLASSES.txt goes too.
// Bob shares ELEVESCM1.txt with two others, so only his line goes and the classes are not touched.
// The plan includes a CLASSES.txt step only when the register names nobody but the pupil.
TEST(ResultsDeletion, OfAPupil) {
    const struct {
        const char* what;
        // Files are planned in catalogue order, not in the order given here or by number: for each
        // level the visible code and then its erased one. That puts Bob's 23, the erased code of
        // 3, before his 12A.
        Files folder;
        const char* className;
        const char* pupil;
        // A register that holds the pupil twice is planned as Delete rather than RemoveName, yet
        // the step still carries the pupil's name. In the whole-class cases of the next test, the
        // name in the Delete step is empty.
        Expected expected;
    } cases[] = {
        {"a pupil of a class of three: the others stay, in order, and so does the class",
         kFolder,
         "CM1",
         "Bob",
         {{"Bob.txt", "Bob NIVEAU 3.txt", "Bob NIVEAU 23.txt", "Bob NIVEAU 12A.txt", "Bob NIVEAU 40E.txt"},
          {{"ELEVESCM1.txt", Action::RemoveName, "Bob", false}},
          false,
          false,
          false,
          {{"ELEVESCM1.txt", "Ana\r\nZo\xE9\r\n"},
           {"CLASSES.txt", "CE2\r\nCM1\r\n"},
           {"Bob.txt", kMissing},
           {"Bob NIVEAU 12A.txt", kMissing},
           {"Bob NIVEAU 40E.txt", kMissing},
           {"Bobby.txt", "bobby\r\n"},
           {"Ana.txt", "ana\r\n"},
           {"Ana NIVEAU 3.txt", "a3\r\n"},
           {"DEFAUT.txt", "CM1\r\nBob\r\n"}}}},
        {"the only pupil of a class: its register goes and the class leaves CLASSES.txt",
         kFolder,
         "CE2",
         "Dan",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::RemoveName, "Dan", false},
           {"CLASSES.txt", Action::RemoveName, "CE2", true}},
          true,
          true,
          false,
          {{"ELEVESCE2.txt", kMissing},
           {"CLASSES.txt", "CM1\r\n"},
           {"ELEVESCM1.txt", "Ana\r\nBob\r\nZo\xE9\r\n"}}}},
        {"the only pupil of the last class: CLASSES.txt is deleted",
         with(kFolder, {{"CLASSES.txt", "CE2\r\n"}}),
         "CE2",
         "Dan",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::RemoveName, "Dan", false},
           {"CLASSES.txt", Action::RemoveName, "CE2", true}},
          true,
          true,
          true,
          {{"ELEVESCE2.txt", kMissing}, {"CLASSES.txt", kMissing}, {"DEFAUT.txt", "CM1\r\nBob\r\n"}}}},
        {"complete results without a results file, and a name in UTF-8 on disk",
         kFolder,
         "CM1",
         "Zoé",
         {{"Zoé NIVEAU 5.txt"},
          {{"ELEVESCM1.txt", Action::RemoveName, "Zoé", false}},
          false,
          false,
          false,
          {{"ELEVESCM1.txt", "Ana\r\nBob\r\n"}, {"Zo\xC3\xA9 NIVEAU 5.txt", kMissing}}}},
        {"a register whose only line is another pupil is not this pupil's to delete",
         with(kFolder, {{"ELEVESCE2.txt", "Eva\r\n"}}),
         "CE2",
         "Dan",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {},
          false,
          false,
          false,
          {{"ELEVESCE2.txt", "Eva\r\n"}, {"CLASSES.txt", "CE2\r\nCM1\r\n"}, {"Dan.txt", kMissing}}}},
        {"a register holding the pupil twice and nothing else is deleted, not left empty",
         with(kFolder, {{"ELEVESCE2.txt", "Dan\r\nDan\r\n"}}),
         "CE2",
         "Dan",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::Delete, "Dan", false}, {"CLASSES.txt", Action::RemoveName, "CE2", true}},
          true,
          true,
          false,
          {{"ELEVESCE2.txt", kMissing}, {"CLASSES.txt", "CM1\r\n"}}}},
        {"a missing pupil register and a missing class register count as empty",
         {{"Bob.txt", "bob\r\n"}},
         "CM1",
         "Bob",
         {{"Bob.txt"}, {}, false, false, false, {{"Bob.txt", kMissing}, {"ELEVESCM1.txt", kMissing}}}},
        {"a class register that does not list the class is left alone",
         with(kFolder, {{"CLASSES.txt", "CM1\r\n"}}),
         "CE2",
         "Dan",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::RemoveName, "Dan", false}},
          true,
          false,
          false,
          {{"ELEVESCE2.txt", kMissing}, {"CLASSES.txt", "CM1\r\n"}}}},
        {"no class chosen: only the pupil's files",
         kFolder,
         "",
         "Bob",
         {{"Bob.txt", "Bob NIVEAU 3.txt", "Bob NIVEAU 23.txt", "Bob NIVEAU 12A.txt", "Bob NIVEAU 40E.txt"},
          {},
          false,
          false,
          false,
          {{"ELEVESCM1.txt", "Ana\r\nBob\r\nZo\xE9\r\n"}, {"CLASSES.txt", "CE2\r\nCM1\r\n"}}}},
        {"no pupil chosen: the files of the empty name stay",
         with(kFolder, {{".txt", "x\r\n"}, {" NIVEAU 1.txt", "x\r\n"}}),
         "CM1",
         "",
         {{},
          {},
          false,
          false,
          false,
          {{".txt", "x\r\n"}, {" NIVEAU 1.txt", "x\r\n"}, {"Bob.txt", "bob\r\n"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, because carryOut removes files that the next row relies on.
        WorkFolder s(c.folder);
        // An empty class name leaves the registers out but still deletes the pupil's files. An
        // empty pupil name plans nothing, even where ".txt" and " NIVEAU 1.txt" exist and would
        // match a name of no characters.
        carryOutAndCheck(s, planPupilDeletion(s.work, c.className, c.pupil), c.expected);
    }
}

// A class deletion takes its pupils from the register, so files come out grouped by pupil in
// register order (Ana, Bob, Zoé) and by level within each pupil. Bobby.txt stays because no line
// of ELEVESCM1.txt names him. The register is deleted whole instead of being emptied name by name.
TEST(ResultsDeletion, OfAClass) {
    const struct {
        const char* what;
        Files folder;
        const char* className;
        Expected expected;
    } cases[] = {
        {"every pupil's files in register order, the register, the class's line",
         kFolder,
         "CM1",
         {{"Ana.txt", "Ana NIVEAU 3.txt", "Bob.txt", "Bob NIVEAU 3.txt", "Bob NIVEAU 23.txt",
           "Bob NIVEAU 12A.txt", "Bob NIVEAU 40E.txt", "Zoé NIVEAU 5.txt"},
          {{"ELEVESCM1.txt", Action::Delete, "", false}, {"CLASSES.txt", Action::RemoveName, "CM1", true}},
          true,
          true,
          false,
          {{"ELEVESCM1.txt", kMissing},
           {"CLASSES.txt", "CE2\r\n"},
           {"Bob NIVEAU 12A.txt", kMissing},
           {"Zo\xC3\xA9 NIVEAU 5.txt", kMissing},
           {"Bobby.txt", "bobby\r\n"},
           {"ELEVESCE2.txt", "Dan\r\n"},
           {"Dan.txt", "dan\r\n"},
           {"DEFAUT.txt", "CM1\r\nBob\r\n"}}}},
        {"the last class: CLASSES.txt is deleted",
         with(kFolder, {{"CLASSES.txt", "CE2\r\n"}}),
         "CE2",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::Delete, "", false}, {"CLASSES.txt", Action::RemoveName, "CE2", true}},
          true,
          true,
          true,
          {{"ELEVESCE2.txt", kMissing}, {"CLASSES.txt", kMissing}, {"Bob.txt", "bob\r\n"}}}},
        {"empty lines name nobody and a name written twice is done once",
         with(kFolder, {{"ELEVESCE2.txt", "\r\nDan\r\n\r\nDan\r\n"}, {".txt", "x\r\n"}}),
         "CE2",
         {{"Dan.txt", "Dan NIVEAU 12A.txt"},
          {{"ELEVESCE2.txt", Action::Delete, "", false}, {"CLASSES.txt", Action::RemoveName, "CE2", true}},
          true,
          true,
          false,
          {{"ELEVESCE2.txt", kMissing}, {".txt", "x\r\n"}}}},
        // A deletion cut short right after the pupil register went: trying
        // again finishes the job instead of leaving the class listed for good.
        {"a missing pupil register: the class still leaves the class register",
         with(kFolder, {{"CLASSES.txt", "CM2\r\n"}}),
         "CM2",
         {{},
          {{"ELEVESCM2.txt", Action::Delete, "", false}, {"CLASSES.txt", Action::RemoveName, "CM2", true}},
          true,
          true,
          true,
          {{"CLASSES.txt", kMissing}, {"Ana.txt", "ana\r\n"}}}},
        {"no class chosen: nothing at all",
         kFolder,
         "",
         {{},
          {},
          false,
          false,
          false,
          {{"CLASSES.txt", "CE2\r\nCM1\r\n"}, {"ELEVESCM1.txt", "Ana\r\nBob\r\nZo\xE9\r\n"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder s(c.folder);
        // Read before carryOut, which deletes this register. An empty class name counts as having
        // none, without looking for a file called ELEVES.txt.
        const bool registerThere =
            *c.className != 0 && textfile::exists(s.work / ("ELEVES" + std::string(c.className) + ".txt"));
        const DeletionPlan plan = planClassDeletion(s.work, c.className);
        // False for CM2, whose register is missing, although the plan still holds the step that
        // deletes it. The flag tells what was found, not what will be done.
        EXPECT_EQ(plan.pupilRegisterFound, registerThere);
        carryOutAndCheck(s, plan, c.expected);
    }
}

// Every level code, visible and erased, is looked for; nothing that merely
// looks like one is.
TEST(ResultsDeletion, CompleteResultsOfEveryLevelCode) {
    // Starts with no registers at all, so the plan made further down for CM1 consists of result
    // files alone.
    WorkFolder s({});
    Names expected{"Léo.txt"};
    for (const catalogue::Level& level : catalogue::levels()) {
        // Same order as the search uses: the results file first, then for each level its visible
        // code and its erased code. The comparisons below depend on this order, not just on the
        // set of names.
        expected.push_back("Léo NIVEAU " + std::string(level.visible) + ".txt");
        // Some levels may have no erased code; without this test the list would hold "Léo NIVEAU
        // .txt", which belongs to no level.
        if (!level.erased.empty()) expected.push_back("Léo NIVEAU " + std::string(level.erased) + ".txt");
    }
    // One results file plus 88 codes. A level added to or dropped from the catalogue stops the
    // test here, before the comparisons that would be harder to read.
    ASSERT_EQ(expected.size(), 1U + 88U);
    for (const auto& name : expected) putBytes(s.work / name, "x\r\n");
    // Near misses: a code in the wrong case, a number that is no code, an extra or missing
    // extension, a longer name and a name in lower case. "léo.txt" and "Léo.txt" have to be two
    // files, so the test needs a file system that tells case apart.
    for (const char* other : {"Léo NIVEAU 12a.txt", "Léo NIVEAU 41.txt", "Léo NIVEAU 3.txt.bak", "Léon.txt",
                              "léo.txt", "Léo NIVEAU 3"})
        putBytes(s.work / other, "keep\r\n");
    // A link to nowhere is a file of that name all the same.
    std::filesystem::remove(s.work / "Léo NIVEAU 40E.txt");
    // The old file is removed first because a link cannot be created at a name already in use. Its
    // target does not exist, so a search that followed links would miss it and leave the entry
    // behind.
    std::filesystem::create_symlink(s.dir / "nowhere", s.work / "Léo NIVEAU 40E.txt");

    // PupilName::of gives a result that must be checked or known to be good before it is
    // dereferenced; a plain name like this one is accepted.
    EXPECT_EQ(existingResultsFiles(s.work, *names::PupilName::of("Léo")), expected);
    const DeletionReport report = carryOut(planPupilDeletion(s.work, "CM1", "Léo"), s.work);
    EXPECT_EQ(report.deleted, expected);
    std::size_t left = 0;
    // Goes through what is really left rather than through a list of names, so an entry that
    // nobody thought of is found too. The dangling link would fail the comparison if it were still
    // there.
    for (const auto& entry : std::filesystem::directory_iterator(s.work)) {
        ++left;
        EXPECT_EQ(bytesOf(entry.path()), "keep\r\n") << entry.path();
    }
    // The six near misses. Fewer means one was deleted by mistake, more means a result file
    // survived.
    EXPECT_EQ(left, 6U);
}

// Names a hand edit may have put in a register or the default-pupil file
// never become paths: the file they would reach is untouched, and the rest
// of the deletion goes on.
TEST(ResultsDeletion, RefusedNamesAreReportedAndNeverUsed) {
    // The class register mixes one usable name with three that would lead to other files:
    // "../secret" to the file above the working folder, "DEFAUT" to the default-pupil file and
    // "ELEVESCM2" to another class's register.
    const Files folder = {
        {"CLASSES.txt", "CM1\r\nCM2\r\n"},
        {"ELEVESCM1.txt", "Ana\r\n../secret\r\nDEFAUT\r\nELEVESCM2\r\n"},
        {"ELEVESCM2.txt", "Eva\r\n"},
        {"DEFAUT.txt", "CM1\r\nAna\r\n"},
        {"Ana.txt", "ana\r\n"},
    };
    {
        SCOPED_TRACE("names in a class's register");
        WorkFolder s(folder);
        // Written beside the working folder, exactly where "../secret" plus ".txt" leads from
        // inside it.
        putBytes(s.dir / "secret.txt", "secret\r\n");
        const DeletionPlan plan = planClassDeletion(s.work, "CM1");
        EXPECT_EQ(plan.files, Names{"Ana.txt"});
        // Has to stop the test on failure, since the next line indexes three entries.
        ASSERT_EQ(plan.refused.size(), 3U);
        const Names refused{plan.refused[0].name, plan.refused[1].name, plan.refused[2].name};
        EXPECT_EQ(refused, (Names{"../secret", "DEFAUT", "ELEVESCM2"}));
        for (const auto& r : plan.refused) {
            // Each refused name carries the file it was read from, so that the message can tell
            // the teacher where to correct it.
            EXPECT_EQ(r.from, "ELEVESCM1.txt");
            EXPECT_FALSE(r.reason.empty());
        }
        const DeletionReport report = carryOut(plan, s.work);
        EXPECT_EQ(bytesOf(s.dir / "secret.txt"), "secret\r\n");
        EXPECT_EQ(bytesOf(s.work / "DEFAUT.txt"), "CM1\r\nAna\r\n");
        EXPECT_EQ(bytesOf(s.work / "ELEVESCM2.txt"), "Eva\r\n");
        EXPECT_EQ(bytesOf(s.work / "Ana.txt"), kMissing);
        EXPECT_TRUE(report.pupilRegisterDeleted);  // the hand-edited register goes with the class
        EXPECT_EQ(bytesOf(s.work / "CLASSES.txt"), "CM2\r\n");
        const auto message = problemsMessage(report);
        ASSERT_TRUE(message.has_value());
        // Names stand between French quotation marks with a narrow no-break space (U+202F) inside.
        // An ordinary space in these strings would not match.
        for (const char* part :
             {"«\u202F../secret\u202F»", "«\u202FDEFAUT\u202F»", "«\u202FELEVESCM2\u202F»", "ELEVESCM1.txt"})
            EXPECT_NE(message->find(part), std::string::npos) << part << "\n" << *message;
    }
    const struct {
        const char* what;
        const char* className;
        const char* pupil;
        // A refused pupil leaves no file to delete, while a refused class still lets the pupil's
        // own files go: "../CM1" with Ana deletes Ana.txt.
        Names files;
        const char* inMessage;
    } chosen[] = {
        {"a chosen pupil that names a program file", "CM1", "CLASSES", {}, "L'élève «\u202FCLASSES\u202F»"},
        {"a chosen pupil that climbs out of the folder",
         "CM1",
         "../secret",
         {},
         "L'élève «\u202F../secret\u202F»"},
        {"a chosen class that climbs out: the pupil's files only",
         "../CM1",
         "Ana",
         {"Ana.txt"},
         "La classe «\u202F../CM1\u202F»"},
    };
    for (const auto& c : chosen) {
        SCOPED_TRACE(c.what);
        WorkFolder s(folder);
        putBytes(s.dir / "secret.txt", "secret\r\n");
        putBytes(s.dir / "ELEVESCM1.txt", "Ana\r\n");  // where "ELEVES" + "../CM1" would lead
        const DeletionPlan plan = planPupilDeletion(s.work, c.className, c.pupil);
        EXPECT_EQ(plan.files, c.files);
        // One unusable name, pupil or class, is enough to leave the registers out of the plan. Ana
        // therefore stays listed in ELEVESCM1.txt even when her file is deleted.
        EXPECT_TRUE(plan.registers.empty());
        const DeletionReport report = carryOut(plan, s.work);
        EXPECT_EQ(bytesOf(s.dir / "secret.txt"), "secret\r\n");
        EXPECT_EQ(bytesOf(s.dir / "ELEVESCM1.txt"), "Ana\r\n");
        EXPECT_EQ(bytesOf(s.work / "CLASSES.txt"), "CM1\r\nCM2\r\n");
        EXPECT_EQ(bytesOf(s.work / "ELEVESCM1.txt"), "Ana\r\n../secret\r\nDEFAUT\r\nELEVESCM2\r\n");
        const auto message = problemsMessage(report);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find(c.inMessage), std::string::npos) << *message;
    }
}

TEST(ResultsDeletion, WhyTheChosenNamesCannotBeUsed) {
    // An empty name gets a sentence of its own asking for a choice, since there is no name to
    // quote. Both functions return nothing when the name can be used.
    EXPECT_EQ(pupilRefusal(""), "Vous n'avez pas choisi l'élève\u202F!");
    EXPECT_EQ(classRefusal(""), "Vous n'avez pas choisi la classe\u202F!");
    // Accents and inner blanks are accepted, as real names need them.
    EXPECT_EQ(pupilRefusal("Zoé Martin"), std::nullopt);
    EXPECT_EQ(classRefusal("CM1 B"), std::nullopt);
    // A slash or a colon is enough to refuse a name, for a pupil and for a class alike, and the
    // message quotes the name as it was given.
    for (const char* name : {"../x", "/etc/passwd", "a:b"}) {
        ASSERT_TRUE(pupilRefusal(name).has_value());
        EXPECT_NE(pupilRefusal(name)->find(std::string("«\u202F") + name + "\u202F»"), std::string::npos);
        ASSERT_TRUE(classRefusal(name).has_value());
        EXPECT_NE(classRefusal(name)->find(std::string("«\u202F") + name + "\u202F»"), std::string::npos);
    }
    EXPECT_TRUE(pupilRefusal("SEUIL").has_value());   // a pupil may not take a program file's name
    EXPECT_FALSE(classRefusal("SEUIL").has_value());  // a class may ("ELEVESSEUIL.txt")
}

// What cannot be deleted or rewritten is reported by name, and the registers
// keep their names so that the deletion can be run again. A folder standing
// at a file's name stops the deletion even for root.
TEST(ResultsDeletion, FailuresAreReported) {
    {
        SCOPED_TRACE("a file that cannot be deleted keeps the registers as they were");
        WorkFolder s(kFolder);
        std::filesystem::remove(s.work / "Bob NIVEAU 12A.txt");
        std::filesystem::create_directories(s.work / "Bob NIVEAU 12A.txt");
        // The file inside lets the test see, after the attempt, that the folder and its contents
        // were left alone.
        putBytes(s.work / "Bob NIVEAU 12A.txt" / "inside", "x");
        const DeletionReport report = carryOut(planPupilDeletion(s.work, "CM1", "Bob"), s.work);
        // The 40E file comes after the one that fails and is deleted all the same: a failure does
        // not stop the remaining files. Only the register step is held back, so Bob is still
        // listed and can be chosen again.
        EXPECT_EQ(report.deleted,
                  (Names{"Bob.txt", "Bob NIVEAU 3.txt", "Bob NIVEAU 23.txt", "Bob NIVEAU 40E.txt"}));
        ASSERT_EQ(report.failures.size(), 1U);
        EXPECT_EQ(report.failures[0],
                  (Failure{"Bob NIVEAU 12A.txt", Failure::Step::Delete, textfile::Status::NotPlainFile}));
        EXPECT_TRUE(report.registersKept);
        EXPECT_EQ(bytesOf(s.work / "ELEVESCM1.txt"), "Ana\r\nBob\r\nZo\xE9\r\n");
        EXPECT_EQ(bytesOf(s.work / "Bob NIVEAU 12A.txt" / "inside"), "x");
        const auto message = problemsMessage(report);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find("Le fichier Bob NIVEAU 12A.txt n'a pas pu être supprimé"), std::string::npos)
            << *message;
        EXPECT_NE(message->find("n'ont pas été modifiées"), std::string::npos) << *message;
    }
    {
        SCOPED_TRACE("an unreadable pupil register: the class deletion does nothing");
        WorkFolder s(kFolder);
        std::filesystem::remove(s.work / "ELEVESCM1.txt");
        std::filesystem::create_directories(s.work / "ELEVESCM1.txt");
        const DeletionPlan plan = planClassDeletion(s.work, "CM1");
        // A folder in the register's place is not the same as a missing register. A missing one
        // still lets the class leave CLASSES.txt, whereas here the pupils cannot be known, so the
        // plan has no files and the read failure reaches the report through it.
        EXPECT_FALSE(plan.pupilRegisterFound);
        EXPECT_TRUE(plan.files.empty());
        const DeletionReport report = carryOut(plan, s.work);
        EXPECT_EQ(
            report.failures,
            (std::vector<Failure>{{"ELEVESCM1.txt", Failure::Step::Read, textfile::Status::NotPlainFile}}));
        EXPECT_EQ(bytesOf(s.work / "Ana.txt"), "ana\r\n");
        EXPECT_EQ(bytesOf(s.work / "CLASSES.txt"), "CE2\r\nCM1\r\n");
        EXPECT_NE(problemsMessage(report).value().find("Le fichier ELEVESCM1.txt n'a pas pu être lu"),
                  std::string::npos);
    }
    {
        // The registers are changed only under the folder lock; a fresh lock
        // (here of the folder form network folders use, its holder not yet
        // written) keeps it from being taken.
        SCOPED_TRACE("registers that cannot be changed");
        WorkFolder s(kFolder);
        std::filesystem::create_directories(s.work / "MOTAVIA.lock");
        // Shortens the wait so that the attempts on the taken lock fail quickly. The call returns
        // the former limit, which is kept to be put back below.
        const auto wait = folderlock::setWaitLimit(std::chrono::milliseconds(50));
        const DeletionReport pupil = carryOut(planPupilDeletion(s.work, "CM1", "Bob"), s.work);
        // Result files are deleted without the lock, so Bob's are gone although his name stays in
        // the register.
        EXPECT_EQ(bytesOf(s.work / "Bob.txt"), kMissing);
        EXPECT_EQ(
            pupil.failures,
            (std::vector<Failure>{{"ELEVESCM1.txt", Failure::Step::Rewrite, textfile::Status::Locked}}));
        EXPECT_EQ(bytesOf(s.work / "ELEVESCM1.txt"), "Ana\r\nBob\r\nZo\xE9\r\n");
        EXPECT_NE(problemsMessage(pupil).value().find("Le fichier ELEVESCM1.txt n'a pas pu être modifié"),
                  std::string::npos);

        const DeletionReport whole = carryOut(planClassDeletion(s.work, "CE2"), s.work);
        // Only the register appears here. The CLASSES.txt step depends on it and is passed over
        // without being counted as a second failure.
        EXPECT_EQ(whole.failures,
                  (std::vector<Failure>{{"ELEVESCE2.txt", Failure::Step::Delete, textfile::Status::Locked}}));
        // The limit is shared by the whole process, so leaving it at 50 ms would affect tests that
        // run later.
        folderlock::setWaitLimit(wait);
        EXPECT_FALSE(whole.pupilRegisterDeleted);
        EXPECT_FALSE(whole.classRemoved);  // the class stays listed with its register
        EXPECT_EQ(bytesOf(s.work / "ELEVESCE2.txt"), "Dan\r\n");
        EXPECT_EQ(bytesOf(s.work / "CLASSES.txt"), "CE2\r\nCM1\r\n");
    }
    {
        SCOPED_TRACE("many failures: the first ten are named");
        Files folder{{"ELEVESCM1.txt", ""}};
        // Builds one register of twelve pupils, P0 to P11, before the folder is written.
        for (int i = 0; i < 12; ++i) folder[0].second += "P" + std::to_string(i) + "\r\n";
        WorkFolder s(folder);
        // These folders are empty, which a plain remove would take. The twelve failures show that
        // a folder at a file's name is refused for what it is, not for what it holds.
        for (int i = 0; i < 12; ++i)
            std::filesystem::create_directories(s.work / ("P" + std::to_string(i) + ".txt"));
        const DeletionReport report = carryOut(planClassDeletion(s.work, "CM1"), s.work);
        EXPECT_EQ(report.failures.size(), 12U);
        const auto message = problemsMessage(report);
        ASSERT_TRUE(message.has_value());
        // P0 to P9 are the ten names given and P10 is the eleventh, so it must be absent. The
        // remaining 12 - 10 = 2 are only counted in the closing line.
        EXPECT_NE(message->find("P9.txt"), std::string::npos);
        EXPECT_EQ(message->find("P10.txt"), std::string::npos);
        EXPECT_NE(message->find("… et 2 autres fichiers."), std::string::npos) << *message;
    }
}

// A folder whose owner made it read-only. Permission bits do not stop root,
// so the case runs only for other users (the folder-at-the-name cases above
// cover the same reporting for root).
TEST(ResultsDeletion, ReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop deletions";
    WorkFolder s(kFolder);
    // Read and search rights remain, so the files can still be found and planned. Deleting one
    // needs write permission on the folder that holds it, whatever the rights on the file itself.
    std::filesystem::permissions(s.work,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const DeletionReport report = carryOut(planPupilDeletion(s.work, "CE2", "Dan"), s.work);
    // Given back right after the attempt, so that the folder can be emptied once the test is over.
    std::filesystem::permissions(s.work, std::filesystem::perms::owner_all);
    EXPECT_TRUE(report.deleted.empty());
    EXPECT_EQ(
        report.failures,
        (std::vector<Failure>{{"Dan.txt", Failure::Step::Delete, textfile::Status::WriteError},
                              {"Dan NIVEAU 12A.txt", Failure::Step::Delete, textfile::Status::WriteError}}));
    // Both result files failed, so the register step was not tried and Dan keeps his line.
    EXPECT_TRUE(report.registersKept);
    EXPECT_EQ(bytesOf(s.work / "ELEVESCE2.txt"), "Dan\r\n");
    EXPECT_EQ(bytesOf(s.work / "Dan.txt"), "dan\r\n");
}

// Two deletions of the same pupil prepared at the same moment (two computers,
// or a double click reaching two windows): the second finds the pupil gone
// and must not take the register's last other pupil for it.
TEST(ResultsDeletion, TheSameDeletionTwiceLeavesTheOtherPupils) {
    WorkFolder s({{"CLASSES.txt", "CM1\r\n"},
                  {"ELEVESCM1.txt", "Alice\r\nPaul\r\n"},
                  {"Alice.txt", "a\r\n"},
                  {"Paul.txt", "p\r\n"}});
    const DeletionPlan first = planPupilDeletion(s.work, "CM1", "Paul");
    // Both plans are made before either is carried out, so both hold a step removing Paul. Making
    // this one after the first deletion would read the shortened register and miss the situation.
    const DeletionPlan second = planPupilDeletion(s.work, "CM1", "Paul");
    const DeletionReport done = carryOut(first, s.work);
    EXPECT_TRUE(done.notListed.empty());
    EXPECT_EQ(problemsMessage(done), std::nullopt);
    const DeletionReport again = carryOut(second, s.work);
    // The register now has one line, Alice. The step looks for Paul's name and not for the number
    // of lines left, so it records him as not listed and neither the register nor the class is
    // removed.
    EXPECT_EQ(again.notListed, (std::vector<NotListed>{{"ELEVESCM1.txt", "Paul"}}));
    EXPECT_FALSE(again.pupilRegisterDeleted);
    expectFiles(s, {{"ELEVESCM1.txt", "Alice\r\n"},
                    {"CLASSES.txt", "CM1\r\n"},
                    {"Alice.txt", "a\r\n"},
                    {"Paul.txt", kMissing}});
    const auto message = problemsMessage(again);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("«\u202FPaul\u202F» n'était plus dans ELEVESCM1.txt"), std::string::npos)
        << *message;
}

}  // namespace
}  // namespace motavia::results
