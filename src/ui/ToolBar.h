#pragma once

#include <QFrame>
#include <QStyle>

#include <functional>
#include <vector>

class Action;
class QAction;
class QToolButton;
class TMainForm;
class ToolBarSpacer;

/// The bar of buttons under the menu: Start game, Generate report, Save settings, the hash
/// table button and Exit, which the spacer keeps at the bar's right end.
class ToolBar : public QFrame {
    Q_OBJECT

public:
    using ActionFor = std::function<QAction*(const Action&)>;

    ToolBar(TMainForm& form, ActionFor actionFor, QWidget* parent = nullptr);

    /// The items left to right: buttons, separators and the spacer.
    const std::vector<QWidget*>& items() const noexcept { return items_; }
    QToolButton* hashTableButton() const noexcept { return hashTable_; }
    QWidget* spacer() const noexcept;

    /// Brings the spacer and the hash table button in line with the form.
    void refresh();

signals:
    /// The bar took a new width.
    void widthChanged(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(QAction* action, const char* name);
    void addSeparator();
    void paintPictures();

    TMainForm& form_;
    ActionFor actionFor_;
    std::vector<QWidget*> items_;
    QToolButton* hashTable_ = nullptr;
    ToolBarSpacer* spacer_ = nullptr;
    struct Picture {
        QAction* action;
        QStyle::StandardPixmap picture;
    };
    std::vector<Picture> pictures_;
};
