/*
 * Keeps one game run as a state that the caller moves forward step by step, and holds the started
 * process while it waits for it. Each change of state goes through enter, which also stops the
 * timers outside Running and announces the change. Two timers feed the same runningTick signal,
 * one at a steady pace and one on request.
 */
#include "core/work/GameSession.h"

#include <QAbstractEventDispatcher>

#include <stdexcept>

GameSession::GameSession(QObject* parent) : QObject(parent) {
    runningTimer_.setInterval(tickInterval);
    connect(&runningTimer_, &QTimer::timeout, this, &GameSession::runningTick);
    // Started again before it fires, it still gives a single tick, so repeated requests do not
    // pile up.
    soonTimer_.setSingleShot(true);
    soonTimer_.setInterval(0);
    connect(&soonTimer_, &QTimer::timeout, this, &GameSession::runningTick);
}

GameSession::~GameSession() = default;

bool GameSession::holdsGameFiles() const noexcept {
    switch (state_) {
    case State::Saving:
    case State::Starting:
    case State::Running:
    case State::LoadingLogs:
    case State::Reporting:
        return true;
    case State::Idle:
    case State::Done:
    case State::Failed:
    case State::Detached:
        return false;
    }
    return false;
}

void GameSession::begin(std::string gameFolder) {
    if (holdsGameFiles()) {
        throw std::logic_error("a game session is running already");
    }
    gameFolder_ = std::move(gameFolder);
    detachRequested_ = false;
    ending_ = {};
    enter(State::Saving);
}

void GameSession::starting() {
    enter(State::Starting);
}

void GameSession::running(std::unique_ptr<StartedProcess> process) {
    process_ = std::move(process);
    enter(State::Running);
    // Timers need an event loop; without one (a program that only waits) nothing ticks.
    if (QAbstractEventDispatcher::instance() != nullptr) {
        runningTimer_.start();
    }
}

void GameSession::waitForEnd(std::chrono::milliseconds slice, const std::function<void()>& pump) {
    if (state_ != State::Running || !process_) {
        return;
    }
    process_->waitForEnd(slice);
    while (!process_->hasEnded() && !detachRequested_) {
        if (pump) {
            pump();
        }
        process_->waitForEnd(slice);
    }
    runningTimer_.stop();
    soonTimer_.stop();
    // A request to detach and the game's end can meet in one turn: the ending is then recorded and
    // the session still becomes Detached. After a plain end the state stays Running until the
    // caller moves on.
    if (process_->hasEnded()) {
        ending_ = process_->end();
    }
    process_.reset();
    if (detachRequested_) {
        enter(State::Detached);
    }
}

void GameSession::tickSoon() {
    if (state_ == State::Running && runningTimer_.isActive()) {
        soonTimer_.start();
    }
}

void GameSession::loadingLogs() {
    enter(State::LoadingLogs);
}

void GameSession::reporting() {
    enter(State::Reporting);
}

void GameSession::done() {
    enter(State::Done);
}

void GameSession::fail() {
    if (holdsGameFiles()) {
        runningTimer_.stop();
        soonTimer_.stop();
        process_.reset();
        enter(State::Failed);
    }
}

void GameSession::enter(State state) {
    if (state_ == state) {
        return;
    }
    const State from = state_;
    // Set before the signal, so a slot that asks for state() sees the new one.
    state_ = state;
    if (state != State::Running) {
        runningTimer_.stop();
        soonTimer_.stop();
    }
    emit stateChanged(from, state);
}
