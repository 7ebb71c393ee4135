#pragma once

#include "support/FormHarness.h"

#include <string>

// A game directory as players have it: a header carrying all eight settings in the form
// the tool writes them, and an engine.ini with trace files off.
inline const std::string demoHeader = "// Build settings\r\n"
                                      "#define ENABLE_QUORREL 1\r\n"
                                      "#define QUORREL_EUROFILES 0\r\n"
                                      "#define EURO 0\r\n"
                                      "#define QUORREL_LOCATION \"Tortuga\"\r\n"
                                      "#define QUORREL_HARBOUR \"Tortuga_port\"\r\n"
                                      "#define FIRSTNAME \"Nathaniel\"\r\n"
                                      "#define LASTNAME \"Hawk\"\r\n"
                                      "#define START_MONEY 5000\r\n"
                                      "int unrelated;\r\n";

inline const std::string demoEngineIni = "[engine]\r\ntracefilesoff = 1\r\nfont = 12\r\n";

/// Makes "game" under the harness's directory, names it in the configuration and runs
/// start-up. Returns the game directory as start-up sets it (with a final "\").
inline std::string startOnDemoGame(FormHarness& h, const std::string& header = demoHeader,
                                   const std::string& engineIni = demoEngineIni) {
    const std::string game = h.makeGame("game", header);
    h.dir.write("game/engine.ini", engineIni);
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n");
    h.form->FormCreate();
    return game + "\\";
}
