/*
 * Checks the small text files that hold classes, pupils, the default pupil and the threshold, and
 * the rules for names that end up as one results file. Cases put raw bytes into a temporary
 * folder, call the function and compare the result with the bytes left on disk. Names are UTF-8 in
 * the program and Windows-1252 in the files, so "é" is the single byte \xE9 there. Changes to a
 * register go through a lock on the folder, which is tried out with child processes that hold it,
 * compete for it or die with it. Many cases also count or compare the stored files, to catch a
 * lock or temporary file left behind.
 */
#include "catalogue/registers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>

#include "catalogue/folder_lock.h"
#include "catalogue/name_rules.h"
#include "catalogue/threshold.h"
#include "other_processes.h"
#include "temp_folder.h"

namespace motavia::registers {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::ChildAlongside;
using motavia::testing::code;
using motavia::testing::codeAsUnprivilegedUser;
using motavia::testing::exitCodeOfChild;
using motavia::testing::exitCodesOfChildrenAtOnce;
using motavia::testing::kCannotDropPrivileges;
using motavia::testing::kUnprivileged;
using motavia::testing::putBytes;
using motavia::testing::runningAsRoot;
using motavia::testing::ShortLockWait;
using motavia::testing::storedUnder;
using motavia::testing::TempFolder;
using Names = std::vector<std::string>;
using Change = std::function<void(Names&)>;

// What the name dialogs do when a name is added: nothing when it is there.
Change adding(const std::string& name) {
    // Captures the name by value: callers pass literals, whose temporary string is gone before the
    // returned function runs, and a captured reference would dangle. The comparison is exact, so
    // "ana" would be added beside "Ana".
    return [name](Names& names) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
}

// The file itself, not only its bytes: a rewrite puts a new file in its place.
std::optional<::ino_t> fileNumber(const std::filesystem::path& file) {
    struct ::stat st {};
    // lstat looks at a link itself and not at its target. A missing file gives nullopt, and two
    // nullopt values compare equal, so "still missing" passes as "not replaced".
    if (::lstat(file.c_str(), &st) != 0) return std::nullopt;
    return st.st_ino;
}

TEST(Registers, PupilRegisterNameKeepsTheClassExactly) {
    EXPECT_EQ(pupilRegisterFile(*names::ClassName::of("CM1 B")), "ELEVESCM1 B.txt");
    // The spaces around the name stay in the file name: "ELEVES", then " ce2 ", then ".txt".
    EXPECT_EQ(pupilRegisterFile(*names::ClassName::of(" ce2 ")), "ELEVES ce2 .txt");
    // A class with no name, or one that may not name a file, has no register.
    EXPECT_FALSE(names::ClassName::of("").has_value());
    EXPECT_FALSE(names::ClassName::of("../CM1").has_value());
}

TEST(Registers, ReadingGivesExactEntries) {
    // An empty file has no names, while a lone line end is one empty name. A last line counts with
    // or without its end. Spaces and case are kept, so "Ana " and "ana" are two other names than
    // "Ana".
    const struct {
        const char* bytes;
        Names names;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"Ana\r\nZo\xE9", {"Ana", "Zoé"}},  // last line without its end
        {"Ana\r\nZo\xE9\r\n", {"Ana", "Zoé"}},
        {"Ana \r\nana\r\n", {"Ana ", "ana"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "CLASSES.txt", c.bytes);
        EXPECT_EQ(read(kClassRegister, dir.path()).lines, c.names) << c.bytes;
    }
    // A register that does not exist reads as an empty list.
    TempFolder empty;
    EXPECT_TRUE(read(kClassRegister, empty.path()).lines.empty());
}

TEST(Registers, RewriteReplacesTheWholeFile) {
    TempFolder dir;
    // The old content is 20 bytes and the new one 10, so writing over it without cutting the file
    // would leave old names behind.
    putBytes(dir / "ELEVESCM1 B.txt", "Old\r\nOlder\r\nOldest\r\n");
    ASSERT_EQ(rewrite(pupilRegisterFile(*names::ClassName::of("CM1 B")), {"Ana", "Léo"}, dir.path()),
              textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "ELEVESCM1 B.txt"), "Ana\r\nL\xE9o\r\n");
}

TEST(Registers, RemoveName) {
    // The texts before are UTF-8 and converted in the loop, while those after are already the
    // stored bytes. Removing the last name deletes the file, but a register that was empty from
    // the start stays as an empty file, because nothing was found in it.
    const struct {
        const char* before;
        const char* name;
        const char* after;  // nullptr: the file is deleted
        bool found;
    } cases[] = {
        {"Ana\r\nLéo\r\nAna\r\nZoé\r\n", "Ana", "L\xE9o\r\nZo\xE9\r\n", true},  // every equal line goes
        {"Ana\r\nLéo\r\n", "ana", "Ana\r\nL\xE9o\r\n", false},                  // exact text only
        {"Ana\r\n", "Ana", nullptr, true},                                      // last one: file deleted
        {"Ana\r\nAna\r\n", "Ana", nullptr, true},                               // nothing else left: deleted
        // Another pupil's line is never taken for the name: the register of a
        // class whose pupil was already removed elsewhere keeps its last pupil.
        {"Alice\r\n", "Paul", "Alice\r\n", false},
        {"", "Paul", "", false},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        // The fixture texts are written in UTF-8 here; store them as the program would.
        ASSERT_EQ(textfile::writeBytes(dir / "CLASSES.txt", *textfile::utf8ToCp1252(c.before)),
                  textfile::Status::Ok);
        const Removal r = removeName(kClassRegister, c.name, dir.path());
        EXPECT_EQ(r.status, textfile::Status::Ok) << c.before;
        EXPECT_EQ(r.found, c.found) << c.before;
        EXPECT_EQ(r.deleted, c.after == nullptr) << c.before;
        // For the rows whose file must be gone, bytesOf() is expected to give "<missing>", which
        // keeps a deleted file distinct from an empty one.
        EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), c.after ? c.after : "<missing>") << c.before;
    }
    // Removing from a register that does not exist succeeds, finds nothing and must not create the
    // file.
    TempFolder empty;
    const Removal none = removeName(kClassRegister, "Paul", empty.path());
    EXPECT_EQ(none.status, textfile::Status::Ok);
    EXPECT_FALSE(none.found || none.deleted);
    EXPECT_FALSE(textfile::exists(empty / "CLASSES.txt"));
}

TEST(RegisterUpdate, WritesOnlyAChangedList) {
    // A before or after of nullopt means that the file does not exist. The returned lines are the
    // list as changed, even when it could not be stored, as with "Łucja". Clearing every name
    // through update() leaves an empty file, whereas removeName() deletes it.
    const struct {
        const char* what;
        std::optional<std::string> before;
        Change change;
        textfile::Status status;
        bool written;
        Names lines;
        std::optional<std::string> after;
    } cases[] = {
        {"a name added to a missing register",
         std::nullopt,
         adding("Léo"),
         textfile::Status::Ok,
         true,
         {"Léo"},
         "L\xE9o\r\n"},
        {"a name added",
         "Ana\r\n",
         adding("Léo"),
         textfile::Status::Ok,
         true,
         {"Ana", "Léo"},
         "Ana\r\nL\xE9o\r\n"},
        {"a name that is there already",
         "Ana\r\nL\xE9o\r\n",
         adding("Léo"),
         textfile::Status::Ok,
         false,
         {"Ana", "Léo"},
         "Ana\r\nL\xE9o\r\n"},
        {"no change to a missing register",
         std::nullopt,
         [](Names&) {},
         textfile::Status::Ok,
         false,
         {},
         std::nullopt},
        {"every name removed",
         "Ana\r\n",
         [](Names& names) { names.clear(); },
         textfile::Status::Ok,
         true,
         {},
         ""},
        {"a name Windows-1252 cannot store",
         "Ana\r\n",
         adding("Łucja"),
         textfile::Status::NotEncodable,
         false,
         {"Ana", "Łucja"},
         "Ana\r\n"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const auto file = dir / "CLASSES.txt";
        if (c.before) putBytes(file, *c.before);
        // Taken before the update: when the same bytes are written again, the file number can show
        // that the file was replaced, which comparing contents cannot.
        const auto number = fileNumber(file);
        const Update result = update(kClassRegister, c.change, dir.path());
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.written, c.written) << c.what;
        EXPECT_EQ(result.lines, c.lines) << c.what;
        // Both sides are optional, so a missing file matches nullopt and not an empty text.
        EXPECT_EQ(textfile::readBytes(file), c.after) << c.what;
        if (!c.written) {
            EXPECT_EQ(fileNumber(file), number) << c.what << ": the file was replaced";
        }
        // Neither the lock nor a temporary file stays behind.
        EXPECT_EQ(storedUnder(dir.path()).size(), c.after ? 1u : 0u) << c.what;
    }
}

// A register that is there but cannot be read must not be rewritten from an
// empty list: the names it holds would be lost.
TEST(RegisterUpdate, UnreadableRegisterIsNeverRewritten) {
    // Shared by every case through the reference in the lambda, hence the reset before each
    // update. It shows that the change was not even called, which the unchanged files alone would
    // not prove.
    bool changed = false;
    const Change change = [&changed](Names& names) {
        changed = true;
        names.push_back("Léo");
    };
    // No permission is involved, so these fail for root too.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a folder stands at the register's name",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "CLASSES.txt");
             putBytes(folder / "CLASSES.txt" / "Ana", "Ana\r\n");
         }},
        {"the register's name is a loop of links",
         [](const std::filesystem::path& folder) {
             // The two links name each other, so following either one never reaches a file.
             std::filesystem::create_symlink("CLASSES-2.txt", folder / "CLASSES.txt");
             std::filesystem::create_symlink("CLASSES.txt", folder / "CLASSES-2.txt");
         }},
        {"the register's name is a link to a file elsewhere",
         [](const std::filesystem::path& folder) {
             // The link leads to a readable file, so this case is refused for being a link and not
             // for failing to open. The text there must neither be taken for names nor be
             // replaced.
             std::filesystem::create_directory(folder / "elsewhere");
             putBytes(folder / "elsewhere" / "list.txt", "not a register\r\n");
             std::filesystem::create_symlink(folder / "elsewhere" / "list.txt", folder / "CLASSES.txt");
         }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        c.make(dir.path());
        // Taken after the obstacle is made and before the update, so the comparison below covers
        // everything in the folder, including what the obstacle consists of.
        const auto stored = storedUnder(dir.path());
        changed = false;
        const Update result = update(kClassRegister, change, dir.path());
        EXPECT_EQ(result.status, textfile::Status::NotPlainFile) << c.what;
        EXPECT_FALSE(result.written) << c.what;
        EXPECT_TRUE(result.lines.empty()) << c.what;
        EXPECT_FALSE(changed) << c.what;
        EXPECT_EQ(storedUnder(dir.path()), stored) << c.what;
    }

    // A register this user may not read, in a folder where it may write; when
    // the tests run as root, an unprivileged user does the update.
    TempFolder dir;
    // Root reads a file whatever its permission bits say, so the update has to run as another
    // user. That user gets the folder, so that being unable to write there is not what stops the
    // update.
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(dir.path().c_str(), kUnprivileged, kUnprivileged), 0);
    }
    putBytes(dir / "CLASSES.txt", "Ana\r\nZo\xE9\r\n");
    // With no permission bits the file is still a plain one, so the status expected below is
    // ReadError and not NotPlainFile.
    std::filesystem::permissions(dir / "CLASSES.txt", std::filesystem::perms::none);
    const auto stored = storedUnder(dir.path());
    const int status =
        codeAsUnprivilegedUser([&] { return update(kClassRegister, change, dir.path()).status; });
    // Comes before the comparison, because this value says that the update was not run as that
    // user. The folder, link and loop cases above have been checked by then.
    if (status == kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user to run the update as";
    EXPECT_EQ(status, code(textfile::Status::ReadError));
    EXPECT_EQ(storedUnder(dir.path()), stored);
}

// Two copies of the program on one shared folder, each adding its own names
// as fast as it can: every name of both ends up in the register.
TEST(RegisterUpdate, TwoCopiesAddingAtOnceLoseNothing) {
    TempFolder dir;
    constexpr int kEach = 500;
    // Exit code of a child whose update reported Ok but whose returned list lacks the name just
    // added. Any other failure ends the child with the code of its status.
    constexpr int kNameMissing = 99;
    const auto copy = [&](const std::string& prefix) {
        // The prefix is copied because the string made from "Ana " or "Léo " is gone once copy()
        // has returned, before the child runs. The rest may be captured by reference, since it
        // outlives the children.
        return [&, prefix] {
            for (int i = 0; i < kEach; ++i) {
                const std::string name = prefix + std::to_string(i);
                // Each name is an update of its own, so the two children read, change and write
                // the register 1000 times in all. If one wrote back a list read before the other's
                // last write, that name would be lost.
                const Update result = update(kClassRegister, adding(name), dir.path());
                if (result.status != textfile::Status::Ok) return code(result.status);
                if (std::find(result.lines.begin(), result.lines.end(), name) == result.lines.end())
                    return kNameMissing;
            }
            return 0;
        };
    };
    EXPECT_EQ(exitCodesOfChildrenAtOnce({copy("Ana "), copy("Léo ")}), (std::vector<int>{0, 0}));

    std::set<std::string> expected;
    for (int i = 0; i < kEach; ++i) {
        expected.insert("Ana " + std::to_string(i));
        expected.insert("Léo " + std::to_string(i));
    }
    const auto stored = read(kClassRegister, dir.path());
    ASSERT_EQ(stored.status, textfile::Status::Ok);
    // Compares the plain count, 1000, before the set comparison: a set would hide a name stored
    // twice.
    EXPECT_EQ(stored.lines.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(stored.lines.begin(), stored.lines.end()), expected);
    EXPECT_EQ(storedUnder(dir.path()).size(), 1u) << "the lock or a temporary file stayed behind";
}

TEST(RegisterUpdate, WaitsForAnotherCopyOnlySoLong) {
    TempFolder dir;
    putBytes(dir / "CLASSES.txt", "Ana\r\n");
    // The object needs a name to live until the end of the test; an unnamed temporary would be
    // destroyed at the end of this statement.
    const ShortLockWait shortWait(std::chrono::milliseconds(50));
    // The child takes the lock and pauses inside its scope, so the folder stays locked until
    // finish() lets it go on. If it does not get the lock, it returns 1 without pausing.
    ChildAlongside other([&](const std::function<void()>& pause) {
        const folderlock::Lock lock(dir.path());
        if (!lock.held()) return 1;
        pause();
        return 0;
    });
    // Without a child that really holds the lock, the Locked results below would prove nothing.
    ASSERT_TRUE(other.paused());

    const Update blocked = update(kClassRegister, adding("Léo"), dir.path());
    EXPECT_EQ(blocked.status, textfile::Status::Locked);
    EXPECT_FALSE(blocked.written);
    // The caller gets the list with the new name although nothing was stored, so it must look at
    // the status and not at the lines to know whether the name was kept.
    EXPECT_EQ(blocked.lines, (Names{"Ana", "Léo"}));
    // Choosing a name that is there already needs no writing, so no lock either.
    const Update chosen = update(kClassRegister, adding("Ana"), dir.path());
    EXPECT_EQ(chosen.status, textfile::Status::Ok);
    EXPECT_FALSE(chosen.written);
    // Ana is in the register, so the removal would have to write and meets the lock as well.
    EXPECT_EQ(removeName(kClassRegister, "Ana", dir.path()).status, textfile::Status::Locked);
    EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), "Ana\r\n");

    // Once the child has ended, its lock is released, and the update that was refused before now
    // goes through.
    EXPECT_EQ(other.finish(), 0);
    const Update added = update(kClassRegister, adding("Léo"), dir.path());
    EXPECT_EQ(added.status, textfile::Status::Ok);
    EXPECT_TRUE(added.written);
    EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), "Ana\r\nL\xE9o\r\n");
}

// A copy killed while it held the lock leaves the lock file behind.
TEST(RegisterUpdate, TakesOverTheLockOfACopyThatWasKilled) {
    TempFolder dir;
    putBytes(dir / "CLASSES.txt", "Ana\r\n");
    const ShortLockWait shortWait(std::chrono::milliseconds(50));
    // _exit ends the process without running destructors, so the lock file stays as after a kill.
    // The lambda needs "-> int" because _exit returns nothing from which that type could be
    // deduced.
    ASSERT_EQ(exitCodeOfChild([&]() -> int {
                  const folderlock::Lock lock(dir.path());
                  ::_exit(lock.held() ? 0 : 1);  // ends without releasing it
              }),
              0);
    // Makes sure the file was left behind; otherwise the update below would just find an unlocked
    // folder.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / folderlock::kLockFile));

    const Update added = update(kClassRegister, adding("Léo"), dir.path());
    EXPECT_EQ(added.status, textfile::Status::Ok);
    EXPECT_TRUE(added.written);
    EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), "Ana\r\nL\xE9o\r\n");
    EXPECT_EQ(storedUnder(dir.path()).size(), 1u) << "the lock stayed behind";

    // The update above cleared the first leftover lock, so a second child leaves a new one for
    // removeName() to take over.
    ASSERT_EQ(exitCodeOfChild([&]() -> int {
                  const folderlock::Lock lock(dir.path());
                  ::_exit(lock.held() ? 0 : 1);
              }),
              0);
    EXPECT_EQ(removeName(kClassRegister, "Ana", dir.path()).status, textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), "L\xE9o\r\n");
}

TEST(DefaultPupil, WriteReadDelete) {
    TempFolder dir;
    EXPECT_FALSE(readDefaultPupil(dir.path()).has_value());
    ASSERT_EQ(writeDefaultPupil({"CM1 B", ""}, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "DEFAUT.txt"), "CM1 B\r\n\r\n");  // no pupil: empty second line
    EXPECT_EQ(readDefaultPupil(dir.path()), (DefaultPupil{"CM1 B", ""}));
    ASSERT_EQ(writeDefaultPupil({"CE2", "Zoé Martin"}, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(readDefaultPupil(dir.path()), (DefaultPupil{"CE2", "Zoé Martin"}));
    EXPECT_EQ(deleteDefaultPupil(dir.path()), textfile::Status::Ok);
    EXPECT_FALSE(readDefaultPupil(dir.path()).has_value());
    // The file is already gone here: deleting it again counts as success and not as an error.
    EXPECT_EQ(deleteDefaultPupil(dir.path()), textfile::Status::Ok);
}

TEST(DefaultPupil, DamagedFilesStillRead) {
    // The first line is the class, the second the pupil, and further lines are ignored. Missing
    // lines read as empty, and an empty file still gives a value, unlike a missing one. In the
    // last row the lengths are given because the text starts with a zero byte, which would end a
    // plain literal: 6 bytes are stored, and the class reads as 4, since "ÿ" takes two in UTF-8.
    const struct {
        std::string bytes;
        DefaultPupil who;
    } cases[] = {
        {"", {"", ""}},
        {"CM2", {"CM2", ""}},
        {"CM2\r\n", {"CM2", ""}},
        {"CM2\r\nAna\r\nextra\r\n", {"CM2", "Ana"}},
        {std::string("\x00\xFF\x01\r\n\x90", 6), {std::string("\0ÿ\x01", 4), "\u0090"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "DEFAUT.txt", c.bytes);
        EXPECT_EQ(readDefaultPupil(dir.path()), c.who);
    }
}

TEST(Threshold, FileHoldsOneLine) {
    TempFolder dir;
    ASSERT_EQ(threshold::writeThreshold(90, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "90\r\n");
    // The second write replaces the first value; a line added after it would show in the bytes.
    ASSERT_EQ(threshold::writeThreshold(75, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "75\r\n");
    EXPECT_EQ(threshold::readThreshold(dir.path()), 75);
}

// The same line again is not rewritten (every start writes 90); anything else
// in the file is, a near miss included.
TEST(Threshold, TheSameLineIsNotRewritten) {
    // The stored bytes are compared, not the number: "90" without its line end and " 90" both mean
    // 90 and are still rewritten.
    const struct {
        const char* before;
        bool rewritten;
    } cases[] = {{"90\r\n", false}, {"90", true}, {"90\r\n\r\n", true}, {" 90\r\n", true}, {"75\r\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempFolder dir;
        putBytes(dir / "SEUIL.txt", c.before);
        // An hour back is far more than the resolution of any file clock, so a rewrite is sure to
        // show as a different time.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(dir / "SEUIL.txt", old);
        ASSERT_EQ(threshold::writeThreshold(90, dir.path()), textfile::Status::Ok);
        EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "90\r\n");
        EXPECT_EQ(std::filesystem::last_write_time(dir / "SEUIL.txt") != old, c.rewritten);
    }
}

TEST(Threshold, ReadsTheLeadingNumber) {
    // Reads the digits at the start of the first line, after any spaces: "95%" gives 95 and a
    // second line is ignored. Without a number the result is 0, and one too large to hold comes
    // out as 1000.
    const struct {
        const char* bytes;
        int value;
    } cases[] = {
        {"", 0},         {"\r\n", 0},     {"85", 85},     {"85\r\n70\r\n", 85},
        {" 80\r\n", 80}, {"95%\r\n", 95}, {"abc\r\n", 0}, {"99999999999999999999\r\n", 1000},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "SEUIL.txt", c.bytes);
        EXPECT_EQ(threshold::readThreshold(dir.path()), c.value) << c.bytes;
    }
    // A missing file gives 0, the same as an empty one.
    TempFolder none;
    EXPECT_EQ(threshold::readThreshold(none.path()), 0);
}

// Results files are named by the pupil alone, and a share that ignores case
// makes names that differ only in case one file.
TEST(SharedResultsFiles, NamesThatAreOneFileOnAShare) {
    // Case is ignored for accented letters and for "Œ" and "Ÿ" too, but accents count, so "Léa"
    // and "Lea" stay apart. "×" and "÷" lie 32 apart in Windows-1252, just like "É" and "é", so
    // lowering case by adding 32 to the whole range would wrongly make them one.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Zoé", "ZOÉ", true},     {"Lucas", "lucas", true}, {"Œil-de-Lynx", "œil-de-lynx", true},
        {"ŸVES", "ÿves", true},   {"Léa", "Lea", false},    {"Lucas", "Lucas B.", false},
        {"ÉMILE", "émile", true}, {"×", "÷", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names::fileKey(c.a) == names::fileKey(c.b), c.same) << c.a << " / " << c.b;

    // The very same name is no clash, and neither is one that is just the beginning of another.
    EXPECT_EQ(names::caseOnlyRefusal("Zoé", {"Ana", "Zoé"}, names::NameKind::Pupil), std::nullopt);
    EXPECT_EQ(names::caseOnlyRefusal("Zo", {"Ana", "Zoé"}, names::NameKind::Pupil), std::nullopt);
    const auto refused = names::caseOnlyRefusal("ZOÉ", {"Ana", "Zoé"}, names::NameKind::Pupil);
    ASSERT_TRUE(refused);
    // The refusal proposes the name already in the list with " B." added, inside guillemets with
    // narrow no-break spaces.
    EXPECT_NE(refused->find("«\u202FZoé B.\u202F»"), std::string::npos) << *refused;
    EXPECT_TRUE(names::caseOnlyRefusal("cm1", {"CM1"}, names::NameKind::Class).has_value());
}

TEST(SharedResultsFiles, PupilsOfOtherClassesWithTheSameFile) {
    TempFolder dir;
    // The register holds a name that is refused ("../x") and CM1 twice, and the CM1 list ends with
    // an empty line. None of these may add a pupil to the list below.
    putBytes(dir / "CLASSES.txt", "CM1\r\nCE1\r\n../x\r\nCE2\r\nCM1\r\n");
    putBytes(dir / "ELEVESCM1.txt", "Lucas\r\nAlice\r\n\r\n");
    putBytes(dir / "ELEVESCE1.txt", "LUCAS\r\nZo\xE9\r\n");
    putBytes(dir / "ELEVESCE2.txt", "Alice\r\nLucas\r\n");

    // Classes come in register order and pupils in the order of their class list. CM1 is gone
    // through once, which leaves six pupils from five register lines.
    const auto all = allPupils(dir.path());
    EXPECT_EQ(all, (std::vector<ClassPupil>{{"CM1", "Lucas"},
                                            {"CM1", "Alice"},
                                            {"CE1", "LUCAS"},
                                            {"CE1", "Zoé"},
                                            {"CE2", "Alice"},
                                            {"CE2", "Lucas"}}));
    // On a folder that ignores case, "LUCAS" is Lucas's file too.
    EXPECT_EQ(sharingResultsFile(all, "CM1", "Lucas", true),
              (std::vector<ClassPupil>{{"CE1", "LUCAS"}, {"CE2", "Lucas"}}));
    // With case told apart, "LUCAS" has a file of its own and the Lucas of CE2 remains. The pupil
    // asked about is not listed.
    EXPECT_EQ(sharingResultsFile(all, "CM1", "Lucas", false), (std::vector<ClassPupil>{{"CE2", "Lucas"}}));
    EXPECT_TRUE(sharingResultsFile(all, "CE1", "Zoé", true).empty());
    // Asks for a whole class at once: LUCAS of CE1 meets the Lucas of CM1 and of CE2, while Zoé
    // meets nobody. Pupils of CE1 itself are left out.
    EXPECT_EQ(sharingWithClass(all, "CE1", true),
              (std::vector<ClassPupil>{{"CM1", "Lucas"}, {"CE2", "Lucas"}}));
    EXPECT_TRUE(sharingWithClass(all, "CE1", false).empty());
    // A local folder of this computer tells case apart.
    EXPECT_FALSE(textfile::ignoresCase(dir.path()));
    // The four are the class register and the three pupil lists put there above.
    EXPECT_EQ(storedUnder(dir.path()).size(), 4u);  // the probe is gone
    EXPECT_EQ(
        sharedFilesWarning({{"CE1", "LUCAS"}}, true),
        "Attention\u202F: un élève d'une autre classe porte le même nom, et les résultats sont enregistrés "
        "sous le nom de l'élève seul\u202F: «\u202FLUCAS\u202F» (CE1). Leurs résultats sont dans les mêmes "
        "fichiers et "
        "seront effacés aussi.");
}

}  // namespace
}  // namespace motavia::registers
