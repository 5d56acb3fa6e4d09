#pragma once

// An adapter stands in for a host operation whose host passes its arguments otherwise than the
// module (host_passing.h): it has the module's own signature, so the module's call reaches it as
// it would reach the host, and it calls the host's function through the host's signature. Every
// object is made and destroyed once, by the side that owns it: an argument the module passes by
// value belongs to the adapter, which destroys it when the call returns; one the host takes by
// value is made for the host, which destroys it. A callable of other parameters is wrapped in a
// callable of the host's, which owns the module's callable and which the host keeps.
#include <windows.h>

#include <bit>
#include <functional>
#include <type_traits>
#include <utility>

#include "host_passing.h"

namespace HostPassing {

// Calls the module's callable with the host's arguments, each as the module's callable takes it.
template <class Own, class Host>
struct Forwarder;
template <class Own, class... HostParameters>
struct Forwarder<Own, std::function<void(HostParameters...)>> {
    Own own;
    void operator()(const std::remove_cvref_t<HostParameters>&... arguments) const {
        own(arguments...);
    }
};

// The module's argument as the host's parameter takes it.
template <class HostParameter, class OwnParameter>
decltype(auto) handOver(std::remove_reference_t<OwnParameter>& argument) {
    using HostValue = std::remove_cvref_t<HostParameter>;
    using OwnValue = std::remove_cvref_t<OwnParameter>;
    constexpr bool owned = !std::is_reference_v<OwnParameter>;
    if constexpr (!std::is_same_v<HostValue, OwnValue>) {
        if constexpr (std::is_class_v<HostValue>) {
            // A callable of other parameters: the host gets (or copies) the wrapper.
            if constexpr (owned) {
                return HostValue(Forwarder<OwnValue, HostValue>{std::move(argument)});
            } else {
                return HostValue(Forwarder<OwnValue, HostValue>{argument});
            }
        } else {
            return HostValue(argument);  // a flag
        }
    } else if constexpr (std::is_reference_v<HostParameter>) {
        return static_cast<HostParameter>(argument);
    } else if constexpr (owned) {
        return HostValue(std::move(argument));
    } else {
        return HostValue(argument);
    }
}

// What the resolver does with an adapter: gives it the host's function, and puts what it
// returns, the adapter, in the module's import slot.
using Install = FARPROC (*)(FARPROC host);

// The adapter from the module's member `Own` to the host's, which passes as `Passing` does.
template <class Own, unsigned Passing>
class Adapter;

template <class Class, class Result, class... Own, unsigned Passing>
class Adapter<Result (Class::*)(Own...), Passing> {
public:
    static FARPROC install(FARPROC host) {
        host_ = host;
        return std::bit_cast<FARPROC>(&Adapter::call);
    }

    // Called as a member of Class: `this` is the module's object.
    Result call(Own... arguments) {
        using Host = Result (Class::*)(Passed<Own, Passing>...);
        const Host host = std::bit_cast<Host>(host_);
        return (reinterpret_cast<Class*>(this)->*host)(
            handOver<Passed<Own, Passing>, Own>(arguments)...);
    }

private:
    static inline FARPROC host_ = nullptr;
};

// A const member is called as any other: the host's may be const or not.
template <class Class, class Result, class... Own, unsigned Passing>
class Adapter<Result (Class::*)(Own...) const, Passing>
    : public Adapter<Result (Class::*)(Own...), Passing> {};

}  // namespace HostPassing
