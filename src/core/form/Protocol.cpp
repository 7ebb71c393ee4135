#include "core/form/Protocol.h"

#include "platform/Paths.h"
#include "util/LineList.h"

#include <exception>
#include <utility>

Protocol::Protocol(Pane& pane, Dialogs& dialogs, const platform::Clock& clock,
                   const platform::LocaleFormat& locale)
    : pane_(pane), dialogs_(dialogs), clock_(clock), locale_(locale) {}

void Protocol::clear() {
    pane_.clear();
}

std::string Protocol::timeStamp() const {
    return platform::defaultDateTimeText(clock_.now(), locale_);
}

void Protocol::add(std::string_view line) {
    pane_.addLine(line);
}

void Protocol::addEvent(std::string_view text) {
    std::string line = timeStamp();
    line += text;
    pane_.addLine(line);
}

void Protocol::addLines(LineBlock lines, const std::string& logFileName) {
    if (lines.empty()) {
        return;
    }
    try {
        file_.append(logFileName, lines.text());
        noted_ = false;
    } catch (const std::exception&) {
        // Each line tries again and tells what went wrong as it always has.
        for (const std::string_view line : splitLines(lines.text())) {
            add(line);
        }
        return;
    }
    // The pane's change must not write the lines a second time.
    struct Written {
        bool& flag;
        explicit Written(bool& f) : flag(f) { flag = true; }
        Written(const Written&) = delete;
        Written& operator=(const Written&) = delete;
        ~Written() { flag = false; }
    } inFile(batchWritten_);
    pane_.addLines(std::move(lines));
}

void Protocol::writeLastLine(const std::string& logFileName) {
    if (batchWritten_) {
        return;
    }
    std::string bytes(pane_.lastLine());
    bytes += "\r\n";
    try {
        file_.append(logFileName, bytes);
        noted_ = false;
    } catch (const std::exception& e) {
        failed(logFileName, e.what());
    }
}

void Protocol::writeAll(const std::string& logFileName) {
    try {
        file_.append(logFileName, pane_.savedBytes());
    } catch (const std::exception& e) {
        failed(logFileName, e.what());
    }
}

void Protocol::failed(const std::string& logFileName, const std::string& reason) {
    // A scan adds a line per file: one box per operation says enough, and the pane says
    // once, until a line gets through again, that the file is missing lines.
    if (!noted_) {
        noted_ = true;
        add("    Warning: the log file " + logFileName + " cannot be written: " + reason);
    }
    if (!errorShown_) {
        errorShown_ = operationDepth_ > 0;
        // The pane's line keeps the tool's form; the box names the file as the system does.
        dialogs_.showError(platform::shownPath(reason));
    }
}

Protocol::Operation::Operation(Protocol& protocol) : protocol_(protocol) {
    ++protocol_.operationDepth_;
}

Protocol::Operation::~Operation() {
    if (--protocol_.operationDepth_ == 0) {
        protocol_.errorShown_ = false;
    }
}
