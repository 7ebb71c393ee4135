#pragma once

#include "core/controls/Pane.h"
#include "core/services/Dialogs.h"
#include "platform/AppendingFile.h"
#include "platform/DateTime.h"
#include "util/LineList.h"

#include <string>
#include <string_view>

/// The run's protocol: the lines of its pane and their copy in the log file. It is the only
/// writer of its pane (everyone else reads it): the log file takes the pane's last line at
/// each change, so a line added to the pane any other way would be missing from the file.
/// A line that cannot reach the file is shown as an error, once per operation, and noted in
/// the pane once until a line gets through again; the operation that added it goes on.
class Protocol {
public:
    /// The pane, the services and the locale are the form's; they outlive the protocol.
    Protocol(Pane& pane, Dialogs& dialogs, const platform::Clock& clock,
             const platform::LocaleFormat& locale);

    /// Empties the pane, before the first line of a run.
    void clear();
    /// The time stamp of lines: the current local date and time as default text.
    std::string timeStamp() const;
    /// Adds a line as it stands.
    void add(std::string_view line);
    /// Adds a line made of the time stamp and the text.
    void addEvent(std::string_view text);

    /// Adds the lines of one operation (a scan's protocol) and appends them to the log file
    /// in one write before any of them is shown: one open file and one check of the log for
    /// the whole run, where a line at a time would cost more than the line. The pane takes
    /// them all at once, with one change, and keeps their memory. When the file cannot take
    /// them, each line goes its own way as add() and writeLastLine() take it, errors and
    /// notes included.
    void addLines(LineBlock lines, const std::string& logFileName);

    /// Appends the pane's last line to the log file; nothing while addLines() has written
    /// the lines it adds.
    void writeLastLine(const std::string& logFileName);
    /// Appends the pane's whole text to the log file in one write.
    void writeAll(const std::string& logFileName);

    /// Marks the time an event handler runs: the log file's error box is shown once for all
    /// that the outermost handler does, however many handlers it nests.
    class Operation {
    public:
        explicit Operation(Protocol& protocol);
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        ~Operation();

    private:
        Protocol& protocol_;
    };

private:
    void failed(const std::string& logFileName, const std::string& reason);

    Pane& pane_;
    Dialogs& dialogs_;
    const platform::Clock& clock_;
    const platform::LocaleFormat& locale_;
    platform::AppendingFile file_;
    /// Handlers running inside an Operation: above 0 while an operation runs.
    int operationDepth_ = 0;
    /// The current operation has shown that the log file cannot be written.
    bool errorShown_ = false;
    /// addLines() is handing the pane lines that are in the file already.
    bool batchWritten_ = false;
    /// The pane says that the log file is not being written, and no line got through since.
    bool noted_ = false;
};
