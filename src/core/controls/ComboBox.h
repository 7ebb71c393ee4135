#pragma once

#include <QObject>

#include <string>
#include <vector>

/// A pick-only drop-down list. A change of its choice raises changed(), whether the user or
/// the program makes it; a choice by the user raises selected() first. Filling it is no change
/// of the choice: it raises only stateChanged() (for the view).
class ComboBox : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<std::string>& items() const noexcept { return items_; }
    /// Replaces the items and shows the item at shownIndex as chosen (nothing for -1 or an
    /// index out of range).
    void setItems(std::vector<std::string> items, int shownIndex = -1);

    /// The chosen item's index, -1 when nothing is chosen.
    int itemIndex() const noexcept { return itemIndex_; }
    /// Chooses the item from the program; -1 or an index out of range chooses nothing.
    void setItemIndex(int index);
    /// The chosen item's text; empty when nothing is chosen.
    std::string text() const;

    /// The user chose the item. Choosing the item already shown counts as a choice too: it
    /// is how the user takes the shown entry as the start location.
    void choose(int index);

signals:
    void selected();
    void changed();
    void stateChanged();

private:
    int validIndex(int index) const noexcept;

    std::vector<std::string> items_;
    int itemIndex_ = -1;
};
