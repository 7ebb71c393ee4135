#pragma once

#include <QObject>

#include <functional>

/// Runs a function once when control returns to the event loop, however often it was
/// scheduled before that: model changes reach the widgets in one batch.
class DeferredCall : public QObject {
    Q_OBJECT

public:
    explicit DeferredCall(std::function<void()> call, QObject* parent = nullptr);

    void schedule();
    bool pending() const noexcept { return pending_; }

private:
    std::function<void()> call_;
    bool pending_ = false;
};
