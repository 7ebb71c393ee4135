#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TMainForm;

/// The reports saved for the game, newest first: each can be opened on the Report page,
/// copied for a forum post, exported as HTML, deleted, or compared with the one before it.
class ReportsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportsDialog(TMainForm& form, QWidget* parent = nullptr);

    QTreeWidget* list() const noexcept { return list_; }
    /// What the last comparison found.
    QPlainTextEdit* comparison() const noexcept { return comparison_; }
    QPushButton* button(const char* name) const;

    /// Reads the folder again.
    void refill();

private:
    /// The path of the report chosen in the list; "" when none is.
    std::string chosen() const;
    void openReport();
    void copyMarkdown();
    void copyBBCode();
    void exportHtml();
    void remove();
    void compare();
    void updateButtons();
    void showResult();

    TMainForm& form_;
    QTreeWidget* list_;
    QPlainTextEdit* comparison_;
    QLabel* result_ = nullptr;
    std::vector<QPushButton*> buttons_;
};
