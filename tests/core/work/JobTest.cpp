/*
 * Runs jobs against a fake progress box and checks what the caller gets back, which state the job
 * ends in and that the box is closed again. A body that returns gives its value and Done, a
 * cancelled one gives an empty optional and Cancelled, and one that throws passes its exception on
 * and leaves Failed. Lines added by the body are signalled while it runs and taken out afterwards.
 */
#include "core/work/Job.h"

#include "support/FakeProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using State = Job::State;

TEST(Job, RunsItsBodyWithProgressAndHandsBackTheResult) {
    FakeProgress progress;
    Job job(&progress, "Counting");
    std::vector<State> states;
    // Connected before run(), so that the change to Running is caught as well.
    QObject::connect(&job, &Job::stateChanged, [&](State s) { states.push_back(s); });
    const std::optional<int> result = job.run<int>([](Job& running) {
        EXPECT_EQ(running.state(), State::Running);
        running.step(1, 2, "program\\a\\x.c");
        running.step(2, 2, "program\\b\\y.c");
        return 42;
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(job.state(), State::Done);
    EXPECT_EQ(states, (std::vector<State>{State::Running, State::Done}));
    EXPECT_EQ(progress.titles, std::vector<std::string>{"Counting"});
    ASSERT_EQ(progress.updates.size(), 2u);
    // The folder is shown, not the file.
    EXPECT_EQ(progress.updates[1].folder, "program\\b");
    EXPECT_EQ(progress.open, 0);
    EXPECT_EQ(job.done(), 2u);
}

TEST(Job, ACancelledJobHandsBackNothing) {
    struct Case {
        const char* name;
        bool byProgress;
    };
    for (const Case c : {Case{"the progress box's Cancel", true}, Case{"cancel()", false}}) {
        SCOPED_TRACE(c.name);
        FakeProgress progress;
        if (c.byProgress) {
            progress.cancelAtUpdate(2);
        }
        Job job(&progress, "Scanning");
        int steps = 0;
        const std::optional<int> result = job.run<int>([&](Job& running) {
            for (std::size_t i = 1; i <= 5; ++i) {
                // The request comes before the second step, so that pass does not get to ++steps:
                // steps stays 1 and the return below is not reached.
                if (!c.byProgress && i == 2) {
                    running.cancel();
                }
                running.step(i, 5, "f");
                ++steps;
            }
            return 1;
        });
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(job.state(), State::Cancelled);
        EXPECT_TRUE(job.cancelRequested());
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(progress.open, 0);
    }
}

TEST(Job, AnErrorFailsTheJobAndGoesOn) {
    FakeProgress progress;
    Job job(&progress, "Reporting");
    // The return type is spelled out because a lambda that just throws would deduce void, which
    // does not fit run<int>.
    EXPECT_THROW(job.run<int>([](Job&) -> int { throw std::runtime_error("Cannot open file x"); }),
                 std::runtime_error);
    EXPECT_EQ(job.state(), State::Failed);
    EXPECT_EQ(progress.open, 0);
    // A job runs once.
    EXPECT_THROW(job.run<int>([](Job&) { return 0; }), std::logic_error);
}

TEST(Job, GathersItsLinesAndSignalsEachOne) {
    Job job(nullptr, "Unseen");
    std::vector<std::size_t> counts;
    QObject::connect(&job, &Job::linesAdded, [&](std::size_t n) { counts.push_back(n); });
    const std::optional<bool> result = job.run<bool>([](Job& running) {
        running.addLine("    one");
        // A total of 0 is allowed, as is the null progress box, and a step adds nothing to the
        // line counts.
        running.step(1, 0, "a");
        running.addLine("    two");
        return true;
    });
    ASSERT_TRUE(result.has_value());
    // The signal carries the running total, 1 and then 2, not the number of lines just added.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(job.takeLines().text(), "    one\r\n    two\r\n");
    EXPECT_TRUE(job.takeLines().empty());
}

} // namespace
