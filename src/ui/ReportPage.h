#pragma once

#include <QWidget>

class Action;
class QPushButton;
class TMainForm;

/// The Report page: the report pane, and below it the offer of a repair while the model
/// offers one (after an audit that found files that are not the build's).
class ReportPage : public QWidget {
    Q_OBJECT
public:
    ReportPage(TMainForm& form, QWidget* pane, QWidget* parent = nullptr);

    QPushButton* repairButton() const noexcept { return repair_; }

private:
    void follow();

    TMainForm& form_;
    QPushButton* repair_;
    QWidget* offer_ = nullptr;
};
