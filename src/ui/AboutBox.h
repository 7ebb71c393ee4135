#pragma once

#include <QDialog>

class QLabel;
class TMainForm;

/// Help -> About Quorrel: the version, the Qt it runs on, where the tool keeps its files (a
/// link that opens the folder) and the licence.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(TMainForm& form, QWidget* parent = nullptr);

    /// The box's text as shown, with its link.
    QLabel* textLabel() const noexcept { return text_; }
    /// Opens the folder where the tool keeps its files, as the link does.
    void openFilesFolder();

    static QString licenceText();

private:
    TMainForm& form_;
    QLabel* text_ = nullptr;
};
