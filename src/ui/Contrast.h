#pragma once

#include <QColor>

/// The relative luminance of a colour as the web's accessibility guidelines define it:
/// 0 for black, 1 for white, from the linearised sRGB channels.
double relativeLuminance(const QColor& colour);

/// How far two colours stand apart, from 1:1 (the same) to 21:1 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

/// The least contrast that keeps normal text readable.
inline constexpr double readableContrast = 4.5;

/// The wanted colour where it reads on the background at least as well as minimum asks;
/// otherwise black or white, whichever stands out more. A theme can pair a dark text colour
/// with a dark base, and a pane must stay readable with it.
QColor readableOn(const QColor& background, const QColor& wanted,
                  double minimum = readableContrast);

/// The colour as it shows over the background: a colour with transparency is blended into it.
QColor composedOn(const QColor& background, const QColor& colour);

/// The wanted colour where it reads on the background at least as well as minimum asks;
/// otherwise the colour nearest to it on the way to the strong one (or to black or white,
/// where even that does not read) that does: a dimmed text stays dimmed, only readable.
QColor dimmedOn(const QColor& background, const QColor& wanted, const QColor& strong,
                double minimum = readableContrast);

class QPalette;
/// The palette with the texts that a theme may leave hard to read made readable on their
/// backgrounds: placeholder texts, the selected row's text (with and without the focus) and
/// links, and the text of fields and boxes the user cannot change.
QPalette readablePalette(const QPalette& palette);
