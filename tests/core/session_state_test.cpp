/*
 * Drives a SessionState through start-up, the choice of class and pupil, the password, the
 * threshold and the deletions, then checks the returned status, the current names, the menu state
 * and the bytes left on disk. All but the notice test give the session a temporary folder and call
 * startUp before anything else, because start-up rewrites SEUIL.txt and restores the names held in
 * DEFAUT.txt. Later calls build on that state: a class comes before a pupil, and the password
 * after both. Names are UTF-8 in memory, while the text files hold Windows-1252 with CR LF line
 * ends.
 */
#include "session/session_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/threshold.h"
#include "temp_folder.h"

namespace motavia::session {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::putBytes;
using motavia::testing::TempFolder;

TEST(SessionState, StartUpWithoutDefaultPupil) {
    TempFolder dir;
    // The file starts at 75, so the 90 read back below can only come from a write made by startUp.
    putBytes(dir / "SEUIL.txt", "75\r\n");
    SessionState s(dir.path());
    EXPECT_EQ(s.startUp().threshold, textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "90\r\n");  // back to 90 at every start
    EXPECT_TRUE(s.currentClass().empty());
    EXPECT_TRUE(s.currentPupil().empty());
    EXPECT_FALSE(s.menus().look().levelButtonsEnabled);
    EXPECT_FALSE(s.menus().enabled(Entry::LectResultEleve));
}

// A rewrite killed halfway leaves its temporary file; the next start removes
// it once no live rewrite can own it, and touches nothing else.
TEST(SessionState, StartUpRemovesLeftOverTemporaries) {
    TempFolder dir;
    // The three files get the same age, so age alone cannot explain which one goes: notes.tmp is
    // just as old and also ends in .tmp, yet it stays.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* name : {"CLASSES.txt.motavia-4242-7.tmp", "notes.tmp", "CLASSES.txt"}) {
        putBytes(dir / name, "x\r\n");
        // The time is set after putBytes, since writing the file would make it recent again.
        std::filesystem::last_write_time(dir / name, old);
    }
    SessionState s(dir.path());
    s.startUp();
    EXPECT_FALSE(std::filesystem::exists(dir / "CLASSES.txt.motavia-4242-7.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "CLASSES.txt"));
}

TEST(SessionState, StartUpRestoresTheDefaultPupil) {
    TempFolder dir;
    // The first line is the class, the second the pupil. \xE9 is the single Windows-1252 byte for
    // é, so the comparison with the UTF-8 "Zoé Martin" also checks the decoding.
    putBytes(dir / "DEFAUT.txt", "CM1 B\r\nZo\xE9 Martin\r\n");
    SessionState s(dir.path());
    s.startUp();
    EXPECT_EQ(s.currentClass(), "CM1 B");
    EXPECT_EQ(s.currentPupil(), "Zoé Martin");
    EXPECT_TRUE(s.menus().look().levelButtonsEnabled);
    // The folder holds no results file for this pupil, yet the entry is open: a restored pupil is
    // not held to the test that pupilChosen applies to a chosen one.
    EXPECT_TRUE(s.menus().enabled(Entry::LectResultEleve));
}

// A default-pupil file edited by hand may name a class or pupil that cannot
// name files: nothing is restored, and the start-up says why once.
TEST(SessionState, StartUpRefusesUnsafeDefaultNames) {
    // The first two rows fail on the class, the last two on the pupil under the valid class CM1. A
    // good class must not be restored alone when its pupil is refused. The quoted name sits
    // between guillemets with narrow no-break spaces inside.
    const struct {
        const char* bytes;
        const char* named;
    } cases[] = {
        {"a/b\r\nZo\xE9\r\n", "«\u202Fa/b\u202F»"},
        {"..\r\nZo\xE9\r\n", "«\u202F..\u202F»"},
        {"CM1\r\nCLASSES\r\n", "«\u202FCLASSES\u202F»"},
        {"CM1\r\nPaul NIVEAU 3\r\n", "«\u202FPaul NIVEAU 3\u202F»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempFolder dir;
        putBytes(dir / "DEFAUT.txt", c.bytes);
        SessionState s(dir.path());
        const auto started = s.startUp();
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(started.refusedDefaultPupil.has_value());
        EXPECT_NE(started.refusedDefaultPupil->find(c.named), std::string::npos)
            << *started.refusedDefaultPupil;
        EXPECT_TRUE(s.currentClass().empty());
        EXPECT_TRUE(s.currentPupil().empty());
        EXPECT_FALSE(s.menus().look().levelButtonsEnabled);        // the look of no pupil
        EXPECT_TRUE(std::filesystem::exists(dir / "DEFAUT.txt"));  // the file is left as it is
    }
    {
        // A megabyte-long damaged line is quoted short: the box stays readable and quick.
        TempFolder dir;
        // The slash gets the name refused. The quote keeps 60 characters, "CM1/" and 56 x, then an
        // ellipsis.
        putBytes(dir / "DEFAUT.txt", "CM1/" + std::string(1'000'000, 'x') + "\r\nZo\xE9\r\n");
        SessionState s(dir.path());
        const auto started = s.startUp();
        ASSERT_TRUE(started.refusedDefaultPupil.has_value());
        EXPECT_NE(started.refusedDefaultPupil->find("«\u202FCM1/" + std::string(56, 'x') + "…\u202F»"),
                  std::string::npos);
        // This bound is in bytes and covers the whole message, not only the quoted name.
        EXPECT_LT(started.refusedDefaultPupil->size(), 1000u);
    }
    TempFolder dir;
    putBytes(dir / "DEFAUT.txt", "CM1\r\n\r\n");  // an empty pupil is no file name yet
    SessionState s(dir.path());
    EXPECT_FALSE(s.startUp().refusedDefaultPupil.has_value());
    // Unlike a refused pupil, an empty one does not stop the class from being restored.
    EXPECT_EQ(s.currentClass(), "CM1");
}

TEST(SessionState, StartUpInAFolderThatCannotBeWritten) {
    TempFolder dir;
    SessionState s(dir / "gone");  // a working folder that was removed fails even for root
    EXPECT_EQ(s.startUp().threshold, textfile::Status::WriteError);
    // The failed write does not stop the session: 90 is in force in memory.
    EXPECT_EQ(s.menus().threshold(), 90);
}

TEST(SessionState, ChoosingAClassForgetsClassAndPupil) {
    TempFolder dir;
    putBytes(dir / "DEFAUT.txt", "CM1\r\nAna\r\n");
    SessionState s(dir.path());
    s.startUp();
    // Both names go as soon as the choice starts, before any classChosen, so a choice given up
    // halfway leaves no class.
    s.classChoiceStarted();
    EXPECT_TRUE(s.currentClass().empty());
    EXPECT_TRUE(s.currentPupil().empty());
    EXPECT_FALSE(s.menus().enabled(Entry::LectResultEleve));
}

TEST(SessionState, ChoosingAPupilNeedsAClass) {
    TempFolder dir;
    SessionState s(dir.path());
    s.startUp();
    // Called out of order on purpose: without a class the name is dropped, and pupilChoiceStarted
    // then answers false.
    s.pupilChosen("Ana");
    EXPECT_FALSE(s.pupilChoiceStarted());
    EXPECT_TRUE(s.currentPupil().empty());
    EXPECT_FALSE(s.menus().look().levelButtonsEnabled);  // nothing else changed

    s.classChosen("CM1");
    EXPECT_TRUE(s.pupilChoiceStarted());
    // The level buttons are already on although no pupil has been chosen yet.
    EXPECT_TRUE(s.menus().look().levelButtonsEnabled);
}

// The pupil's results can be read only when the pupil has a results file in
// the working folder (not in the current directory).
TEST(SessionState, ChosenPupilHasResultsOnlyWithAResultsFile) {
    TempFolder dir;
    putBytes(dir / "L\xC3\xA9o.txt", "   3        \r\n");  // the file name is UTF-8 on disk
    SessionState s(dir.path());
    s.startUp();
    s.classChosen("CM1");
    ASSERT_TRUE(s.pupilChoiceStarted());
    s.pupilChosen("Léo");
    EXPECT_EQ(s.currentPupil(), "Léo");
    EXPECT_TRUE(s.menus().enabled(Entry::LectResultEleve));
    // Ana has no file here, so choosing her must close the entry that Léo's file opened.
    s.pupilChosen("Ana");
    EXPECT_FALSE(s.menus().enabled(Entry::LectResultEleve));
}

TEST(SessionState, DefaultPupilIsStoredAndRemoved) {
    TempFolder dir;
    SessionState s(dir.path());
    s.startUp();
    s.classChosen("CM1 B");
    s.pupilChosen("Zoé");
    EXPECT_EQ(s.storeDefaultPupil(), textfile::Status::Ok);
    // The UTF-8 name is stored back as one Windows-1252 byte, in the layout startUp reads.
    EXPECT_EQ(bytesOf(dir / "DEFAUT.txt"), "CM1 B\r\nZo\xE9\r\n");
    EXPECT_EQ(s.removeDefaultPupil(), textfile::Status::Ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "DEFAUT.txt"));
    EXPECT_EQ(s.currentPupil(), "Zoé");  // only the file goes
    EXPECT_FALSE(s.menus().enabled(Entry::LectResultEleve));
}

TEST(SessionState, ThresholdIsWrittenAndKeptWhenTheFileCannotBe) {
    TempFolder dir;
    SessionState s(dir.path());
    s.startUp();
    EXPECT_EQ(s.chooseThreshold(75), textfile::Status::Ok);
    // Read from disk, not from the menus, to show that the choice reached the file.
    EXPECT_EQ(threshold::readThreshold(dir.path()), 75);

    SessionState gone(dir / "gone");
    gone.startUp();
    EXPECT_EQ(gone.chooseThreshold(80), textfile::Status::WriteError);
    // 80 differs from the 90 set at start-up, so it proves that the choice took effect although
    // the write failed.
    EXPECT_EQ(gone.menus().threshold(), 80);  // in force for this run all the same
    EXPECT_TRUE(gone.menus().checked(Entry::Seuil80));
}

TEST(SessionState, RightPasswordOpensWhatFitsTheChoice) {
    const struct {
        const char* cls;
        const char* pupil;
        bool pupilEntries;
        bool classEntries;
    } cases[] = {
        {"", "", false, false},
        {"CM1", "", false, true},
        {"CM1", "Ana", true, true},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        SessionState s(dir.path());
        s.startUp();
        // Empty strings stand for no choice in the first rows.
        s.classChosen(c.cls);
        s.pupilChosen(c.pupil);
        // Comes after both choices, since what it opens depends on them: Changer in every row, the
        // class entries with a class, the pupil entries only with a pupil as well.
        s.rightPassword();
        SCOPED_TRACE(std::string(c.cls) + "/" + c.pupil);
        EXPECT_TRUE(s.menus().enabled(Entry::Changer));
        EXPECT_EQ(s.menus().enabled(Entry::SupResultElevChoisi), c.pupilEntries);
        EXPECT_EQ(s.menus().enabled(Entry::LectResultEleves), c.classEntries);
    }
}

TEST(SessionState, ANoticeIsGivenOncePerRun) {
    // No folder or startUp is needed. What was already given is remembered by the session object,
    // so a second object gives the notice again.
    SessionState s;
    EXPECT_TRUE(s.takeNotice(Notice::DamagedPasswordFile));
    EXPECT_FALSE(s.takeNotice(Notice::DamagedPasswordFile));
    SessionState next;  // a new run
    EXPECT_TRUE(next.takeNotice(Notice::DamagedPasswordFile));
}

// Both deletions close teacher mode before their question; what they forget
// afterwards depends on what left the registers.
TEST(SessionState, DeletingResultsForgetsWhatWasDeleted) {
    // classLeft is the answer passed to pupilResultsDeleted: true when the class went with its
    // last pupil. The last three fields are the state expected at the end.
    const struct {
        const char* what;
        bool classDeletion;
        bool classLeft;
        bool classKept;
        bool suiteEnabled;
        bool instructionVisible;
    } cases[] = {
        {"pupil of a class that keeps other pupils", false, false, true, true, true},
        {"last pupil of its class", false, true, false, true, true},
        {"whole class", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        putBytes(dir / "DEFAUT.txt", "CM1\r\nAna\r\n");
        SessionState s(dir.path());
        s.startUp();
        s.rightPassword();
        // Read after the password and before the deletion starts, so the checks below show that
        // closing teacher mode leaves these two entries as they were.
        const bool sounds = s.menus().enabled(Entry::Sons);
        const bool changer = s.menus().enabled(Entry::Changer);
        if (c.classDeletion)
            s.classResultsDeleting();
        else
            s.pupilResultsDeleting();
        for (Entry e :
             {Entry::ImpResultEleveChoisi, Entry::ImpResComp, Entry::LectResultEleves,
              Entry::ImpResultatsEleves, Entry::SupResultElevChoisi, Entry::SuppResultatsEleves,
              Entry::LectResultEleve, Entry::EleveDefaut, Entry::EnleverEleveDefaut, Entry::BoutonPoints,
              Entry::BoutonPointsMots, Entry::SeuilEnreg, Entry::ListesEtendues})
            EXPECT_FALSE(s.menus().enabled(e)) << entryName(e);
        EXPECT_EQ(s.menus().enabled(Entry::Changer), changer);
        EXPECT_EQ(s.menus().enabled(Entry::Sons), sounds);
        EXPECT_EQ(s.currentPupil(), "Ana");  // nothing is forgotten before the answer

        if (c.classDeletion) {
            // A class deletion forgets in two steps: the pupil on confirmation, the class only
            // once the results are deleted. A pupil deletion has no confirmation call and forgets
            // everything in pupilResultsDeleted.
            s.classResultsDeletionConfirmed();
            EXPECT_TRUE(s.currentPupil().empty());
            EXPECT_EQ(s.currentClass(), "CM1");
            s.classResultsDeleted();
        } else {
            s.pupilResultsDeleted(c.classLeft);
        }
        EXPECT_TRUE(s.currentPupil().empty());
        EXPECT_EQ(s.currentClass(), c.classKept ? "CM1" : "");
        EXPECT_FALSE(s.menus().look().levelButtonsEnabled);
        EXPECT_EQ(s.menus().look().suiteEnabled, c.suiteEnabled);
        EXPECT_EQ(s.menus().look().instructionVisible, c.instructionVisible);
        EXPECT_FALSE(s.menus().enabled(Entry::SupResultElevChoisi));
        EXPECT_EQ(bytesOf(dir / "DEFAUT.txt"), "CM1\r\nAna\r\n");  // the default pupil is not touched
    }
}

}  // namespace
}  // namespace motavia::session
