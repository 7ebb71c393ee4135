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
