#pragma once

// How a host's SDK may pass what an operation of ours passes, beyond its name: each bit of a
// passing is one way in which the call itself differs. Ours passes everything by value and its
// flags as bool, which is passing 0. The host's spellings (host_spellings.cpp) and the adapters
// between two passings (host_adapters.h) both read an operation's parameters through Passed.
#include <functional>
#include <string>
#include <type_traits>

namespace HostPassing {

enum : unsigned {
    TextsByReference = 1,       // std::string as const&
    CallablesByReference = 2,   // std::function as const&
    ParametersByReference = 4,  // the callable's own parameters as const&
    FlagsAsInt = 8,             // the flags (registerCvar's) as int, not bool
};

template <unsigned Passing, unsigned Bit, class Value>
using ReferenceIf = std::conditional_t<(Passing & Bit) != 0, const Value&, Value>;

// What a callable's parameter is under the passing.
template <class T, unsigned Passing>
using CallableParameter = ReferenceIf<Passing, ParametersByReference, std::remove_cvref_t<T>>;

// A parameter of an operation under the passing, whichever way the operation passes it now. The
// operations that a host may pass otherwise take bool or int for flags and for nothing else.
template <class T, unsigned Passing>
struct Parameter {
    using type = T;
};
template <unsigned Passing>
struct Parameter<std::string, Passing> {
    using type = ReferenceIf<Passing, TextsByReference, std::string>;
};
template <unsigned Passing>
struct Parameter<const std::string&, Passing> : Parameter<std::string, Passing> {};
template <unsigned Passing>
struct Parameter<bool, Passing> {
    using type = std::conditional_t<(Passing & FlagsAsInt) != 0, int, bool>;
};
template <unsigned Passing>
struct Parameter<int, Passing> : Parameter<bool, Passing> {};
template <class... Parameters, unsigned Passing>
struct Parameter<std::function<void(Parameters...)>, Passing> {
    using Callable = std::function<void(CallableParameter<Parameters, Passing>...)>;
    using type = ReferenceIf<Passing, CallablesByReference, Callable>;
};
template <class... Parameters, unsigned Passing>
struct Parameter<const std::function<void(Parameters...)>&, Passing>
    : Parameter<std::function<void(Parameters...)>, Passing> {};

template <class T, unsigned Passing>
using Passed = typename Parameter<T, Passing>::type;

}  // namespace HostPassing
