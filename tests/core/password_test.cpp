/*
 * Drives the password store through real files in temporary folders: storePassword writes a line,
 * readPasswordSetting turns the folder's file into a setting with a state, and checkPassword
 * judges a typed text against that setting. The state decides what is accepted: the default
 * password for a missing or damaged file, the hashed one for a stored line. A right check can also
 * write, replacing a line made with lower limits, so many tests compare the file's bytes before
 * and after. Helpers make lines with the library itself, swap one field of a line, or block file
 * growth to force write errors.
 */
#include "pupils/password.h"

#include <gtest/gtest.h>

#include <sodium.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace motavia::pupils {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using State = PasswordSetting::State;

// Built from the program's own constant, so the tests look at the file the program uses even if
// its name changes.
std::filesystem::path passwordFileIn(const TempFolder& dir) { return dir / std::string(kPasswordFile); }

// The names of everything in a folder: a failed write must not leave its
// temporary file behind.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    // The iterator gives entries in no particular order and does not enter subfolders. Comparing
    // the result with a list therefore works for a single expected name; with several, it would
    // need sorting first.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The limits field ("m=…,t=…,p=…") of the lines the program writes.
const std::string kCurrentLimits = "m=" + std::to_string(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) +
                                   ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1";

// An Argon2id line for `password` made by the library with the given limits.
std::string argon2idLine(std::string_view password, unsigned long long passes, std::size_t memoryKiB) {
    // The library must be initialised before hashing. sodium_init gives 0 the first time and 1
    // when that was already done, so repeated calls from several tests pass; a negative value is
    // the failure.
    EXPECT_GE(sodium_init(), 0);
    // STRBYTES covers the longest line with its closing zero byte. The return converts from a char
    // pointer and so stops at that zero, leaving the unused rest of the array out of the string.
    std::array<char, crypto_pwhash_STRBYTES> line{};
    // The library takes memory in bytes while the line states it in KiB: 8 becomes 8192 here and
    // reads "m=8" in the result. The salt is drawn by the library, so two calls with the same
    // arguments give different lines.
    EXPECT_EQ(crypto_pwhash_str_alg(line.data(), password.data(), password.size(), passes, memoryKiB * 1024,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    return line.data();
}

// A line's '$'-separated fields: "", algorithm, version, limits, salt, hash.
std::vector<std::string> fieldsOf(const std::string& line) {
    // A line starts with '$', so field 0 is the empty text before it and the algorithm is field 1.
    // Given a whole file, the line end stays attached to the last field, the hash; the earlier
    // ones are unaffected.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end = line.find('$'); end != std::string::npos; end = line.find('$', start)) {
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // The loop stops at the last '$', so what follows it is added here. A line ending in '$' gives
    // an empty last field, and a line without any '$' gives one field.
    fields.push_back(line.substr(start));
    return fields;
}

// Replaces one field and leaves the others byte for byte, so that a damaged line differs from a
// right one in a single place. With limits "m=8,t=3,p=1" at index 3, the salt and hash stay those
// made for "m=8,t=1,p=1".
std::string withField(const std::string& line, std::size_t index, const std::string& value) {
    std::vector<std::string> fields = fieldsOf(line);
    // An index past the last field throws here instead of quietly returning the line undamaged.
    fields.at(index) = value;
    // The first field goes in without a '$' before it. As it is empty, the joined line starts with
    // the '$' added for field 1, just as the original did.
    std::string joined = fields.front();
    for (std::size_t i = 1; i < fields.size(); ++i) joined += '$' + fields[i];
    return joined;
}

// Positions in the result of fieldsOf, counted from the empty field 0.
constexpr std::size_t kAlgorithm = 1, kVersion = 2, kLimits = 3, kSalt = 4, kHash = 5;

// While it lives, no file of this process may grow beyond zero bytes, so
// every write fails, even for root, whom file permissions do not stop.
// SIGXFSZ is ignored meanwhile, so that the failure is an error code rather
// than the end of the process.
class NoFileGrowth {
public:
    // The signal is ignored before the limit drops. In the other order, a write falling between
    // the two steps would end the process.
    NoFileGrowth() : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_limit) == 0;
        rlimit none = m_limit;
        // Lowers the soft limit and keeps the hard one. A process without privileges may raise its
        // soft limit again up to the hard one, which the destructor depends on.
        none.rlim_cur = 0;
        // Short-circuits when the old limit could not be read, since there would then be nothing
        // to put back.
        m_active = m_active && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    // Undoes the constructor in reverse: the limit is lifted first, so SIGXFSZ is still ignored
    // while writes can fail.
    ~NoFileGrowth() {
        if (m_active) ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    // The limit and the handler belong to the whole process. A copy would restore them when it
    // died, while the original was still meant to block writes.
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

    // False when the limit could not be lowered, in which case writes may succeed. Tests must look
    // at it, or they would judge a write that was never blocked.
    bool active() const { return m_active; }

private:
    using Handler = void (*)(int);
    Handler m_handler;
    rlimit m_limit{};
    bool m_active = false;
};

// ---------------------------------------------------------------------------
// The default password

TEST(PasswordSetting, MissingFileMeansTheDefault) {
    // The folder is empty, so the state comes from the absence of the file alone.
    TempFolder dir;
    const PasswordSetting setting = readPasswordSetting(dir.path());
    EXPECT_EQ(setting.state, State::Default);
    EXPECT_TRUE(checkPassword("MX47HTNC", setting));
    EXPECT_FALSE(std::filesystem::exists(passwordFileIn(dir))) << "checking never creates the file";
}

TEST(CheckPassword, TheDefaultAppliesWithoutAStoredPassword) {
    // Both settings carry no line. The first keeps the state it is constructed with and the second
    // is set to Damaged by hand, so no file is involved in these checks.
    PasswordSetting defaulted;
    PasswordSetting damaged;
    damaged.state = State::Damaged;
    // Case and surrounding blanks count: the typed text is neither folded nor trimmed before it is
    // compared. The rows point at the two settings above, which must outlive the table.
    const struct {
        const PasswordSetting* setting;
        std::string_view typed;
        bool accepted;
    } cases[] = {
        {&defaulted, "MX47HTNC", true},   {&defaulted, "mx47htnc", false},
        {&defaulted, "MX47HTNC ", false}, {&defaulted, " MX47HTNC", false},
        {&defaulted, "MX47HTN", false},   {&defaulted, "", false},
        {&damaged, "MX47HTNC", true},     {&damaged, "mx47htnc", false},
        {&damaged, "MX47HTNC ", false},   {&damaged, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkPassword(c.typed, *c.setting), c.accepted)
            << '"' << c.typed << "\" in state " << static_cast<int>(c.setting->state);
    }
}

// ---------------------------------------------------------------------------
// A password stored by the program

class StorePassword : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so each test of this fixture
    // can take a stored password for granted.
    void SetUp() override { ASSERT_EQ(storePassword(kFirst, dir.path()), textfile::Status::Ok); }

    std::filesystem::path file() const { return passwordFileIn(dir); }
    // Reads the file again on each call. A setting kept from an earlier call does not follow later
    // changes.
    PasswordSetting setting() const { return readPasswordSetting(dir.path()); }

    static constexpr std::string_view kFirst = "Tableau noir 2";
    TempFolder dir;
};

TEST_F(StorePassword, AcceptsOnlyTheExactPassword) {
    const PasswordSetting stored = setting();
    // Fatal because with another state the checks below would be made against the default password
    // instead of the stored one.
    ASSERT_EQ(stored.state, State::Stored);
    const std::string before = bytesOf(file());

    const struct {
        std::string_view typed;
        bool accepted;
    } cases[] = {
        {"Tableau noir 2", true},
        {"tableau noir 2", false},
        {"Tableau noir 2 ", false},
        {" Tableau noir 2", false},
        {"", false},
        {"MX47HTNC", false},
    };
    // The same setting serves all rows, so a wrong attempt must not affect the next one. The last
    // row shows that the default password stops working once another is stored.
    for (const auto& c : cases)
        EXPECT_EQ(checkPassword(c.typed, stored), c.accepted) << '"' << c.typed << '"';
    // Made with the current limits, the hash is not stored again.
    EXPECT_EQ(bytesOf(file()), before);
}

TEST_F(StorePassword, WritesOneArgon2idLineThatHidesThePassword) {
    const std::string bytes = bytesOf(file());
    // Protects the subtraction below: on an empty file, size minus 2 would wrap to a huge number
    // and substr would throw.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // find gives the first match, so finding it at the very last byte proves there is no earlier
    // one. The check for '\r' works the same way.
    EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << "exactly one line";
    EXPECT_EQ(bytes.find('\r'), bytes.size() - 2);
    EXPECT_TRUE(bytes.starts_with("$argon2id$v=19$" + kCurrentLimits + "$")) << bytes;
    EXPECT_EQ(bytes.find("Tableau"), std::string::npos);
    EXPECT_EQ(bytes.find("noir"), std::string::npos);
}

TEST_F(StorePassword, ASecondChangeReplacesTheFirst) {
    const std::string first = bytesOf(file());
    // Storing does not ask for the old password; it replaces the file's content.
    ASSERT_EQ(storePassword("Craie blanche", dir.path()), textfile::Status::Ok);
    EXPECT_NE(bytesOf(file()), first);
    const PasswordSetting changed = setting();
    EXPECT_TRUE(checkPassword("Craie blanche", changed));
    EXPECT_FALSE(checkPassword(kFirst, changed));
    EXPECT_FALSE(checkPassword("MX47HTNC", changed));
}

TEST_F(StorePassword, SaltsEveryHashAfresh) {
    // The same password is stored twice, so the salts alone must make the files differ. Equal
    // salts would show equal passwords as equal lines.
    const std::string first = bytesOf(file());
    ASSERT_EQ(storePassword(kFirst, dir.path()), textfile::Status::Ok);
    const std::string second = bytesOf(file());
    EXPECT_NE(fieldsOf(first).at(kSalt), fieldsOf(second).at(kSalt));
}

TEST_F(StorePassword, LeavesTheOldFileWhenItCannotWrite) {
    const std::string before = bytesOf(file());
    // Both results are declared outside the block so that they outlive the guard. They are checked
    // once the limit is back, when file writes, including a test log sent to a file, work again.
    textfile::Status status = textfile::Status::Ok;
    bool blocked = false;
    {
        const NoFileGrowth noGrowth;
        blocked = noGrowth.active();
        status = storePassword("Craie blanche", dir.path());
    }
    // Comes first: without the lowered limit the store would succeed, and the checks below would
    // blame the wrong thing.
    ASSERT_TRUE(blocked) << "could not lower the file size limit";
    EXPECT_EQ(status, textfile::Status::WriteError);
    EXPECT_EQ(bytesOf(file()), before);
    // Exactly one name: the old file is still there and no temporary one lies beside it.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{std::string(kPasswordFile)});
    const PasswordSetting kept = setting();
    EXPECT_TRUE(checkPassword(kFirst, kept));
    EXPECT_FALSE(checkPassword("Craie blanche", kept));
}

// ---------------------------------------------------------------------------
// Files the program did not write

// A right line for "craie" made with the lowest limits, for tests to damage.
const std::string& craieLine() {
    // Hashed once and kept for the whole run. Tests compare the file with a second call to
    // craieLine(), which holds because the salt is the same each time; calling argon2idLine again
    // would give other bytes. One pass over 8 KiB also keeps it quick.
    static const std::string line = argon2idLine("craie", 1, 8);
    return line;
}

TEST(PasswordSetting, DamagedFilesFallBackToTheDefault) {
    // Both "two lines" and the blank-line rows contain this right line, so they show that a valid
    // line does not rescue a file with anything more than one line in it.
    const std::string line = craieLine();
    const struct {
        // The binary row gives its length explicitly because its first byte is zero, which would
        // otherwise end the string at once.
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"only a line end", "\r\n"},
        {"binary", std::string("\x00\xff\x81\x9d", 4)},
        {"two lines", line + "\r\n" + line + "\r\n"},
        {"a blank line after", line + "\r\n\r\n"},
        {"a blank line before", "\r\n" + line + "\r\n"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(passwordFileIn(dir), c.bytes);
        const PasswordSetting setting = readPasswordSetting(dir.path());
        EXPECT_EQ(setting.state, State::Damaged) << c.what;
        EXPECT_FALSE(checkPassword("craie", setting)) << c.what;
        // Damage does not lock anyone out: the default password opens, while the password the line
        // was made from does not.
        EXPECT_TRUE(checkPassword("MX47HTNC", setting)) << c.what;
        EXPECT_EQ(bytesOf(passwordFileIn(dir)), c.bytes) << c.what << ": left as it is";
    }
}

// Each of these lines would be checked against "craie" if it were trusted.
// Those asking for absurd limits must be refused before any hashing: handed
// to the library, they would take hours or gigabytes.
TEST(PasswordSetting, LinesOutsideTheLimitsOrMalformedAreDamaged) {
    // Reads "m=8,t=1,p=1", the base that the rows alter one field at a time.
    const std::string good = craieLine();
    // A 16-byte salt is 22 base64 characters without padding and a 32-byte hash is 43. Cutting the
    // salt to 11 characters leaves 8 bytes, and cutting the hash to 22 leaves 16: both decode, but
    // have the wrong size.
    const std::string salt = fieldsOf(good).at(kSalt);
    const std::string hash = fieldsOf(good).at(kHash);
    // The limits rows sit just past the edges: 65537 KiB against 65536, three passes against two,
    // 7 KiB against 8. The row with four lanes asks for 32 KiB, since Argon2 needs 8 per lane, so
    // it is the lanes that are refused and not the memory. The twenty-digit memory does not fit
    // even in 64 bits, so a parser that wraps around could take it for a small number.
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"older program's line",
         "pbkdf2-sha256$100000$00112233445566778899aabbccddeeff$" + std::string(64, 'b')},
        {"empty line", ""},
        {"garbage", "le mot de passe est craie"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"without its hash", good.substr(0, good.rfind('$'))},
        {"a blank after", good + " "},
        {"a blank before", " " + good},
        {"a field more", good + "$"},
        // Limits
        {"memory above the limit", withField(good, kLimits, "m=65537,t=1,p=1")},
        {"huge memory", withField(good, kLimits, "m=4294967295,t=1,p=1")},
        {"memory past 32 bits", withField(good, kLimits, "m=99999999999999999999,t=1,p=1")},
        {"passes above the limit", withField(good, kLimits, "m=8,t=3,p=1")},
        {"huge passes", withField(good, kLimits, "m=8,t=4294967295,p=1")},
        {"four lanes", withField(good, kLimits, "m=32,t=1,p=4")},
        {"no lane", withField(good, kLimits, "m=8,t=1,p=0")},
        {"memory below the minimum", withField(good, kLimits, "m=7,t=1,p=1")},
        {"no pass", withField(good, kLimits, "m=8,t=0,p=1")},
        {"leading zero", withField(good, kLimits, "m=08,t=1,p=1")},
        {"sign", withField(good, kLimits, "m=+8,t=1,p=1")},
        {"limits in another order", withField(good, kLimits, "t=1,m=8,p=1")},
        {"a limit missing", withField(good, kLimits, "m=8,t=1")},
        // Algorithm and version
        {"argon2i", withField(good, kAlgorithm, "argon2i")},
        {"argon2d", withField(good, kAlgorithm, "argon2d")},
        {"upper-case name", withField(good, kAlgorithm, "ARGON2ID")},
        {"older version", withField(good, kVersion, "v=16")},
        {"no version", good.substr(0, good.find("$v=")) + good.substr(good.find("$m="))},
        // Salt and hash
        {"salt not base64", withField(good, kSalt, "*" + salt.substr(1))},
        {"salt of 8 bytes", withField(good, kSalt, salt.substr(0, 11))},
        {"padded salt", withField(good, kSalt, salt + "==")},
        {"hash of 16 bytes", withField(good, kHash, hash.substr(0, 22))},
        {"hash with a character more", withField(good, kHash, hash + "A")},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        // The line end is added here, so the row "empty line" becomes a file holding just "\r\n",
        // which differs from an empty file.
        putBytes(passwordFileIn(dir), c.line + "\r\n");
        const PasswordSetting setting = readPasswordSetting(dir.path());
        EXPECT_EQ(setting.state, State::Damaged) << c.what << ": " << c.line;
        EXPECT_FALSE(checkPassword("craie", setting)) << c.what;
        EXPECT_TRUE(checkPassword("MX47HTNC", setting)) << c.what;

        // The same line handed over as if it had been read as stored.
        const PasswordSetting forced{State::Stored, c.line, dir.path()};
        // The state says Stored, so the reader's checks are bypassed: checkPassword has to examine
        // the line itself before hashing.
        EXPECT_FALSE(checkPassword("craie", forced)) << c.what;
        EXPECT_EQ(bytesOf(passwordFileIn(dir)), c.line + "\r\n") << c.what << ": left as it is";
    }
}

// A line made with lower limits (by an older version, or by hand) is still a
// password; once the right one is typed, it is stored with the current limits.
TEST(PasswordSetting, LowerLimitsAreAcceptedAndRaisedAfterARightCheck) {
    // The current limits are two passes and 65536 KiB. The rows fall short in both, in memory
    // alone and in passes alone, so either one is enough to have the line made again.
    const struct {
        unsigned long long passes;
        std::size_t memoryKiB;
    } cases[] = {{1, 8}, {2, 8}, {1, 65536}};
    for (const auto& c : cases) {
        const std::string limits = "t=" + std::to_string(c.passes) + ", m=" + std::to_string(c.memoryKiB);
        TempFolder dir;
        const std::string old = argon2idLine("craie", c.passes, c.memoryKiB) + "\r\n";
        putBytes(passwordFileIn(dir), old);
        const PasswordSetting setting = readPasswordSetting(dir.path());
        ASSERT_EQ(setting.state, State::Stored) << limits;

        // Must come before the right password, whose check rewrites the file and would leave
        // nothing old to compare with.
        EXPECT_FALSE(checkPassword("Craie", setting)) << limits;
        EXPECT_EQ(bytesOf(passwordFileIn(dir)), old) << limits << ": a wrong password changes nothing";

        EXPECT_TRUE(checkPassword("craie", setting)) << limits;
        const std::string raised = bytesOf(passwordFileIn(dir));
        EXPECT_TRUE(raised.starts_with("$argon2id$v=19$" + kCurrentLimits + "$")) << limits << ": " << raised;
        EXPECT_TRUE(raised.ends_with("\r\n"));
        // Reads the file anew because the setting above still holds the old line; this proves that
        // the new one was made from the same password.
        EXPECT_TRUE(checkPassword("craie", readPasswordSetting(dir.path()))) << limits;
    }
}

// The order matters: read the old line, store another password, then check against what was read.
// The old line has low limits, so a right check would normally write a new line for "craie", here
// over the newer password.
TEST(CheckPassword, DoesNotBringBackAPasswordChangedSinceItWasRead) {
    TempFolder dir;
    putBytes(passwordFileIn(dir), craieLine() + "\r\n");
    const PasswordSetting read = readPasswordSetting(dir.path());
    ASSERT_EQ(storePassword("Craie blanche", dir.path()), textfile::Status::Ok);
    const std::string changed = bytesOf(passwordFileIn(dir));

    // Accepted because the check goes by the line in the setting, not by what the file holds now.
    EXPECT_TRUE(checkPassword("craie", read));
    EXPECT_EQ(bytesOf(passwordFileIn(dir)), changed);
    EXPECT_TRUE(checkPassword("Craie blanche", readPasswordSetting(dir.path())));
}

// Raising the limits is an extra that follows the check. When that write fails, the answer must
// still be yes and the old line must survive for the next time.
TEST(CheckPassword, ARightPasswordStaysRightWhenTheFileCannotBeRewritten) {
    TempFolder dir;
    putBytes(passwordFileIn(dir), craieLine() + "\r\n");
    const PasswordSetting setting = readPasswordSetting(dir.path());
    bool accepted = false;
    bool blocked = false;
    {
        // Starts after the file is written and read: putBytes would fail too under this limit.
        const NoFileGrowth noGrowth;
        blocked = noGrowth.active();
        accepted = checkPassword("craie", setting);
    }
    ASSERT_TRUE(blocked) << "could not lower the file size limit";
    EXPECT_TRUE(accepted);
    EXPECT_EQ(bytesOf(passwordFileIn(dir)), craieLine() + "\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{std::string(kPasswordFile)});
}

// ---------------------------------------------------------------------------
// Reading the file

TEST(PasswordSetting, AcceptsALastLineWithoutItsEnd) {
    // A missing line end is tolerated, unlike an extra blank line, which makes the file damaged.
    TempFolder dir;
    putBytes(passwordFileIn(dir), craieLine());
    const PasswordSetting setting = readPasswordSetting(dir.path());
    EXPECT_EQ(setting.state, State::Stored);
    EXPECT_EQ(setting.line, craieLine());
}

TEST(PasswordSetting, UnreadableFileIsDamaged) {
    // Something is there but cannot be read, which must not pass for a missing file: that would
    // give Default instead of Damaged.
    TempFolder dir;
    // A folder in place of the file cannot be read as one, even by root.
    std::filesystem::create_directory(passwordFileIn(dir));
    EXPECT_EQ(readPasswordSetting(dir.path()).state, State::Damaged);
}

TEST(PasswordSetting, StoringIntoAMissingFolderFails) {
    // The store neither creates the folder nor reports success, and reading from a folder that
    // does not exist counts as a missing file, not as a damaged one.
    TempFolder dir;
    const auto missing = dir / "absent";
    EXPECT_EQ(storePassword("craie", missing), textfile::Status::WriteError);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(readPasswordSetting(missing).state, State::Default);
}

TEST(PasswordSetting, EmptyFolderMeansTheCurrentDirectory) {
    // The current directory belongs to the whole process. The three calls run inside the temporary
    // folder with their results kept, then the old directory is put back before anything is
    // judged, so later tests start where they expect.
    TempFolder dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const textfile::Status stored = storePassword("craie");
    const PasswordSetting setting = readPasswordSetting();
    const bool accepted = checkPassword("craie", setting);
    std::filesystem::current_path(previous);

    EXPECT_EQ(stored, textfile::Status::Ok);
    EXPECT_TRUE(std::filesystem::exists(passwordFileIn(dir)));
    EXPECT_EQ(setting.state, State::Stored);
    EXPECT_TRUE(accepted);
}

}  // namespace
}  // namespace motavia::pupils
