// The subscribers to the window system: a list that observers join and leave while calls are being
// reported to it from any thread. Reporting a call takes no heap block.
#include "window_subscriptions.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace pluginsdk {

namespace detail {

struct WindowSystemSubscriber {
    WindowSystemObserver observer;
    WindowSystemSubscriber* next = nullptr;
    int callsRunning = 0;
    bool ending = false;  // no new calls; the subscription waits for the running ones to finish
};

}  // namespace detail

namespace {

using detail::WindowSystemSubscriber;

struct Subscribers {
    std::mutex mutex;
    std::condition_variable callsFinished;
    WindowSystemSubscriber* first = nullptr;  // in order of subscribing
};

// Process-wide, as the window system is; never destroyed, so late calls stay safe.
Subscribers& subscribers() {
    static Subscribers* instance = new Subscribers();
    return *instance;
}

// One observer call, made with the list unlocked. While it runs, its subscriber stays in the list,
// so that the walk can go on from it.
class RunningCall {
public:
    RunningCall(Subscribers& list, std::unique_lock<std::mutex>& lock,
                WindowSystemSubscriber& subscriber)
        : list_(list), lock_(lock), subscriber_(subscriber) {
        ++subscriber_.callsRunning;
        lock_.unlock();
    }
    ~RunningCall() {
        lock_.lock();
        if (--subscriber_.callsRunning == 0 && subscriber_.ending) list_.callsFinished.notify_all();
    }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    Subscribers& list_;
    std::unique_lock<std::mutex>& lock_;
    WindowSystemSubscriber& subscriber_;
};

template <typename Callable, typename... Arguments>
void tellEach(Callable WindowSystemObserver::*which, const Arguments&... arguments) {
    Subscribers& list = subscribers();
    std::unique_lock lock(list.mutex);
    for (WindowSystemSubscriber* subscriber = list.first; subscriber;
         subscriber = subscriber->next) {
        const Callable& observe = subscriber->observer.*which;
        if (subscriber->ending || !observe) continue;
        RunningCall call(list, lock, *subscriber);
        observe(arguments...);
    }
}

}  // namespace

namespace detail {

void tellLookup(const char* title, bool found) {
    tellEach(&WindowSystemObserver::lookup, title, found);
}

void tellMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    tellEach(&WindowSystemObserver::message, window, message, wParam, lParam);
}

void tellForeground(HWND window) {
    tellEach(&WindowSystemObserver::foreground, window);
}

void tellRefused(const char* call, HWND window) {
    tellEach(&WindowSystemObserver::refused, call, window);
}

}  // namespace detail

WindowSystemSubscription::WindowSystemSubscription(WindowSystemObserver observer)
    : subscriber_(std::make_unique<WindowSystemSubscriber>()) {
    subscriber_->observer = std::move(observer);
    Subscribers& list = subscribers();
    std::lock_guard lock(list.mutex);
    WindowSystemSubscriber** last = &list.first;
    while (*last) last = &(*last)->next;
    *last = subscriber_.get();
}

WindowSystemSubscription::~WindowSystemSubscription() {
    Subscribers& list = subscribers();
    std::unique_lock lock(list.mutex);
    subscriber_->ending = true;
    list.callsFinished.wait(lock, [this] { return subscriber_->callsRunning == 0; });
    WindowSystemSubscriber** link = &list.first;
    while (*link != subscriber_.get()) link = &(*link)->next;
    *link = subscriber_->next;
}

}  // namespace pluginsdk
