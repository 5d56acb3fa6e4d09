#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "pluginsdk/host/fault_injector.h"

namespace pluginsdk {

// Where the console and the game session keep the fault injector they were given, if any. Safe to
// use from several threads.
class FaultInjectorSlot {
public:
    void use(std::shared_ptr<FaultInjector> injector) {
        std::lock_guard lock(mutex_);
        injector_ = std::move(injector);
    }

    // Asks the injector, outside the slot's lock; does nothing without one.
    void enter(HostOperation operation) const {
        std::shared_ptr<FaultInjector> injector;
        {
            std::lock_guard lock(mutex_);
            injector = injector_;
        }
        if (injector) injector->enter(operation);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<FaultInjector> injector_;
};

}  // namespace pluginsdk
