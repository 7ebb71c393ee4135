/*
 * Gives the window's two page sets their pages, each with name, caption and visible tab, and
 * leaves the other controls to their defaults.
 */
#include "core/form/FormControls.h"

// The names serve as lookup keys: the audit finds ts4Report through indexOf, so renaming a page
// means changing such callers too.
FormControls::FormControls()
    : PageControl({{"TabSheet1", "&Protocol", true},
                   {"TabSheet3", "Settings", true},
                   {"ts4ZorvDirectorySelect", "ZorvDirectory", true},
                   {"ts4Report", "Report", true},
                   {"TabSheet4", "&Help", true},
                   {"ts4System", "System", true}}),
      pc4System({{"TabSheet2", "BuildSettings.h", true},
                 {"TabSheet5", "engine.ini", true},
                 {"TabSheet11", "error.log", true},
                 {"TabSheet12", "compile.log", true},
                 {"TabSheet13", "system.log", true},
                 {"TabSheet6", "Locations", true},
                 {"ts4Hashes", "Hashes", true}}) {}
