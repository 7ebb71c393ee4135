#include "ui/PaneView.h"

#include "core/controls/Pane.h"
#include "ui/DeferredCall.h"

#include <QFont>

PaneView::PaneView(Pane& pane, PaneLook look, Guard guard, QWidget* parent)
    : QsciScintilla(parent), pane_(pane), guard_(std::move(guard)),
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
    SendScintilla(SCI_STYLECLEARALL);

    for (int margin = 0; margin < 5; ++margin) {
        setMarginWidth(margin, 0);
    }
    setFolding(NoFoldStyle);
    setWrapMode(look.wrap ? WrapWord : WrapNone);
    // A layout cache of the whole document would lay out every line of a large wrapped text
    // before showing it; the visible page is enough.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    SendScintilla(SCI_SETHSCROLLBAR, look.horizontalScrollBar && !look.wrap ? 1 : 0);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setFrameShape(QFrame::StyledPanel);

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
    if (upToDate() || !isVisible() || pane_.updatesSuspended()) {
        return;
    }
    const std::string& text = pane_.text();
    applying_ = true;
    // Only appends since the last update: the editor takes the new tail in one call.
    if (pane_.replacedRevision() <= shownRevision_ && text.size() >= shownSize_) {
        appendTail(text);
    } else {
        replaceAll(text);
    }
    applying_ = false;
    shownRevision_ = pane_.revision();
    shownSize_ = text.size();
}

void PaneView::insertUnwrapped(const char* bytes, std::size_t size) {
    // Inserting into a wrapping editor costs per line; wrapping afterwards is done for the
    // visible lines first and for the rest while the editor is idle.
    const long wrap = SendScintilla(SCI_GETWRAPMODE);
    if (wrap != SC_WRAP_NONE) {
        SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    }
    // Appending with a length keeps NUL bytes, which a plain set-text call would cut off.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(size), bytes);
    if (wrap != SC_WRAP_NONE) {
        SendScintilla(SCI_SETWRAPMODE, wrap);
    }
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
    if (applying_) {
        return;
    }
    const std::string typed = bytes();
    guard_([&] { pane_.setText(typed); });
    shownRevision_ = pane_.revision();
    shownSize_ = pane_.text().size();
    if (pane_.text() != typed) {
        // The model keeps its line breaks as CR LF; the editor shows what the model holds.
        const long position = SendScintilla(SCI_GETCURRENTPOS);
        const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
        applying_ = true;
        replaceAll(pane_.text());
        applying_ = false;
        SendScintilla(SCI_GOTOPOS, position);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
    }
}
