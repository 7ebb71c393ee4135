#pragma once

#include <QObject>

#include <string>
#include <vector>

/// A pick-only drop-down list. Filling it or setting its choice from the program raises
/// only stateChanged() (for the view); a choice by the user raises selected(), then changed().
class ComboBox : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<std::string>& items() const noexcept { return items_; }
    /// Replaces the items; nothing is chosen afterwards.
    void setItems(std::vector<std::string> items);

    /// The chosen item's index, -1 when nothing is chosen.
    int itemIndex() const noexcept { return itemIndex_; }
    void setItemIndex(int index);
    /// The chosen item's text; empty when nothing is chosen.
    std::string text() const;

    /// The user chose the item.
    void choose(int index);

signals:
    void selected();
    void changed();
    void stateChanged();

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};
