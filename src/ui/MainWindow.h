#pragma once

#include <QMainWindow>

class TMainForm;

/// The tool's window, bound to the form model.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(TMainForm& form, QWidget* parent = nullptr);

private:
    TMainForm& form_;
};
