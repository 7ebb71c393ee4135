#pragma once

#include "core/services/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

class QWidget;

/// The window's one binding of every job (a scan, the audit, the report): its progress as a
/// modal dialog over the main window, shown once the job has run for half a second: quick
/// work shows nothing; the dialog's Cancel cancels the job. While it is shown the window is
/// repainted and its Cancel button is served, a few times a second, however fast the work reports.
class QtProgress final : public Progress {
public:
    ~QtProgress() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    void start(const std::string& title) override;
    bool update(std::size_t done, std::size_t total, std::string_view folder) override;
    void finish() override;

    /// Whether the dialog is shown now.
    bool showing() const { return dialog_ != nullptr; }

    /// How long an operation runs unseen, and how often the shown dialog is refreshed.
    static constexpr qint64 delayMs = 500;
    static constexpr qint64 refreshMs = 250;

private:
    QWidget* parent_ = nullptr;
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer running_;
    QElapsedTimer sinceRefresh_;
    std::string title_;
    bool cancelled_ = false;
};
