#pragma once

#include "platform/SafeSave.h"
#include "util/LineList.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A text pane: a text of 8-bit lines that is also read and written as a line list.
/// Its text always has CR LF line breaks. It raises changed() whenever its text really
/// changes, whether the user or the program changes it.
class Pane : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The whole text, with a final line break when it has one.
    const std::string& text() const noexcept { return text_; }
    /// Replaces the text; every line break becomes CR LF.
    void setText(std::string text);
    /// Replaces the text with the file's bytes. Raises "Cannot open file <path>".
    void loadFromFile(std::string_view path);
    /// Writes every line followed by CR LF over the file, creating it when missing, the way
    /// the given saves are made.
    void saveToFile(std::string_view path,
                    const platform::SafeSave& saves = platform::SafeSave()) const;
    /// The bytes that saveToFile writes.
    std::string savedBytes() const;

    std::size_t lineCount() const;
    std::string_view line(std::size_t index) const;
    std::vector<std::string_view> lines() const;
    /// The last line (a final line break opens no further line); empty when there is none.
    std::string_view lastLine() const;

    /// Appends a line (which may be empty) as the new last line.
    void addLine(std::string_view line);
    /// Appends the block's lines, as addLine does one by one, with one changed() for all of
    /// them (none when there are none). Where the pane's text fits into the room left behind
    /// the lines, their memory becomes the pane's: a run of many megabytes is not copied.
    void addLines(LineBlock lines);
    /// Replaces the text with these lines.
    void setLines(const std::vector<std::string>& lines);
    void clear();

    /// Increases with every change; the view uses it to catch up in one step.
    std::uint64_t revision() const noexcept { return revision_; }
    /// The revision of the last change that was not an append at the end.
    std::uint64_t replacedRevision() const noexcept { return replacedRevision_; }

    /// While updates are suspended, views do not redraw the pane.
    void beginUpdate();
    void endUpdate();
    bool updatesSuspended() const noexcept { return suspended_ > 0; }

signals:
    void changed();
    void updatesResumed();

private:
    void ensureIndex() const;
    void replaced();
    /// addLine without its notification.
    void appendLine(std::string_view line);
    /// Ends the last line with a break where it has none; returns where a new line starts.
    std::size_t startOfNewLine();

    std::string text_;
    std::uint64_t revision_ = 0;
    std::uint64_t replacedRevision_ = 0;
    int suspended_ = 0;
    // Start offsets of the lines, built on demand and kept up to date by appends.
    mutable std::vector<std::size_t> lineStarts_;
    mutable bool indexValid_ = false;
};
