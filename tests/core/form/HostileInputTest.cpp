#include "support/DemoGame.h"
#include "support/ShownPath.h"
#include "support/TimeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

// A pipe or a device where the tool expects one of its files, through the real start-up, the
// actions and the command line. Each run happens in a child process under a time limit:
// a read that waits for a pipe's writer, or one that never reaches the end of a device,
// fails its case instead of stalling the test run.

namespace {

using Lines = std::vector<std::string>;

enum class Odd { Pipe, Device };

const char* nameOf(Odd odd) {
    return odd == Odd::Pipe ? "pipe" : "link to /dev/zero";
}

/// Puts a pipe without a writer, or a link to a device that never ends, in the file's place.
void spoil(const TempDir& dir, const std::string& relative, Odd odd) {
    const std::string native = dir.native(relative);
    std::filesystem::create_directories(std::filesystem::path(native).parent_path());
    std::filesystem::remove(native);
    if (odd == Odd::Pipe) {
        ASSERT_EQ(::mkfifo(native.c_str(), 0644), 0) << native;
    } else {
        std::filesystem::create_symlink("/dev/zero", native);
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

/// What a run of the form came to, gathered in the child where it ran.
struct Findings {
    bool ended = false;
    bool found = false;
    Lines log;
    Lines errors;
    std::string errorLog;
    std::string hashes;

    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

/// Runs start-up (and then the action, if one is given) in a child process under the time
/// limit, and brings back what the protocol, the error boxes and the panes held.
Findings runForm(FormHarness& h, const std::function<void(TMainForm&)>& action = {}) {
    const std::string record = h.dir.native("findings.txt");
    Findings findings;
    const ChildOutcome outcome = runWithTimeLimit([&] {
        h.form->FormCreate();
        if (action) {
            action(*h.form);
        }
        std::ofstream out(record, std::ios::binary);
        out << "found\t" << h.form->GameFound() << '\n';
        for (const std::string& line : h.log()) {
            out << "log\t" << escaped(line) << '\n';
        }
        for (const std::string& error : h.dialogs.errors()) {
            out << "error\t" << escaped(error) << '\n';
        }
        out << "errorlog\t" << escaped(h.form->m4ErrorLog.text()) << '\n';
        out << "hashes\t" << escaped(h.form->m4Hashes.text()) << '\n';
        out.close();
        return out ? 0 : 1;
    });
    findings.ended = outcome.ended && outcome.exitCode == 0;
    std::istringstream in(readBytes(record));
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        const std::string kind = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (kind == "found") {
            findings.found = value == "1";
        } else if (kind == "log") {
            findings.log.push_back(value);
        } else if (kind == "error") {
            findings.errors.push_back(value);
        } else if (kind == "errorlog") {
            findings.errorLog = value;
        } else if (kind == "hashes") {
            findings.hashes = value;
        }
    }
    return findings;
}

/// A tool beside a complete game that the configuration names.
void prepare(FormHarness& h) {
    const std::string game = h.makeGame();
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n");
    h.dir.write("app/quorrel.txt", "Help\r\n");
    h.dir.write("app/quorrel.crc", "table\r\n");
    h.dir.write("app/quorrel.loc", "Tortuga\r\n");
    h.dir.write("game/error.log", "RUNTIME error - file: a.c; line: 1\r\nbad\r\n");
}

struct StartupCase {
    const char* file;
    std::function<void(const Findings&, const FormHarness&, Odd)> check;
};

TEST(HostileInput, StartUpTakesAPipeOrDeviceForNoFileAndEnds) {
    const auto missing = [](const std::string& warning) {
        return [warning](const Findings& f, const FormHarness&, Odd) {
            EXPECT_TRUE(f.logged(warning));
            EXPECT_TRUE(f.found);
            EXPECT_EQ(f.errors, Lines{});
        };
    };
    const auto notAGame = [](const std::string& error) {
        return [error](const Findings& f, const FormHarness&, Odd) {
            EXPECT_TRUE(f.logged(error));
            EXPECT_FALSE(f.found);
            EXPECT_EQ(f.errors, Lines{});
        };
    };
    const StartupCase cases[] = {
        {"app/quorrel.ini",
         [](const Findings& f, const FormHarness& h, Odd) {
             EXPECT_TRUE(f.logged(" Error: Configuration file " + h.dir.tool("app") +
                                  "\\quorrel.ini not found!"));
             EXPECT_FALSE(f.found);
             EXPECT_EQ(f.errors, Lines{});
         }},
        {"app/quorrel.txt", missing("       Warning: documentation file not found")},
        {"app/quorrel.crc", missing("       Warning: hash file not found")},
        {"app/quorrel.loc", missing("       Warning: location file not found")},
        {"game/engine.ini", notAGame("    Error: Zorv congiguration (engine.ini) not found")},
        {"game/program/BuildSettings.h",
         notAGame("    Error: Build settings file (BuildSettings.h) not found")},
        // A game log the game has not written is passed over.
        {"game/error.log",
         [](const Findings& f, const FormHarness&, Odd) {
             EXPECT_TRUE(f.found);
             EXPECT_EQ(f.errorLog, "");
             EXPECT_FALSE(f.logged("    Log file error.log loaded."));
             EXPECT_EQ(f.errors, Lines{});
         }},
        // The protocol's file is written, never read: a pipe nobody reads from is refused
        // at once with its name, a device takes the lines as it takes any.
        {"app/Quorrel.log",
         [](const Findings& f, const FormHarness& h, Odd odd) {
             EXPECT_TRUE(f.found);
             EXPECT_TRUE(f.logged(" Initialisation finished"));
             if (odd == Odd::Pipe) {
                 ASSERT_EQ(f.errors.size(), 1u);
                 EXPECT_NE(f.errors[0].find(shown(h.dir.tool("app") + "\\Quorrel.log")),
                           std::string::npos)
                     << f.errors[0];
             } else {
                 EXPECT_EQ(f.errors, Lines{});
             }
         }},
    };
    for (const StartupCase& c : cases) {
        for (const Odd odd : {Odd::Pipe, Odd::Device}) {
            SCOPED_TRACE(std::string(c.file) + ", " + nameOf(odd));
            FormHarness h;
            prepare(h);
            spoil(h.dir, c.file, odd);
            const Findings f = runForm(h);
            ASSERT_TRUE(f.ended) << "start-up did not end";
            c.check(f, h, odd);
        }
    }
}

TEST(HostileInput, RestoreHashTableTakesAPipeOrDeviceForNoFileAndEnds) {
    struct Case {
        const char* name;
        const char* spoilt;
        bool referenceCopy; // a regular reference copy beside it
        bool error;         // the hash file cannot take the copy
    };
    const Case cases[] = {
        // Without a reference copy the pane is loaded from the unchanged hash file.
        {"reference copy", "app/quorrel.crc_org", false, false},
        {"hash file", "app/quorrel.crc", true, true},
    };
    for (const Case& c : cases) {
        for (const Odd odd : {Odd::Pipe, Odd::Device}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(odd));
            FormHarness h;
            prepare(h);
            if (c.referenceCopy) {
                h.dir.write("app/quorrel.crc_org", "build\r\n");
            }
            spoil(h.dir, c.spoilt, odd);
            const Findings f = runForm(h, [](TMainForm& form) {
                form.m4Hashes.setText("edited\r\n");
                form.a4RestoreBuildHashTable.execute();
            });
            ASSERT_TRUE(f.ended) << "Restore hash table did not end";
            if (c.error) {
                EXPECT_EQ(f.errors, Lines{"Cannot create file " +
                                          shown(h.dir.tool("app") + "\\quorrel.crc")});
                EXPECT_EQ(f.hashes, "edited\\r\\n");
                EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc_org")), "build\r\n");
            } else {
                EXPECT_EQ(f.errors, Lines{});
                EXPECT_EQ(f.hashes, "table\\r\\n");
                EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc")), "table\r\n");
            }
        }
    }
}

TEST(HostileInput, RestoreHashTableWithNeitherFileRegularNamesTheHashFile) {
    for (const Odd odd : {Odd::Pipe, Odd::Device}) {
        SCOPED_TRACE(nameOf(odd));
        FormHarness h;
        prepare(h);
        spoil(h.dir, "app/quorrel.crc", odd);
        spoil(h.dir, "app/quorrel.crc_org", odd);
        const Findings f = runForm(h, [](TMainForm& form) {
            form.m4Hashes.setText("edited\r\n");
            form.a4RestoreBuildHashTable.execute();
        });
        ASSERT_TRUE(f.ended) << "Restore hash table did not end";
        EXPECT_EQ(f.errors, Lines{"Cannot open file " + shown(h.dir.tool("app") + "\\quorrel.crc") +
                                  ": it is not a regular file"});
        EXPECT_EQ(f.hashes, "edited\\r\\n");
    }
}

// The command line, as the built program runs.

struct CommandRun {
    bool ended;
    int code;
    std::string out;
    std::string err;
};

CommandRun runCli(const TempDir& dir, const std::vector<std::string>& arguments) {
    const std::string out = dir.native("cli.out");
    const std::string err = dir.native("cli.err");
    const ChildOutcome outcome = runProgramWithTimeLimit(QUORREL_CLI, arguments, out, err);
    return {outcome.ended, outcome.exitCode, readBytes(out), readBytes(err)};
}

TEST(HostileInput, TheCommandLineTakesAPipeOrDeviceForNoFileAndEnds) {
    for (const Odd odd : {Odd::Pipe, Odd::Device}) {
        SCOPED_TRACE(nameOf(odd));
        TempDir dir;
        dir.write("game/program/a.c", "abc");
        spoil(dir, "game/program/odd.c", odd);
        dir.write("game/error.log", "RUNTIME error - file: odd.c; line: 7\r\nbad\r\n");
        spoil(dir, "table.crc", odd);
        const std::string game = dir.native("game");

        // The table named on the command line is not there for the tool.
        CommandRun run =
            runCli(dir, {"report", "--game", game, "--table", dir.native("table.crc")});
        ASSERT_TRUE(run.ended) << "report --table did not end";
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err,
                  "quorrel-cli report: hash table not found: " + dir.native("table.crc") + "\n");

        // A script file the error names has no checksum, and the report still comes.
        run = runCli(dir, {"report", "--game", game});
        ASSERT_TRUE(run.ended) << "report of a game with an odd script file did not end";
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("File ....: program\\odd.c"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Local CRC  : \r\n"), std::string::npos) << run.out;

        // Both tables list the odd file without a checksum and its neighbour with its own.
        for (const char* kind : {"--game", "--build"}) {
            SCOPED_TRACE(kind);
            run = runCli(dir, {"hash-table", kind, game});
            ASSERT_TRUE(run.ended) << "hash-table did not end";
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_NE(run.out.find("program\\a.c\t73bb8c64\t"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("program\\odd.c\t\t"), std::string::npos) << run.out;
        }

        // The game's own error log in the odd file's place: the report has no errors.
        spoil(dir, "game/error.log", odd);
        run = runCli(dir, {"report", "--game", game});
        ASSERT_TRUE(run.ended) << "report with an odd error.log did not end";
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.find("File ....:"), std::string::npos) << run.out;
    }
}

TEST(HostileInput, AScanOfPseudoFilesEnds) {
    TempDir dir;
    const CommandRun run = runCli(dir, {"hash-table", "--build", "/proc/self"});
    ASSERT_TRUE(run.ended) << "a scan of /proc/self did not end";
    EXPECT_EQ(run.code, 0) << run.err;
}

} // namespace
