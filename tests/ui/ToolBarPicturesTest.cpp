#include "support/FormHarness.h"
#include "ui/Contrast.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

/// How a picture looks on its bar: how far it stands out (the mean contrast of its pixels
/// with the bar, each counted by its opacity) and how far its own tones spread (the contrast
/// between its darker and lighter tenth of opaque pixels; 1 for a one-coloured shape).
struct PictureLook {
    double standOut = 1;
    double spread = 1;
};

PictureLook lookOf(const QImage& picture, const QColor& bar) {
    PictureLook look;
    double sum = 0;
    double weight = 0;
    std::vector<double> luminances;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            sum += c.alphaF() * contrastRatio(QColor(c.rgb()), bar);
            weight += c.alphaF();
            if (c.alpha() > 128) {
                luminances.push_back(relativeLuminance(c));
            }
        }
    }
    if (weight > 0) {
        look.standOut = sum / weight;
    }
    if (!luminances.empty()) {
        std::sort(luminances.begin(), luminances.end());
        look.spread = (luminances[luminances.size() * 9 / 10] + 0.05) /
                      (luminances[luminances.size() / 10] + 0.05);
    }
    return look;
}

class ToolBarPicturesTest : public ::testing::Test {
protected:
    ToolBarPicturesTest() : window(*harness.form) {
        harness.form->FormCreate();
        window.show();
        settle();
    }

    QImage picture(const Action& action) const {
        return window.actionFor(action)->icon().pixmap(16, 16).toImage();
    }

    struct Picture {
        const Action* action;
        QStyle::StandardPixmap drawn;
    };
    std::vector<Picture> pictures() const {
        TMainForm& f = *harness.form;
        return {{&f.a4StartGame, QStyle::SP_MediaPlay},
                {&f.a4Analyse, QStyle::SP_FileDialogDetailedView},
                {&f.a4SaveSettings, QStyle::SP_DialogSaveButton},
                {&f.a4GenerateBuildHashTable, QStyle::SP_BrowserReload},
                {&f.a4Exit, QStyle::SP_DialogCloseButton}};
    }

    FormHarness harness;
    MainWindow window;
};

QPalette darkBar(QPalette p, QColor bar, QColor ink) {
    for (const auto role : {QPalette::Button, QPalette::Window}) {
        p.setColor(QPalette::All, role, bar);
    }
    for (const auto role : {QPalette::ButtonText, QPalette::WindowText}) {
        p.setColor(QPalette::All, role, ink);
    }
    return p;
}

TEST_F(ToolBarPicturesTest, OnALightBarThePicturesAreTheStylesOwn) {
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.action->name());
        const QImage own =
            QApplication::style()->standardIcon(p.drawn).pixmap(16, 16).toImage().convertToFormat(
                QImage::Format_ARGB32);
        EXPECT_EQ(picture(*p.action).convertToFormat(QImage::Format_ARGB32), own);
    }
}

TEST_F(ToolBarPicturesTest, OnADarkBarEveryPictureStandsOutAndKeepsWhatItShowsInside) {
    const QPalette light = window.palette();
    std::vector<PictureLook> lightLooks;
    for (const Picture& p : pictures()) {
        lightLooks.push_back(lookOf(picture(*p.action), light.color(QPalette::Button)));
    }
    struct Bar {
        QColor bar;
        QColor ink;
    };
    for (const Bar& b :
         {Bar{QColor(30, 30, 30), QColor(230, 230, 230)},
          Bar{QColor(53, 53, 53), QColor(238, 238, 236)}, Bar{QColor(70, 60, 90), Qt::white}}) {
        SCOPED_TRACE(b.bar.name().toStdString());
        window.setPalette(darkBar(light, b.bar, b.ink));
        settle();
        for (std::size_t i = 0; i < pictures().size(); ++i) {
            SCOPED_TRACE(pictures()[i].action->name());
            const PictureLook look = lookOf(picture(*pictures()[i].action), b.bar);
            // As a control beside text must stand out from its background.
            EXPECT_GE(look.standOut, 3.0);
            // A picture drawn in one colour would be a solid blob where the style draws lines
            // on a filling (the report's sheet, the disk).
            EXPECT_GE(look.spread, lightLooks[i].spread * 0.85);
        }
    }
    // Back on the light bar, the pictures are the light ones again.
    window.setPalette(light);
    settle();
    for (std::size_t i = 0; i < pictures().size(); ++i) {
        const PictureLook look =
            lookOf(picture(*pictures()[i].action), light.color(QPalette::Button));
        EXPECT_DOUBLE_EQ(look.standOut, lightLooks[i].standOut);
    }
}

} // namespace
