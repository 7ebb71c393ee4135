#pragma once

#include <QColor>
#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <functional>
#include <string>

class DeferredCall;
class Pane;
class QPalette;

/// How a pane looks: its font height in pixels, whether long lines wrap, whether it has a
/// horizontal scroll bar, and the limits that keep a huge text from stalling the window.
struct PaneLook {
    int fontPixels = 12;
    bool wrap = false;
    bool horizontalScrollBar = true;
    /// The most bytes of the model the editor takes; the rest is only counted on a last line.
    /// The editor's positions are 32-bit and it keeps a style byte and layout data per byte,
    /// so a text near 2 GiB would break it long before memory runs out.
    std::size_t viewLimit = std::size_t{256} << 20;
    /// Above this many lines a wrapping pane shows its lines unwrapped: the editor would wrap
    /// every line of the document in the background, which for a million lines keeps a core
    /// busy for minutes, and jumping to the end would wait for all of it.
    long wrapLineLimit = 20000;
    /// A pane whose text is saved nowhere (or only by an action of its own) takes no edits;
    /// its text can still be selected and copied.
    bool readOnly = false;
};

/// The colours a pane is drawn in. They come from the palette, so that a pane looks like the
/// desktop's other text fields, light or dark; text that the palette's own pairing would leave
/// hard to read (a dark theme's text colour on a dark base) is drawn in black or white.
struct PaneColours {
    QColor text;
    QColor background;
    QColor selectionText;
    QColor selectionBackground;
    QColor caret;
    QColor marginText;
    QColor marginBackground;

    static PaneColours from(const QPalette& palette);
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
    /// A view of a pane that only its owner writes (the protocol): the user reads it, and
    /// can select and copy, but not type into it.
    PaneView(const Pane& pane, PaneLook look, Guard guard, QWidget* parent = nullptr);

    const Pane& pane() const noexcept { return pane_; }
    /// The editor's bytes.
    std::string bytes() const;
    /// True when the editor shows the model's current text.
    bool upToDate() const;
    /// True when the model is larger than the editor takes: the editor then shows its start
    /// and a last line that says how much is left out, and cannot be edited.
    bool truncated() const noexcept { return truncated_; }
    /// True when long lines are wrapped now (the look asks for it and the text is small enough).
    bool wrapping() const;
    /// The colours the editor draws in now; they follow the widget's palette.
    const PaneColours& colours() const noexcept { return colours_; }
    /// The last line of a view that shows only the first shown bytes of a model of total bytes.
    static std::string omissionNotice(std::size_t shown, std::size_t total);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();
    void modelChanged();
    void sync();
    void syncNow();
    void showHead(const std::string& text, bool headShown);
    void applyWrap();
    void insertUnwrapped(const char* bytes, std::size_t size);
    void replaceAll(const std::string& text);
    void appendTail(const std::string& text);
    void userEdited();

    const Pane& pane_;
    /// The pane the user's edits go to; none for a read-only view.
    Pane* editable_ = nullptr;
    PaneLook look_;
    Guard guard_;
    DeferredCall* syncCall_;
    std::uint64_t shownRevision_ = 0;
    /// The model's bytes that the editor holds (without the notice of a truncated view).
    std::size_t shownSize_ = 0;
    bool applying_ = false;
    bool truncated_ = false;
    /// The model's bytes that a truncated view shows before its notice.
    std::size_t headSize_ = 0;
    PaneColours colours_;
};
