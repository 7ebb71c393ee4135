#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class TMainForm;

/// The short list of the folders where the game was found on this computer, above the
/// folder tree of the directory page. Choosing one is choosing that folder in the tree.
class FoundGamesList : public QWidget {
    Q_OBJECT

public:
    explicit FoundGamesList(TMainForm& form, QWidget* parent = nullptr);

    QListWidget* list() const noexcept { return list_; }
    /// Says that a search runs again, or why the last one stopped early.
    QLabel* note() const noexcept { return note_; }
    /// Brings the list in line with the form's.
    void refresh();

private:
    void choose(int row);

    TMainForm& form_;
    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
};
