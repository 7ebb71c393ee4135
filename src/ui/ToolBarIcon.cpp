#include "ui/ToolBarIcon.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

QIcon toolBarIcon(QStyle::StandardPixmap picture, const QPalette& palette) {
    QPixmap normal = QApplication::style()->standardIcon(picture).pixmap(16, 16);
    const QColor ink = palette.color(QPalette::ButtonText);
    if (palette.color(QPalette::Button).lightness() < ink.lightness()) {
        // The style's pictures are dark lines meant for a light bar; on a dark one they are
        // drawn in the bar's text colour, which the palette makes readable there.
        QImage shape = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shape.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
            for (int x = 0; x < shape.width(); ++x) {
                line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(line[x]));
            }
        }
        normal = QPixmap::fromImage(shape);
    }
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] =
                qRgba((qRed(c) + 255) / 2, (qGreen(c) + 255) / 2, (qBlue(c) + 255) / 2, qAlpha(c));
        }
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
    return icon;
}
