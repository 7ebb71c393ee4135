#include "ui/MainWindow.h"

#include "core/TMainForm.h"

MainWindow::MainWindow(TMainForm& form, QWidget* parent) : QMainWindow(parent), form_(form) {
    setWindowTitle(QStringLiteral("Quorrel"));
}
