/*
 * Checks that the window can be used with a screen reader and without a mouse. The fixture turns
 * through the outer pages and, on the page that holds the nested system tabs, through those as
 * well, handing the callback a caption once the events have settled. The first test combines that
 * walk with a filter for the widgets that take the focus, and asks the accessibility interface for
 * their names. The other two search the widget tree directly, so they turn no pages. Tests that
 * need a game call findGame() before they look at anything.
 */
#include "support/WindowTest.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Every page of the window shown in turn, with all its pages visible.
class AccessibleWindow : public SystemModeWindowTest {
protected:
    // A page without the nested tabs counts as one inner step and is reported by its own caption;
    // with several nested tabs the visitor runs once for each, with "outer/inner" as the caption.
    template <typename Visit> void onEveryPage(Visit visit) {
        QTabWidget* pages = window->pageControl();
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QTabWidget* system = window->systemPages();
            const int inner = pages->currentWidget()->isAncestorOf(system) ? system->count() : 1;
            for (int s = 0; s < inner; ++s) {
                if (inner > 1) {
                    system->setCurrentIndex(s);
                }
                // Has to come before the visit: focusable() asks isVisible(), which holds only for
                // widgets of the page now in front.
                settle();
                visit(pages->tabText(p) + (inner > 1 ? u'/' + system->tabText(s) : QString()));
            }
        }
    }

    // Bits are tested, not equality, so StrongFocus counts because it contains TabFocus, while
    // ClickFocus does not. A widget with a focus proxy is left out, since the proxy receives the
    // focus in its place.
    std::vector<QWidget*> focusable() const {
        std::vector<QWidget*> widgets;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0 &&
                w->focusProxy() == nullptr) {
                widgets.push_back(w);
            }
        }
        return widgets;
    }
};

} // namespace

TEST_F(AccessibleWindow, EveryControlThatTakesTheFocusHasAName) {
    findGame();
    // Without this count a walk that met no controls would pass.
    int walked = 0;
    onEveryPage([&](const QString& page) {
        for (QWidget* w : focusable()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(face, nullptr);
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
                << page.toStdString() << ": " << w->metaObject()->className() << " "
                << w->objectName().toStdString();
            ++walked;
        }
    });
    // The panes, the trees, the list and the settings' controls were among them.
    EXPECT_GT(walked, 20);
}

TEST_F(AccessibleWindow, PanesTreesAndListsAreReachedWithTheKeyboard) {
    findGame();
    std::vector<std::string> unreachable;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool content = qobject_cast<QAbstractScrollArea*>(w) != nullptr &&
                             w->parentWidget() != nullptr &&
                             qobject_cast<QAbstractScrollArea*>(w->parentWidget()) == nullptr;
        if (content && !w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus) == 0 &&
            w->objectName() != QLatin1String("m4ZorvDirectory")) {
            unreachable.push_back(w->objectName().toStdString());
        }
    }
    // The message is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(unreachable.empty()) << unreachable.front();
}

TEST_F(AccessibleWindow, SettingsControlsAreNamedByTheirLabelsAndDescribedByTheirHints) {
    QWidget* first = window->findChild<QWidget*>(QStringLiteral("e4Firstname"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name),
              QStringLiteral("Firstname"));
    QWidget* debug = window->findChild<QWidget*>(QStringLiteral("cb4Debug"));
    ASSERT_NE(debug, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(debug);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Debug mode"));
    EXPECT_EQ(face->text(QAccessible::Description),
              QStringLiteral("Enable this if you want to generate error reports"));
}
