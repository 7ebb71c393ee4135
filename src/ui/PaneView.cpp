#include "ui/PaneView.h"

#include "core/controls/Pane.h"
#include "ui/Contrast.h"
#include "ui/DeferredCall.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

#include <cstdint>
#include <utility>

PaneView::PaneView(Pane& pane, PaneLook look, Guard guard, QWidget* parent)
    : PaneView(std::as_const(pane), look, std::move(guard), parent) {
    editable_ = &pane;
    SendScintilla(SCI_SETREADONLY, truncated_ ? 1 : 0);
}

PaneView::PaneView(const Pane& pane, PaneLook look, Guard guard, QWidget* parent)
    : QsciScintilla(parent), pane_(pane), look_(look), guard_(std::move(guard)),
      syncCall_(new DeferredCall([this] { sync(); }, this)) {
    // Single-byte mode: the bytes go in and come out unchanged.
    setUtf8(false);
    SendScintilla(SCI_SETCODEPAGE, 0);
    setEolMode(EolWindows);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The editor sizes its fonts in points; the pane's height is given in pixels at 96 dpi.
    font.setPointSizeF(look.fontPixels * 72.0 / 96.0);
    setFont(font);
    // Also gives every style the default style's font.
    applyColours();

    for (int margin = 0; margin < 5; ++margin) {
        setMarginWidth(margin, 0);
    }
    setFolding(NoFoldStyle);
    // Without margins there is no line number column, whose width would be measured over
    // the whole document.
    applyWrap();
    // A layout cache of the whole document would lay out every line of a large wrapped text
    // before showing it; the visible page is enough.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setFrameShape(QFrame::StyledPanel);
    SendScintilla(SCI_SETREADONLY, look_.readOnly || editable_ == nullptr ? 1 : 0);

    connect(&pane_, &Pane::changed, this, &PaneView::modelChanged);
    connect(&pane_, &Pane::updatesResumed, this, &PaneView::modelChanged);
    connect(this, &QsciScintilla::textChanged, this, &PaneView::userEdited);
    modelChanged();
}

std::string PaneView::bytes() const {
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0) {
        return {};
    }
    // The character pointer gives the document's bytes in one piece, NUL bytes included.
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return std::string(data, length);
}

bool PaneView::upToDate() const {
    return shownRevision_ == pane_.revision();
}

bool PaneView::wrapping() const {
    return SendScintilla(SCI_GETWRAPMODE) != SC_WRAP_NONE;
}

std::string PaneView::omissionNotice(std::size_t shown, std::size_t total) {
    return "--- " + std::to_string(total - shown) + " more bytes of " + std::to_string(total) +
           " are not shown: the pane is too large to show whole ---";
}

PaneColours PaneColours::from(const QPalette& palette) {
    const auto colour = [&palette](QPalette::ColorRole role) {
        return palette.color(QPalette::Active, role);
    };
    PaneColours c;
    c.background = colour(QPalette::Base);
    c.text = readableOn(c.background, colour(QPalette::Text));
    c.selectionBackground = colour(QPalette::Highlight);
    c.selectionText = readableOn(c.selectionBackground, colour(QPalette::HighlightedText));
    c.caret = c.text;
    c.marginBackground = colour(QPalette::Window);
    c.marginText = readableOn(c.marginBackground, colour(QPalette::WindowText));
    return c;
}

void PaneView::applyColours() {
    colours_ = PaneColours::from(palette());
    const PaneColours& c = colours_;
    // The editor draws with colours of its own, which start as black on white whatever the
    // palette says: every colour it shows is set here.
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, c.text);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, c.background);
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, c.marginText);
    SendScintilla(SCI_STYLESETBACK, STYLE_LINENUMBER, c.marginBackground);
    for (unsigned long margin = 0; margin < 5; ++margin) {
        SendScintilla(SCI_SETMARGINBACKN, margin, c.marginBackground);
    }
    SendScintilla(SCI_SETFOLDMARGINCOLOUR, 1UL, c.marginBackground);
    SendScintilla(SCI_SETFOLDMARGINHICOLOUR, 1UL, c.marginBackground);
    SendScintilla(SCI_SETSELFORE, 1UL, c.selectionText);
    SendScintilla(SCI_SETSELBACK, 1UL, c.selectionBackground);
    SendScintilla(SCI_SETCARETFORE, c.caret);
}

void PaneView::changeEvent(QEvent* event) {
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        applyColours();
    }
}

void PaneView::showEvent(QShowEvent* event) {
    QsciScintilla::showEvent(event);
    if (!upToDate()) {
        sync();
    }
}

void PaneView::modelChanged() {
    if (!upToDate()) {
        syncCall_->schedule();
    }
}

void PaneView::sync() {
    // Called from the event loop: an error (memory for a huge text) is shown like any other
    // handler's and the loop goes on.
    guard_([this] { syncNow(); });
}

void PaneView::syncNow() {
    if (upToDate() || !isVisible() || pane_.updatesSuspended()) {
        return;
    }
    const std::string& text = pane_.text();
    applying_ = true;
    struct Applied {
        PaneView& view;
        ~Applied() { view.applying_ = false; }
    } applied{*this};
    SendScintilla(SCI_SETREADONLY, 0);
    const bool appendsOnly =
        pane_.replacedRevision() <= shownRevision_ && text.size() >= shownSize_;
    if (text.size() > look_.viewLimit) {
        showHead(text, appendsOnly && truncated_);
    } else if (appendsOnly && !truncated_) {
        // Only appends since the last update: the editor takes the new tail in one call.
        appendTail(text);
    } else {
        truncated_ = false;
        replaceAll(text);
    }
    // The shown text is only a part of the model: an edit there would replace the whole.
    SendScintilla(SCI_SETREADONLY, truncated_ || editable_ == nullptr || look_.readOnly ? 1 : 0);
    shownRevision_ = pane_.revision();
    shownSize_ = text.size();
}

void PaneView::showHead(const std::string& text, bool headShown) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    if (!headShown) {
        // The head ends at a line break, so the notice is a line of its own.
        std::size_t head = look_.viewLimit;
        const std::size_t lastBreak = head >= 2 ? text.rfind("\r\n", head - 2) : std::string::npos;
        if (lastBreak != std::string::npos) {
            head = lastBreak + 2;
        }
        SendScintilla(SCI_CLEARALL);
        insertUnwrapped(text.data(), head);
        headSize_ = head;
        truncated_ = true;
        SendScintilla(SCI_GOTOPOS, 0);
    }
    std::string notice = omissionNotice(headSize_, text.size());
    if (headSize_ > 0 && text.compare(headSize_ - 1, 1, "\n") != 0) {
        notice.insert(0, "\r\n");
    }
    // Only the notice changes while the model grows beyond what is shown.
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(headSize_),
                  SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<std::uintptr_t>(notice.size()), notice.c_str());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
}

void PaneView::applyWrap() {
    const bool wrap = look_.wrap && SendScintilla(SCI_GETLINECOUNT) <= look_.wrapLineLimit;
    SendScintilla(SCI_SETWRAPMODE, wrap ? SC_WRAP_WORD : SC_WRAP_NONE);
    // Lines that would have wrapped are reached by scrolling instead.
    SendScintilla(SCI_SETHSCROLLBAR, !wrap && (look_.horizontalScrollBar || look_.wrap) ? 1 : 0);
}

void PaneView::insertUnwrapped(const char* bytes, std::size_t size) {
    // Inserting into a wrapping editor costs per line; wrapping afterwards is done for the
    // visible lines first and for the rest while the editor is idle.
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    // Appending with a length keeps NUL bytes, which a plain set-text call would cut off.
    // The length is a uintptr_t: that overload takes text (on Windows, where long has 32
    // bits, an unsigned long would leave the choice ambiguous).
    SendScintilla(SCI_APPENDTEXT, static_cast<std::uintptr_t>(size), bytes);
    applyWrap();
}

void PaneView::replaceAll(const std::string& text) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    insertUnwrapped(text.data(), text.size());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_GOTOPOS, 0);
}

void PaneView::appendTail(const std::string& text) {
    const std::size_t tail = text.size() - shownSize_;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    insertUnwrapped(text.data() + shownSize_, tail);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    // Added lines are shown as they arrive, as a protocol is read.
    SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETLENGTH));
}

void PaneView::userEdited() {
    if (applying_ || editable_ == nullptr) {
        return;
    }
    guard_([this] {
        const std::string typed = bytes();
        editable_->setText(typed);
        shownRevision_ = pane_.revision();
        shownSize_ = pane_.text().size();
        if (pane_.text() != typed) {
            // The model keeps its line breaks as CR LF; the editor shows what the model holds.
            const long position = SendScintilla(SCI_GETCURRENTPOS);
            const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
            applying_ = true;
            struct Applied {
                PaneView& view;
                ~Applied() { view.applying_ = false; }
            } applied{*this};
            replaceAll(pane_.text());
            SendScintilla(SCI_GOTOPOS, position);
            SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
        }
    });
}
