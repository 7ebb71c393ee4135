/*
 * Names the font families in order of preference and sets the height in pixels, independent of the
 * screen's dots per inch.
 */
#include "ui/ControlFont.h"

#include <QStringList>

QFont controlFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
