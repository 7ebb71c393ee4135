#include "ui/ToolBarIcon.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

QIcon toolBarIcon(QStyle::StandardPixmap picture, const QPalette& palette) {
    const QPixmap normal = QApplication::style()->standardIcon(picture).pixmap(16, 16);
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
    static_cast<void>(palette);
    return icon;
}
