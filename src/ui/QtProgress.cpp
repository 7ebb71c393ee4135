#include "ui/QtProgress.h"

#include "platform/Paths.h"
#include "ui/PendingEvents.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QProgressDialog>

#include <algorithm>
#include <climits>

QtProgress::~QtProgress() {
    finish();
}

void QtProgress::start(const std::string& title) {
    finish();
    title_ = title;
    cancelled_ = false;
    running_.start();
    sinceRefresh_.start();
}

bool QtProgress::update(std::size_t done, std::size_t total, std::string_view folder) {
    if (cancelled_) {
        return false;
    }
    if (dialog_ == nullptr) {
        if (running_.elapsed() < delayMs) {
            return true;
        }
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(messageText(title_));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(420);
        QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
        dialog_->show();
    } else if (sinceRefresh_.elapsed() < refreshMs) {
        return true;
    }
    sinceRefresh_.restart();
    if (total == 0 || done > total) {
        // Without a total the bar could only guess: it shows that work goes on.
        dialog_->setRange(0, 0);
        dialog_->setLabelText(
            windowText("%1 files\n%2")
                .arg(QString::number(done), toUnicode(platform::shownPath(folder))));
    } else {
        // The bar counts in steps that fit its int range, however many files there are.
        const std::size_t scale = std::max<std::size_t>(1, total / INT_MAX + 1);
        dialog_->setRange(0, static_cast<int>(total / scale));
        dialog_->setValue(static_cast<int>(done / scale));
        dialog_->setLabelText(windowText("%1 of %2 files\n%3")
                                  .arg(QString::number(done), QString::number(total),
                                       toUnicode(platform::shownPath(folder))));
    }
    // Repaints the window and serves the dialog's Cancel; the dialog keeps the window's own
    // input away, so no other operation starts meanwhile.
    handlePendingEvents();
    return !cancelled_;
}

void QtProgress::finish() {
    if (dialog_ != nullptr) {
        dialog_->hide();
        delete dialog_;
    }
    dialog_ = nullptr;
}
