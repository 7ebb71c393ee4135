#pragma once

#include "core/services/StartedProcess.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

/// One start of the game, from saving its settings to its report, as a state machine:
///
///   Idle → Saving → Starting → Running → LoadingLogs → Reporting → Done
///                      │          │            │            │
///                      └──────────┴─── Failed ─┴────────────┘
///                                 └─── Detached (the player stopped waiting; the game runs on)
///
/// The form drives the steps; the session says which step it is in, so that whatever must not
/// touch the game's files while they are the game's follows from the state alone. The game's
/// folder is fixed when the session begins. While the game runs, a timer ticks a few times a
/// second (runningTick): the place where work that follows the running game hooks in, served
/// whenever the window handles its events.
class GameSession : public QObject {
    Q_OBJECT

public:
    enum class State {
        Idle,
        Saving,
        Starting,
        Running,
        LoadingLogs,
        Reporting,
        Done,
        Failed,
        Detached
    };

    /// How often runningTick comes while the game runs.
    static constexpr std::chrono::milliseconds tickInterval{250};

    explicit GameSession(QObject* parent = nullptr);
    ~GameSession() override;

    State state() const noexcept { return state_; }
    /// From saving to the report the game's files and folder are the session's: nothing else
    /// may change them.
    bool holdsGameFiles() const noexcept;
    /// The game is being started or runs, and the session waits for it.
    bool gameRunning() const noexcept {
        return state_ == State::Starting || state_ == State::Running;
    }
    /// The game's folder (absolute), as it was when the session began.
    const std::string& gameFolder() const noexcept { return gameFolder_; }
    /// How the game ended, once the wait has seen it end.
    const platform::ProcessEnd& ending() const noexcept { return ending_; }

    /// A new session in the folder; the one before must have ended.
    void begin(std::string gameFolder);
    void starting();
    /// The game was started: the session holds it until it has ended.
    void running(std::unique_ptr<StartedProcess> process);
    /// Waits for the game in slices of at most the given time, and lets the window handle its
    /// events (pump) between them, until the game has ended or the player stopped waiting
    /// (the session is then Detached). A game that ends within the first slice is followed by
    /// no event handling. Releases the session's hold on the game.
    void waitForEnd(std::chrono::milliseconds slice, const std::function<void()>& pump);
    /// While the game runs: the next tick comes as soon as the window handles its events
    /// again, for work that has more to do than one tick took.
    void tickSoon();
    /// The player stops waiting: the wait returns at its next turn and the game runs on.
    void detach() noexcept { detachRequested_ = true; }
    void loadingLogs();
    void reporting();
    void done();
    /// Ends a session that has not ended yet as failed; nothing for one that has.
    void fail();

signals:
    void stateChanged(GameSession::State from, GameSession::State to);
    /// While the game runs, every tickInterval.
    void runningTick();

private:
    void enter(State state);

    State state_ = State::Idle;
    std::string gameFolder_;
    std::unique_ptr<StartedProcess> process_;
    platform::ProcessEnd ending_;
    bool detachRequested_ = false;
    QTimer runningTimer_;
    QTimer soonTimer_;
};
