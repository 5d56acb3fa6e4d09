#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

// One thread of the host (its game thread, its render thread) that runs the work handed to it, one
// piece at a time, in the order given.
class TaskThread {
public:
    TaskThread();
    ~TaskThread();  // finishes the work already handed over, then ends the thread
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Runs `work` on this thread and waits for it; its result or exception comes back to the
    // caller.
    template <typename Work>
    auto call(Work work) -> std::invoke_result_t<Work> {
        using Result = std::invoke_result_t<Work>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        // This thread lets go of the task before the caller reads its result, so that the result
        // (an exception among them) dies on the caller's thread, after the caller has used it.
        auto released = std::make_shared<std::promise<void>>();
        std::future<void> taskReleased = released->get_future();
        post([task, released]() mutable {
            (*task)();
            task.reset();
            released->set_value();
        });
        taskReleased.wait();
        return result.get();
    }

private:
    void post(std::function<void()> work);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};
