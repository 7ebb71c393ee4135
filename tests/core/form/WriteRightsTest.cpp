/*
 * Starts the form on a demo game whose files and folders have lost their write rights, then saves
 * the settings and runs the analysis. Both must fail with a single dialog that names the file and
 * gives advice for its folder, and leave the disk as it was.
 */
#include "platform/UserFolders.h"

#include "support/DemoGame.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// A game an administrator installed: its folders and files without write rights. Root is
// stopped by the missing bits as well, as by the read-only attribute on Windows.
TEST(WriteRights, ASaveIntoAGameFolderTheUserCannotWriteSaysWhyAndWhatToDo) {
#ifdef _WIN32
    GTEST_SKIP() << "write rights on Windows are access lists, which Wine does not enforce";
#else
    FormHarness h;
    startOnDemoGame(h);
    h.dir.mkdir("game/reports");
    h.dir.makeReadOnly("game/program/BuildSettings.h");
    h.dir.makeReadOnly("game/engine.ini");
    // 0555 keeps the read and search bits, so files can still be found and listed but not created.
    // The reports folder has to be made before this, as game itself is locked too.
    for (const char* folder : {"game/program", "game/reports", "game"}) {
        ::chmod(h.dir.native(folder).c_str(), 0555);
    }
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));

    h.form->e4Firstname.setText("Jack");
    h.form->a4SaveSettings.execute();
    EXPECT_EQ(h.dialogs.errors(),
              Lines{shown("Cannot create file program\\BuildSettings.h\r\n\r\n" +
                          platform::writeRightsAdvice(h.dir.tool("game/program")))});
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    // The failed save leaves the edit pending.
    EXPECT_TRUE(h.form->ConfigChanged());

    // Drops the save's dialog, so that the next check sees the analysis error alone.
    h.dialogs.forget();
    h.form->a4Analyse.execute();
    EXPECT_EQ(h.dialogs.errors(),
              Lines{shown("Cannot create file reports\\2004-12-13-14-05-09.txt\r\n\r\n" +
                          platform::writeRightsAdvice(h.dir.tool("game/reports")))});
    EXPECT_TRUE(std::filesystem::is_empty(h.dir.path() / "game/reports"));
#endif
}

} // namespace
