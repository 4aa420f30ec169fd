#include "session/menu_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace motavia::session {
namespace {

const std::set<Entry> kTeacherSet{
    Entry::LectResultEleves,
    Entry::ImpResultEleveChoisi,
    Entry::ImpResComp,
    Entry::ImpResultatsEleves,
    Entry::SupResultElevChoisi,
    Entry::SuppResultatsEleves,
    Entry::Changer,
    Entry::EleveDefaut,
    Entry::EnleverEleveDefaut,
    Entry::BoutonPoints,
    Entry::BoutonPointsMots,
    Entry::SeuilEnreg,
    Entry::ListesEtendues,
    Entry::ChangerMotDePasse,
    Entry::TableauClasse,
    Entry::OrthographeRectifiee,
    Entry::LectureVoixHaute,
};

std::set<Entry> enabledEntries(const MenuState& m) {
    std::set<Entry> on;
    for (std::size_t i = 0; i < kEntryCount; ++i)
        if (m.enabled(static_cast<Entry>(i))) on.insert(static_cast<Entry>(i));
    return on;
}

std::set<Entry> checkedEntries(const MenuState& m) {
    std::set<Entry> on;
    for (std::size_t i = 0; i < kEntryCount; ++i)
        if (m.checked(static_cast<Entry>(i))) on.insert(static_cast<Entry>(i));
    return on;
}

const std::set<Entry> kAlwaysOn{Entry::Sons,    Entry::Apercu,  Entry::Seuil95, Entry::Seuil90,
                                Entry::Seuil85, Entry::Seuil80, Entry::Seuil75, Entry::Seuil70};

std::set<Entry> with(std::set<Entry> base, std::initializer_list<Entry> more) {
    base.insert(more);
    return base;
}

MenuState teacherModeWithPupil() {
    MenuState m;
    m.defaultPupilRead();
    m.rightPassword(true, true);
    return m;
}

TEST(MenuState, StartUpWithoutDefaultPupil) {
    MenuState m;
    EXPECT_EQ(enabledEntries(m), kAlwaysOn);
    EXPECT_EQ(checkedEntries(m), (std::set{Entry::BoutonPoints, Entry::Seuil90, Entry::ListesEtendues,
                                           Entry::OrthographeRectifiee, Entry::LectureVoixHaute}));
    EXPECT_EQ(m.look(), (Look{false, false, true, true}));
    EXPECT_EQ(m.threshold(), 90);
    EXPECT_FALSE(m.sounds());
    EXPECT_FALSE(m.erasedMode());
}

TEST(MenuState, StartUpWithDefaultPupil) {
    MenuState m;
    m.defaultPupilRead();
    EXPECT_EQ(enabledEntries(m), with(kAlwaysOn, {Entry::LectResultEleve, Entry::LireResComp}));
    EXPECT_FALSE(m.enabled(Entry::ImpResComp));
    EXPECT_EQ(m.look(), (Look{true, true, true, false}));
}

TEST(MenuState, PasswordEnablesByWhatIsShown) {
    const struct {
        bool pupil;
        bool cls;
        std::set<Entry> enabled;
    } cases[] = {
        {false,
         false,
         {Entry::Changer, Entry::BoutonPoints, Entry::BoutonPointsMots, Entry::SeuilEnreg,
          Entry::ListesEtendues, Entry::ChangerMotDePasse, Entry::OrthographeRectifiee, Entry::LectureVoixHaute}},
        {false,
         true,
         {Entry::Changer, Entry::BoutonPoints, Entry::BoutonPointsMots, Entry::SeuilEnreg,
          Entry::ListesEtendues, Entry::ChangerMotDePasse, Entry::OrthographeRectifiee, Entry::LectureVoixHaute,
          Entry::LectResultEleves,
          Entry::ImpResultatsEleves, Entry::SuppResultatsEleves, Entry::TableauClasse}},
        {true, true, kTeacherSet},
    };
    for (const auto& c : cases) {
        MenuState m;
        m.rightPassword(c.pupil, c.cls);
        std::set<Entry> teacherOn;
        for (Entry e : kTeacherSet)
            if (m.enabled(e)) teacherOn.insert(e);
        EXPECT_EQ(teacherOn, c.enabled) << c.pupil << c.cls;
    }
}

TEST(MenuState, TeacherActionsCloseTeacherMode) {
    const struct {
        const char* what;
        std::function<void(MenuState&)> act;
        bool lectResultEleve;  // state of the pupil's results entry afterwards
    } cases[] = {
        {"dots button", [](MenuState& m) { m.clickDotsButton(); }, true},
        {"erased mode", [](MenuState& m) { m.clickErasedMode(); }, true},
        {"threshold", [](MenuState& m) { m.clickThreshold(75); }, true},
        {"extended lists", [](MenuState& m) { m.clickExtendedLists(); }, false},
        {"rectified spelling", [](MenuState& m) { m.clickRectifiedSpelling(); }, true},
        {"read aloud", [](MenuState& m) { m.clickReadAloud(); }, true},
        {"default pupil stored", [](MenuState& m) { m.defaultPupilStored(); }, true},
        {"password cancelled", [](MenuState& m) { m.passwordCancelled(); }, true},
        {"word-list editor", [](MenuState& m) { m.wordListEditorOpened(); }, true},
        {"chooser return", [](MenuState& m) { m.chooserReturned(); }, true},
        {"password change", [](MenuState& m) { m.passwordChangeClicked(); }, true},
    };
    for (const auto& c : cases) {
        MenuState m = teacherModeWithPupil();
        c.act(m);
        for (Entry e : kTeacherSet) EXPECT_FALSE(m.enabled(e)) << c.what << " " << entryName(e);
        EXPECT_EQ(m.enabled(Entry::LectResultEleve), c.lectResultEleve) << c.what;
        EXPECT_TRUE(m.enabled(Entry::LireResComp)) << c.what;
    }
}

// Reading aloud is on from the start, toggled by the teacher; once the
// engine says there is no French voice it is off and stays disabled, even
// with the password, and its click changes nothing.
TEST(MenuState, ReadAloudFollowsTheVoiceFound) {
    MenuState m = teacherModeWithPupil();
    EXPECT_TRUE(m.readAloud());
    EXPECT_EQ(m.speechVoice(), SpeechVoice::Unknown);
    m.clickReadAloud();
    EXPECT_FALSE(m.readAloud());
    m.rightPassword(true, true);
    m.clickReadAloud();
    EXPECT_TRUE(m.readAloud());

    m.speechVoiceFound(SpeechVoice::French);
    EXPECT_TRUE(m.readAloud());
    m.speechVoiceFound(SpeechVoice::Unknown);  // no news changes nothing
    EXPECT_EQ(m.speechVoice(), SpeechVoice::French);

    MenuState without;
    without.speechVoiceFound(SpeechVoice::Missing);
    EXPECT_FALSE(without.readAloud());
    without.rightPassword(true, true);
    EXPECT_FALSE(without.enabled(Entry::LectureVoixHaute));
    EXPECT_TRUE(without.enabled(Entry::BoutonPoints));
    without.clickReadAloud();
    EXPECT_FALSE(without.readAloud());
}

// The print preview is a setting of the printouts: no password, and it leaves
// teacher mode open.
TEST(MenuState, PrintPreviewTogglesAlone) {
    MenuState m = teacherModeWithPupil();
    EXPECT_FALSE(m.printPreview());
    const std::set<Entry> before = enabledEntries(m);
    m.clickPrintPreview();
    EXPECT_TRUE(m.printPreview());
    EXPECT_EQ(enabledEntries(m), before);
    m.clickPrintPreview();
    EXPECT_FALSE(m.printPreview());
}

TEST(MenuState, PupilMenusOnAfterAnOptionEvenWithoutPupil) {
    MenuState m;  // no pupil shown
    m.rightPassword(false, false);
    m.clickDotsButton();
    EXPECT_TRUE(m.enabled(Entry::LectResultEleve));
    EXPECT_TRUE(m.enabled(Entry::LireResComp));
}

TEST(MenuState, TheRectifiedSpellingIsAcceptedUntilTheTeacherSaysOtherwise) {
    MenuState m = teacherModeWithPupil();
    EXPECT_TRUE(m.rectifiedSpelling());
    m.clickRectifiedSpelling();
    EXPECT_FALSE(m.rectifiedSpelling());
    EXPECT_FALSE(m.enabled(Entry::OrthographeRectifiee));  // the password again for the next change
    m.rightPassword(true, true);
    m.clickRectifiedSpelling();
    EXPECT_TRUE(m.rectifiedSpelling());
    EXPECT_EQ(entryName(Entry::OrthographeRectifiee), "mnuOrthographeRectifiée");
}

TEST(MenuState, ThresholdChecksExactlyOneEntry) {
    MenuState m;
    EXPECT_EQ(m.clickThreshold(75), 75);
    std::set<Entry> thresholds;
    for (int v : kThresholds)
        if (m.checked(*thresholdEntry(v))) thresholds.insert(*thresholdEntry(v));
    EXPECT_EQ(thresholds, std::set{Entry::Seuil75});
    EXPECT_EQ(m.clickThreshold(75), 75);  // the same entry again keeps it
    EXPECT_EQ(m.clickThreshold(42), 75);  // a value the menu does not offer changes nothing
    EXPECT_TRUE(m.checked(Entry::Seuil75));
}

TEST(MenuState, ErasedModeTurnsTheDotsButtonOnAndLeavesItOn) {
    MenuState m;
    m.clickDotsButton();
    ASSERT_FALSE(m.dotsButton());
    m.clickErasedMode();
    EXPECT_TRUE(m.erasedMode());
    EXPECT_TRUE(m.dotsButton());
    EXPECT_FALSE(m.enabled(Entry::ImpResComp));
    EXPECT_TRUE(m.enabled(Entry::LireResComp));
    m.clickDotsButton();  // the dots button may go off while the mode stays on
    EXPECT_FALSE(m.dotsButton());
    EXPECT_TRUE(m.erasedMode());
    m.clickDotsButton();
    m.clickErasedMode();
    EXPECT_FALSE(m.erasedMode());
    EXPECT_TRUE(m.dotsButton());
    EXPECT_TRUE(m.enabled(Entry::ImpResComp));  // leaving the mode enables it
}

TEST(MenuState, SoundsToggleWithoutPassword) {
    MenuState m = teacherModeWithPupil();
    m.clickSounds();
    EXPECT_TRUE(m.sounds());
    EXPECT_TRUE(m.enabled(Entry::Changer));  // teacher mode untouched
    m.clickSounds();
    EXPECT_FALSE(m.sounds());
}

TEST(MenuState, PupilsAndResults) {
    MenuState m;
    m.pupilEntryClicked();
    EXPECT_EQ(m.look(), (Look{true, true, true, false}));
    m.pupilDialogOpened();
    EXPECT_TRUE(m.enabled(Entry::ImpResComp));
    m.pupilDialogAccepted(false);
    EXPECT_FALSE(m.enabled(Entry::LectResultEleve));
    m.seriesRecorded();
    EXPECT_TRUE(m.enabled(Entry::LectResultEleve));
    m.classEntryClicked();
    EXPECT_FALSE(m.enabled(Entry::LectResultEleve));
    EXPECT_TRUE(m.look().levelButtonsEnabled);  // choosing a class leaves the buttons

    m.rightPassword(true, true);
    m.defaultPupilRemoved();
    EXPECT_FALSE(m.enabled(Entry::LectResultEleve));
    EXPECT_FALSE(m.enabled(Entry::LireResComp));
    for (Entry e : kTeacherSet) EXPECT_FALSE(m.enabled(e));
}

TEST(MenuState, PrintingAndDeletingCloseTeacherModePartly) {
    MenuState printed = teacherModeWithPupil();
    printed.pupilOrClassPrinted();
    EXPECT_TRUE(printed.enabled(Entry::Changer));
    EXPECT_FALSE(printed.enabled(Entry::ImpResultEleveChoisi));
    EXPECT_FALSE(printed.enabled(Entry::ListesEtendues));

    MenuState complete = teacherModeWithPupil();
    complete.completeResultsPrinted();
    EXPECT_FALSE(complete.enabled(Entry::ImpResComp));
    EXPECT_TRUE(complete.enabled(Entry::BoutonPoints));

    MenuState pupil = teacherModeWithPupil();
    pupil.pupilResultsDeleting();
    pupil.pupilResultsDeleted();
    EXPECT_TRUE(pupil.enabled(Entry::Changer));
    EXPECT_FALSE(pupil.enabled(Entry::LectResultEleve));
    EXPECT_EQ(pupil.look(), (Look{false, true, true, true}));

    MenuState cls = teacherModeWithPupil();
    cls.classResultsDeleting();
    cls.classResultsDeleted();
    EXPECT_EQ(cls.look(), (Look{false, true, false, false}));
}

TEST(MenuState, ChooserCheckMarks) {
    MenuState m = teacherModeWithPupil();
    m.chooserOpenedFor(ChooserUse::ReadComplete);
    EXPECT_EQ(checkedEntries(m).count(Entry::LireResComp), 1u);
    m.chooserOpenedFor(ChooserUse::Edit);
    EXPECT_TRUE(m.checked(Entry::Changer));
    EXPECT_FALSE(m.checked(Entry::LireResComp));
    m.chooserReturned();
    EXPECT_FALSE(m.checked(Entry::Changer));
}

TEST(MenuState, EntryNamesAreDistinct) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < kEntryCount; ++i) names.insert(entryName(static_cast<Entry>(i)));
    EXPECT_EQ(names.size(), kEntryCount);
    EXPECT_EQ(entryName(Entry::LectResultEleve), "mnuLectRésultElève");
}

}  // namespace
}  // namespace motavia::session
