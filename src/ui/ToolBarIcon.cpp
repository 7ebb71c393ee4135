#include "ui/ToolBarIcon.h"

#include "ui/Contrast.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

namespace {

/// The picture with every pixel's lightness turned over and its hue kept: dark lines become
/// light, light fillings dark, so that what the picture shows inside its outline stays.
QImage negative(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]).toHsl();
            line[x] = QColor::fromHsl(c.hslHue(), c.hslSaturation(), 255 - c.lightness(), c.alpha())
                          .rgba();
        }
    }
    return image;
}

/// How far the picture stands out from the colour behind it: the mean contrast of its
/// pixels, each counted by how opaque it is.
double standOut(const QImage& picture, const QColor& behind) {
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            sum += c.alphaF() * contrastRatio(QColor(c.red(), c.green(), c.blue()), behind);
            weight += c.alphaF();
        }
    }
    return weight > 0 ? sum / weight : 1;
}

} // namespace

QIcon toolBarIcon(QStyle::StandardPixmap picture, const QPalette& palette) {
    const QImage drawn =
        QApplication::style()->standardIcon(picture).pixmap(16, 16).toImage().convertToFormat(
            QImage::Format_ARGB32);
    // The style's pictures are made for a light bar. On a dark one, some (dark lines) would
    // vanish, others (light fillings with dark lines inside) still read. Drawing every pixel
    // in the bar's text colour would leave the latter solid blobs; the picture or its
    // negative, whichever stands out more, keeps both kinds readable.
    const QColor bar = palette.color(QPalette::Active, QPalette::Button);
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    QImage normal = drawn;
    if (bar.lightness() < ink.lightness()) {
        QImage turned = negative(drawn);
        if (standOut(turned, bar) > standOut(drawn, bar)) {
            normal = std::move(turned);
        }
    }

    QImage lighter = normal;
    for (int y = 0; y < lighter.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(lighter.scanLine(y));
        for (int x = 0; x < lighter.width(); ++x) {
            const QRgb c = line[x];
            line[x] =
                qRgba((qRed(c) + 255) / 2, (qGreen(c) + 255) / 2, (qBlue(c) + 255) / 2, qAlpha(c));
        }
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(lighter), QIcon::Active);
    return icon;
}
