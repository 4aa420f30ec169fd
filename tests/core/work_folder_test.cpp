/*
 * Checks how the working folder is chosen and then made ready on disk. The choice works on plain
 * values, with the home and starting folders passed in, so its cases need no real settings or
 * command line. Precedence runs from command line to environment, user settings, system settings
 * and finally home. Preparation is tried on real paths inside a temporary folder.
 */
#include "session/work_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "temp_folder.h"

namespace motavia::workfolder {
namespace {

using testing::TempFolder;

struct Case {
    const char* what;
    // Absent and present but empty are distinct inputs, and both must pass the turn to the next
    // source.
    std::optional<std::string> commandLine, environment, user, system;
    std::filesystem::path folder;
    Source source;
};

// A relative option or variable starts from the starting folder, a relative setting from home:
// "../partage/" with /tmp/ici gives /tmp/partage, "Motavia CM1" gives /home/lea/Motavia CM1.
TEST(WorkFolder, TheFirstSourceThatSaysAFolderWins) {
    const std::optional<std::string> none;
    const Case cases[] = {
        {"all five: the command line", "/srv/a", "/srv/b", "/srv/c", "/srv/d", "/srv/a", Source::CommandLine},
        {"no option: the environment", none, "/srv/b", "/srv/c", "/srv/d", "/srv/b", Source::Environment},
        {"an empty option says nothing", "", "/srv/b", "/srv/c", "/srv/d", "/srv/b", Source::Environment},
        {"then the user's settings", none, none, "/srv/c", "/srv/d", "/srv/c", Source::UserSettings},
        {"an empty variable says nothing", none, "", "/srv/c", "/srv/d", "/srv/c", Source::UserSettings},
        {"then the computer's settings", none, none, none, "/mnt/ecole/Motavia", "/mnt/ecole/Motavia",
         Source::SystemSettings},
        {"an empty user key lets the computer's through", none, none, "", "/srv/d", "/srv/d",
         Source::SystemSettings},
        {"nothing said: Motavia in the home folder", none, none, none, none, "/home/lea/Motavia",
         Source::Home},
        {"relative option: from where the program started", "classe", none, none, none, "/tmp/ici/classe",
         Source::CommandLine},
        {"relative variable: the same", none, "../partage/", none, none, "/tmp/partage", Source::Environment},
        {"~/ in settings: the home folder", none, none, "~/Documents/Motavia", none,
         "/home/lea/Documents/Motavia", Source::UserSettings},
        {"relative settings: from the home folder", none, none, none, "Motavia CM1", "/home/lea/Motavia CM1",
         Source::SystemSettings},
        {"accents and a trailing slash", "/srv/Élèves/", none, none, none, "/srv/Élèves",
         Source::CommandLine},
    };
    for (const Case& c : cases) {
        Sources s{c.commandLine, c.environment, c.user, c.system, "/home/lea", "/tmp/ici"};
        const Choice choice = choose(s);
        // Paths compare element by element and a trailing slash adds an empty last element, so
        // "/srv/Élèves/" matches only once its slash is gone.
        EXPECT_EQ(choice.folder, c.folder) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
        EXPECT_TRUE(choice.folder.is_absolute()) << c.what;
    }
}

TEST(WorkFolder, PrepareMakesAMissingFolderAndRefusesAFile) {
    TempFolder tmp;
    const auto nested = tmp / "école" / "Motavia";
    // Neither level exists yet, so the parent has to be created as well.
    EXPECT_EQ(prepare(nested), textfile::Status::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(prepare(nested), textfile::Status::Ok) << "an existing folder is fine";

    testing::putBytes(tmp / "fichier", "x");
    std::string cause;
    EXPECT_EQ(prepare(tmp / "fichier", &cause), textfile::Status::NotPlainFile);
    EXPECT_FALSE(cause.empty());
    EXPECT_EQ(testing::bytesOf(tmp / "fichier"), "x") << "the file in the way is left alone";
    // Nothing exists at this path itself; its parent is a plain file, so creation fails and the
    // status is WriteError instead of NotPlainFile.
    EXPECT_EQ(prepare(tmp / "fichier" / "dessous", &cause), textfile::Status::WriteError);
    EXPECT_FALSE(cause.empty());
}

}  // namespace
}  // namespace motavia::workfolder
