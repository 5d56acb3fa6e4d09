// Visual C++'s parallel tasks header is not open source. <future> uses it only for std::async
// with std::launch::async, which this build therefore does not offer: these declarations let
// <future> compile, and a call of std::async fails to.
#pragma once

namespace Concurrency {

template <class Result>
class task {
public:
    void wait() const {}
};

template <class Function>
task<void> create_task(Function) {
    static_assert(sizeof(Function) == 0, "std::async needs Visual C++'s own ppltasks.h");
    return {};
}

}  // namespace Concurrency
