#pragma once

#include <string>

/// The system's shell as the form uses it: opening a file with its default action.
class DesktopShell {
public:
    struct Request {
        /// The file, in the tool's path form, relative to the directory.
        std::string file;
        /// The directory the opened program runs in.
        std::string directory;
        /// The program that runs Windows programs where they do not run natively ("wine").
        std::string launcher;

        bool operator==(const Request&) const = default;
    };

    virtual ~DesktopShell() = default;

    /// Opens the file and returns at once; false when nothing could be started (no program
    /// to run or open it). What the opened program then does is not told.
    virtual bool open(const Request& request) = 0;
};
