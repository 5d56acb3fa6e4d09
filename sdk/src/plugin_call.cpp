#include "pluginsdk/host/plugin_call.h"

#include <atomic>
#include <utility>

namespace pluginsdk {

namespace {

// Read by a signal handler on the same thread: each change is whole before it is published, and
// the fences keep the compiler from moving the record's writes past it.
thread_local const PluginCall* underWay = nullptr;

}  // namespace

PluginCallScope::PluginCallScope(std::string call, std::string module)
    : record_{std::move(call), std::move(module), underWay} {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    underWay = &record_;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

PluginCallScope::~PluginCallScope() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    underWay = record_.outer;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

const PluginCall* pluginCallUnderWay() noexcept {
    return underWay;
}

}  // namespace pluginsdk
