// The stack probe that the compiler calls before a frame larger than a page: the start-up library's
// own, which keeps every register the compiler keeps values in across the call.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/named_case.h"

extern "C" void __chkstk();

namespace {

struct Registers {
    std::uint64_t rsp, rax, rcx, rdx, r8, r9, r10, r11;
};

struct ProbeRow {
    std::uint64_t frameSize;
};

// Each register but RSP holds a value of its own on the way in; RAX holds the frame size.
Registers probeWith(std::uint64_t frameSize) {
    Registers after{};
    std::uint64_t rspBefore = 0;
    __asm__ volatile(
        "movq %%rsp, %[rspBefore]\n\t"
        "movq %[size], %%rax\n\t"
        "movq $0x1c1c1c1c, %%rcx\n\t"
        "movq $0x1d1d1d1d, %%rdx\n\t"
        "movq $0x1808, %%r8\n\t"
        "movq $0x1909, %%r9\n\t"
        "movq $0x1010, %%r10\n\t"
        "movq $0x1111, %%r11\n\t"
        "callq __chkstk\n\t"
        "movq %%rsp, %[rsp]\n\t"
        "movq %%rax, %[rax]\n\t"
        "movq %%rcx, %[rcx]\n\t"
        "movq %%rdx, %[rdx]\n\t"
        "movq %%r8, %[r8]\n\t"
        "movq %%r9, %[r9]\n\t"
        "movq %%r10, %[r10]\n\t"
        "movq %%r11, %[r11]\n\t"
        : [rspBefore] "=m"(rspBefore), [rsp] "=m"(after.rsp), [rax] "=m"(after.rax),
          [rcx] "=m"(after.rcx), [rdx] "=m"(after.rdx), [r8] "=m"(after.r8), [r9] "=m"(after.r9),
          [r10] "=m"(after.r10), [r11] "=m"(after.r11)
        : [size] "r"(frameSize)
        : "rax", "rcx", "rdx", "r8", "r9", "r10", "r11", "cc", "memory");
    EXPECT_EQ(after.rsp, rspBefore);
    return after;
}

class StackProbe : public ::testing::TestWithParam<NamedCase<ProbeRow>> {};

TEST_P(StackProbe, LeavesTheStackPointerAndEveryRegisterAsItWas) {
    const std::uint64_t frameSize = GetParam().row.frameSize;
    const Registers after = probeWith(frameSize);
    EXPECT_EQ(after.rax, frameSize);
    EXPECT_EQ(after.rcx, 0x1c1c1c1cu);
    EXPECT_EQ(after.rdx, 0x1d1d1d1du);
    EXPECT_EQ(after.r8, 0x1808u);
    EXPECT_EQ(after.r9, 0x1909u);
    EXPECT_EQ(after.r10, 0x1010u);
    EXPECT_EQ(after.r11, 0x1111u);
}

// Frames within the test thread's stack: none, less than a page, one page, just past pages, many.
INSTANTIATE_TEST_SUITE_P(
    FrameSizes, StackProbe,
    ::testing::Values(NamedCase<ProbeRow>{"Empty", {.frameSize = 0}},
                      NamedCase<ProbeRow>{"Small", {.frameSize = 40}},
                      NamedCase<ProbeRow>{"OnePage", {.frameSize = 0x1000}},
                      NamedCase<ProbeRow>{"PastAPage", {.frameSize = 0x1001}},
                      NamedCase<ProbeRow>{"PastThreePages", {.frameSize = 0x3010}},
                      NamedCase<ProbeRow>{"SixtyFourKiB", {.frameSize = 0x10000}}),
    CaseName());

}  // namespace
