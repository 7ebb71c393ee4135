/*
 * Measures how well one colour reads on another and adjusts palette colours that fall short. The
 * ratio comes from relative luminance; readableOn replaces a poor colour with black or white,
 * while dimmedOn moves it towards a stronger colour only as far as needed. readablePalette applies
 * both to a copy of the palette. Luminance ignores alpha, so see-through colours are composed on
 * their background before they are measured.
 */
#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

#include <QPalette>

namespace {

// Undoes the sRGB curve for a channel from 0 to 1: a straight line near black, a power curve above
// it. 0.5 becomes about 0.214.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& wanted, double minimum) {
    if (contrastRatio(background, wanted) >= minimum) {
        return wanted;
    }
    // On an opaque background the better of the two reaches at least about 4.58, enough for the
    // default minimum; a caller that asks for 7 may get less.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

// Alpha 1 gives the colour itself, alpha 0 the background. The result is opaque, and the
// background's own alpha is ignored.
QColor composedOn(const QColor& background, const QColor& colour) {
    const QColor fg = colour.toRgb();
    const QColor bg = background.toRgb();
    const double a = fg.alphaF();
    return QColor::fromRgbF(static_cast<float>(fg.redF() * a + bg.redF() * (1 - a)),
                            static_cast<float>(fg.greenF() * a + bg.greenF() * (1 - a)),
                            static_cast<float>(fg.blueF() * a + bg.blueF() * (1 - a)));
}

QColor dimmedOn(const QColor& background, const QColor& wanted, const QColor& strong,
                double minimum) {
    const QColor bg = composedOn(Qt::white, background);
    const QColor from = composedOn(bg, wanted);
    if (contrastRatio(bg, from) >= minimum) {
        // Handed back as given, with its transparency, not as the blend that was measured.
        return wanted;
    }
    const QColor to = readableOn(bg, composedOn(bg, strong), minimum);
    // A little above the least, so that rounding to whole channels does not fall below it.
    const double goal = minimum + 0.05;
    constexpr int steps = 64;
    // The first step to reach the goal wins, which keeps the text as dim as it may be. For #c0c0c0
    // on white with black as the strong colour, each step takes 3 off 192: step 24 gives 120,
    // about 4.4, and step 25 gives 117, about 4.6, which passes 4.55 and is returned.
    for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const QColor mixed =
            QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                             static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                             static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
        const QColor whole(mixed.rgb());
        if (contrastRatio(bg, whole) >= goal) {
            return whole;
        }
    }
    return to;
}

QPalette readablePalette(const QPalette& palette) {
    QPalette p = palette;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
    for (const QPalette::ColorGroup group : groups) {
        const QColor base = p.color(group, QPalette::Base);
        const QColor text = p.color(group, QPalette::Text);
        p.setColor(group, QPalette::PlaceholderText,
                   dimmedOn(base, p.color(group, QPalette::PlaceholderText), text));
        // A see-through highlight is judged as it looks over the base.
        const QColor highlight = composedOn(base, p.color(group, QPalette::Highlight));
        p.setColor(group, QPalette::HighlightedText,
                   readableOn(highlight,
                              composedOn(highlight, p.color(group, QPalette::HighlightedText))));
    }
    // Links stand on the window (a label) or on the base (a text pane).
    for (const QPalette::ColorRole link : {QPalette::Link, QPalette::LinkVisited}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QColor colour = p.color(group, link);
            for (const QPalette::ColorRole surface : {QPalette::Window, QPalette::Base}) {
                // The base starts from the colour the window step left, so the link moves again
                // only if it does not read there.
                colour = dimmedOn(p.color(group, surface), colour, p.color(group, QPalette::Text));
            }
            p.setColor(group, link, colour);
        }
    }
    // A field or box the user cannot change still shows a value to read: dimmed, not faded
    // away.
    p.setColor(QPalette::Disabled, QPalette::Text,
               dimmedOn(p.color(QPalette::Disabled, QPalette::Base),
                        p.color(QPalette::Disabled, QPalette::Text),
                        p.color(QPalette::Active, QPalette::Text)));
    // A box's caption stands on the window or on a page, which styles draw a lighter shade of
    // the button colour (up to about a third lighter for a dark one): it reads on each of them.
    const QColor strong = p.color(QPalette::Active, QPalette::WindowText);
    QColor caption = p.color(QPalette::Disabled, QPalette::WindowText);
    const QColor button = p.color(QPalette::Disabled, QPalette::Button);
    // The caption is carried from surface to surface, each step starting from the last result;
    // lighter(120) is 1.2 times as bright.
    for (const QColor& surface : {p.color(QPalette::Disabled, QPalette::Window), button,
                                  button.lighter(120), button.lighter(135)}) {
        caption = dimmedOn(surface, caption, strong);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, caption);
    return p;
}
