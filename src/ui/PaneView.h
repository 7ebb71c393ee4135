#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <functional>
#include <string>

class DeferredCall;
class Pane;

/// How a pane looks: its font height in pixels, whether long lines wrap, whether it has a
/// horizontal scroll bar.
struct PaneLook {
    int fontPixels = 12;
    bool wrap = false;
    bool horizontalScrollBar = true;
};

/// A text pane's editor, bound to its model. The editor keeps the 8-bit bytes as they are
/// (no code page conversion), so every byte value survives a round trip. Model changes are
/// applied once per event-loop turn, and only while the editor is visible: a pane on a hidden
/// page costs nothing until its page is shown.
class PaneView : public QsciScintilla {
    Q_OBJECT

public:
    /// Runs a handler the way the event loop's top-level error handler does.
    using Guard = std::function<void(const std::function<void()>&)>;

    PaneView(Pane& pane, PaneLook look, Guard guard, QWidget* parent = nullptr);

    Pane& pane() const noexcept { return pane_; }
    /// The editor's bytes.
    std::string bytes() const;
    /// True when the editor shows the model's current text.
    bool upToDate() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void modelChanged();
    void sync();
    void insertUnwrapped(const char* bytes, std::size_t size);
    void replaceAll(const std::string& text);
    void appendTail(const std::string& text);
    void userEdited();

    Pane& pane_;
    Guard guard_;
    DeferredCall* syncCall_;
    std::uint64_t shownRevision_ = 0;
    std::size_t shownSize_ = 0;
    bool applying_ = false;
};
