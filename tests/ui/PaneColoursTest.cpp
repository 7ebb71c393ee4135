#include "core/controls/Pane.h"
#include "support/FormHarness.h"
#include "ui/Contrast.h"
#include "ui/MainWindow.h"
#include "ui/PaneView.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

std::string describe(const QColor& c) {
    return c.name().toStdString();
}

// --- The contrast measure ---------------------------------------------------------------------

TEST(ContrastTest, RatiosMatchTheGuidelinesReferenceValues) {
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {Qt::white, Qt::white, 1.0},
        // Mid grey #777 on white is the guidelines' well-known borderline case, 4.48:1.
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.478},
        {QColor(0xff, 0x00, 0x00), Qt::white, 3.998},
        {QColor(0x00, 0x00, 0xff), Qt::black, 2.444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.a) + " on " + describe(c.b));
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005);
    }
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::white), 1.0);
}

TEST(ContrastTest, ReadableOnKeepsAReadableColourAndReplacesAnUnreadableOne) {
    struct Case {
        QColor background;
        QColor wanted;
        QColor expected;
    };
    const Case cases[] = {
        {QColor(42, 42, 42), QColor(230, 230, 230), QColor(230, 230, 230)},
        {Qt::white, QColor(20, 20, 20), QColor(20, 20, 20)},
        // A dark theme's near-black text on its dark base: white reads there.
        {QColor(45, 45, 45), QColor(20, 20, 20), Qt::white},
        // Light grey text on a light base: black.
        {QColor(240, 240, 240), QColor(190, 190, 190), Qt::black},
        // Just below the limit on a mid grey: whichever of black and white stands out more.
        {QColor(0x77, 0x77, 0x77), Qt::white, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.wanted) + " on " + describe(c.background));
        const QColor got = readableOn(c.background, c.wanted);
        EXPECT_EQ(got.rgb(), c.expected.rgb());
        EXPECT_GE(contrastRatio(got, c.background), readableContrast);
    }
}

// --- The panes' colours -----------------------------------------------------------------------

/// A desktop's palette: the style's own light one, a dark one, and a dark one whose text
/// colour is nearly as dark as its base (what a dark desktop theme gives a widget that takes
/// the wrong colours).
struct PaletteCase {
    const char* name;
    std::function<QPalette()> make;
};

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

QPalette darkPalette() {
    QPalette p = lightPalette();
    const auto set = [&p](QPalette::ColorRole role, QColor c) {
        p.setColor(QPalette::All, role, c);
    };
    set(QPalette::Window, QColor(53, 53, 53));
    set(QPalette::WindowText, QColor(238, 238, 236));
    set(QPalette::Base, QColor(45, 45, 45));
    set(QPalette::AlternateBase, QColor(53, 53, 53));
    set(QPalette::Text, QColor(238, 238, 236));
    set(QPalette::Button, QColor(53, 53, 53));
    set(QPalette::ButtonText, QColor(238, 238, 236));
    set(QPalette::Highlight, QColor(21, 83, 158));
    set(QPalette::HighlightedText, Qt::white);
    return p;
}

QPalette darkPaletteWithDarkText() {
    QPalette p = darkPalette();
    p.setColor(QPalette::All, QPalette::Text, QColor(30, 30, 30));
    p.setColor(QPalette::All, QPalette::HighlightedText, QColor(15, 60, 120));
    p.setColor(QPalette::All, QPalette::WindowText, QColor(40, 40, 40));
    return p;
}

const std::vector<PaletteCase>& palettes() {
    static const std::vector<PaletteCase> cases = {
        {"light", lightPalette},
        {"dark", darkPalette},
        {"dark with dark text", darkPaletteWithDarkText},
    };
    return cases;
}

QColor editorColour(long value) {
    return QColor(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                  static_cast<int>((value >> 16) & 0xff));
}

/// Checks what a pane draws with against the palette it has: the palette's base as its
/// background, its text where that reads, and every pair at least readable.
void expectReadable(const PaneView& view, const QPalette& palette) {
    const PaneColours& c = view.colours();
    EXPECT_EQ(c.background.rgb(), palette.color(QPalette::Active, QPalette::Base).rgb());
    EXPECT_EQ(c.selectionBackground.rgb(),
              palette.color(QPalette::Active, QPalette::Highlight).rgb());
    EXPECT_GE(contrastRatio(c.text, c.background), readableContrast)
        << describe(c.text) << " on " << describe(c.background);
    EXPECT_GE(contrastRatio(c.selectionText, c.selectionBackground), readableContrast)
        << describe(c.selectionText) << " on " << describe(c.selectionBackground);
    EXPECT_GE(contrastRatio(c.marginText, c.marginBackground), readableContrast);
    EXPECT_GE(contrastRatio(c.caret, c.background), readableContrast);
    if (contrastRatio(palette.color(QPalette::Active, QPalette::Text), c.background) >=
        readableContrast) {
        EXPECT_EQ(c.text.rgb(), palette.color(QPalette::Active, QPalette::Text).rgb());
    }

    // The editor itself draws with them: its default style, the text's style and the caret.
    for (const long style : {long{QsciScintillaBase::STYLE_DEFAULT}, 0L}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(
            editorColour(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)).rgb(),
            c.text.rgb());
        EXPECT_EQ(
            editorColour(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style)).rgb(),
            c.background.rgb());
    }
    EXPECT_EQ(editorColour(view.SendScintilla(QsciScintillaBase::SCI_GETCARETFORE)).rgb(),
              c.caret.rgb());
    EXPECT_EQ(editorColour(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                              long{QsciScintillaBase::STYLE_LINENUMBER}))
                  .rgb(),
              c.marginBackground.rgb());
}

/// The application's palette for the length of a test.
class AppPalette {
public:
    explicit AppPalette(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    AppPalette(const AppPalette&) = delete;
    AppPalette& operator=(const AppPalette&) = delete;
    ~AppPalette() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

std::unique_ptr<PaneView> shownPane(Pane& pane) {
    auto view =
        std::make_unique<PaneView>(pane, PaneLook{}, [](const std::function<void()>& h) { h(); });
    view->resize(300, 120);
    view->show();
    settle();
    return view;
}

TEST(PaneColoursTest, APaneTakesItsColoursFromThePaletteItStartsWith) {
    for (const PaletteCase& p : palettes()) {
        SCOPED_TRACE(p.name);
        AppPalette palette(p.make());
        Pane pane;
        const auto view = shownPane(pane);
        expectReadable(*view, p.make());
    }
}

TEST(PaneColoursTest, APaneFollowsAPaletteChangeWhileItRuns) {
    for (const PaletteCase& from : palettes()) {
        for (const PaletteCase& to : palettes()) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            Pane pane;
            pane.setText("Protocol line\r\n");
            {
                // The desktop's palette changes: the application's palette follows it.
                AppPalette before(from.make());
                const auto view = shownPane(pane);
                AppPalette after(to.make());
                settle();
                expectReadable(*view, to.make());
            }
            {
                // A palette of the window's own reaches the pane through its parent.
                QWidget parent;
                auto* view = new PaneView(
                    pane, PaneLook{}, [](const std::function<void()>& h) { h(); }, &parent);
                parent.setPalette(from.make());
                parent.show();
                settle();
                parent.setPalette(to.make());
                settle();
                expectReadable(*view, to.make());
            }
        }
    }
}

/// The pixel of the image that stands out most from the background colour.
double strongestContrast(const QImage& image, const QColor& background) {
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

/// The colour most pixels of the image have.
QRgb commonestColour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

TEST(PaneColoursTest, ThePaneIsDrawnReadablyInEveryPalette) {
    for (const PaletteCase& p : palettes()) {
        SCOPED_TRACE(p.name);
        AppPalette palette(p.make());
        Pane pane;
        pane.setText("W W W W M M M M\r\nsecond line\r\n");
        const auto view = shownPane(pane);
        const PaneColours& c = view->colours();
        const QColor base = p.make().color(QPalette::Active, QPalette::Base);

        // The first line, from the text's start to the end of the last letter.
        const QRect area = view->viewport()->geometry();
        const auto lineEnd = static_cast<int>(
            view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 15L));
        const auto lineHeight =
            static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        ASSERT_GT(lineEnd, 20);
        const QRect line(area.left() + 2, area.top(), lineEnd - 2, lineHeight);
        QImage image = view->grab(line).toImage();
        ASSERT_FALSE(image.isNull());
        // Its background is the palette's base, and its letters stand out from it as the
        // text colour does.
        EXPECT_EQ(commonestColour(image), base.rgb());
        EXPECT_GE(strongestContrast(image, base), readableContrast);
        EXPECT_GE(strongestContrast(image, base), contrastRatio(c.text, base) * 0.8);

        // Selected, the line shows the selection's colours, as readable.
        view->selectAll();
        settle();
        image = view->grab(line).toImage();
        EXPECT_EQ(commonestColour(image), c.selectionBackground.rgb());
        EXPECT_GE(strongestContrast(image, c.selectionBackground), readableContrast);
    }
}

// --- The window's panes and pictures ----------------------------------------------------------

TEST(PaneColoursTest, EveryPaneOfTheWindowFollowsADarkPalette) {
    FormHarness harness({"system"});
    MainWindow window(*harness.form);
    harness.form->FormCreate();
    window.show();
    settle();
    const QList<PaneView*> panes = window.findChildren<PaneView*>();
    // Protocol, Report, Help and the System pages' panes.
    ASSERT_GE(panes.size(), 4);
    {
        AppPalette dark(darkPaletteWithDarkText());
        settle();
        for (qsizetype i = 0; i < panes.size(); ++i) {
            SCOPED_TRACE(i);
            expectReadable(*panes[i], darkPaletteWithDarkText());
        }
    }
    settle();
    for (qsizetype i = 0; i < panes.size(); ++i) {
        SCOPED_TRACE(i);
        expectReadable(*panes[i], QApplication::palette());
    }
}

} // namespace
