// The host's game and render threads: work runs on the thread, in order, and its outcome returns.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "task_thread.h"

// Checks that TaskThread::call runs work on one thread apart from the caller's, and brings its
// result or exception back to the caller.
TEST(TaskThread, RunsEachPieceOfWorkOnItsOwnThreadAndReturnsItsResult) {
    TaskThread thread;
    const std::thread::id first = thread.call([] { return std::this_thread::get_id(); });
    const std::thread::id second = thread.call([] { return std::this_thread::get_id(); });
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(first, second);
    EXPECT_EQ(thread.call([] { return 6 * 7; }), 42);
}

TEST(TaskThread, WorkHandedOverFromSeveralThreadsRunsOnePieceAtATime) {
    TaskThread thread;
    std::vector<int> seen;  // touched only on the task thread
    std::vector<std::thread> callers;
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&thread, &seen, caller] {
            for (int i = 0; i < 100; ++i) thread.call([&seen, caller] { seen.push_back(caller); });
        });
    }
    for (std::thread& caller : callers) caller.join();
    // Four callers with 100 pieces each make 400. The joins come first so that all are in, and the
    // size is read through call to keep seen on the task thread.
    EXPECT_EQ(thread.call([&seen] { return seen.size(); }), 400u);
}

TEST(TaskThread, AnExceptionReachesTheCallerAndTheThreadGoesOn) {
    TaskThread thread;
    // The lambda only throws, so its return type is spelled out to give call an int result to
    // carry.
    EXPECT_THROW(thread.call([]() -> int { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_EQ(thread.call([] { return 1; }), 1);
}
