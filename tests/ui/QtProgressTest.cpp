#include "ui/QtProgress.h"
#include "support/ShownPath.h"

#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// The dialog as the user sees it after an update: its bar's range and value and its text.
struct Shown {
    int minimum;
    int maximum;
    int value; // only where the bar has a range
    std::string label;
};

TEST(QtProgress, TheBarShowsAKnownTotalAndIsBusyWithoutOneOrPastIt) {
    struct Case {
        const char* name;
        std::size_t done;
        std::size_t total;
        Shown shown;
    };
    const Case cases[] = {
        {"a total", 3, 10, {0, 10, 3, "3 of 10 files\nprogram\\Ships"}},
        {"the total reached", 10, 10, {0, 10, 10, "10 of 10 files\nprogram\\Ships"}},
        {"no total", 3, 0, {0, 0, -1, "3 files\nprogram\\Ships"}},
        {"past the estimate", 11, 10, {0, 0, -1, "11 files\nprogram\\Ships"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QtProgress progress;
        progress.setParent(&window);
        progress.start("Generating hash values");
        // Quick work shows nothing; the dialog comes once the work has run for a while.
        EXPECT_TRUE(progress.update(1, 10, "program"));
        EXPECT_FALSE(progress.showing());
        QTest::qWait(static_cast<int>(QtProgress::delayMs) + 20);
        EXPECT_TRUE(progress.update(c.done, c.total, "program\\Ships"));
        ASSERT_TRUE(progress.showing());
        const auto* dialog = window.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->minimum(), c.shown.minimum);
        EXPECT_EQ(dialog->maximum(), c.shown.maximum);
        if (c.shown.maximum > 0) {
            EXPECT_EQ(dialog->value(), c.shown.value);
        }
        EXPECT_EQ(dialog->labelText().toStdString(), shown(c.shown.label));
        progress.finish();
        EXPECT_FALSE(progress.showing());
    }
}

} // namespace
