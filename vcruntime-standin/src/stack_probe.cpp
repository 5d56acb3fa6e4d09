// __chkstk, which the compiler calls before it lowers the stack pointer by more than a page (a
// large frame, alloca): Visual C++ links it into every module, so no module imports it. Windows
// commits a thread's stack one guard page at a time, so each 4 KiB page of the new frame is touched
// in order from the top down before the caller moves the stack pointer past it.
//
// Contract: the frame size in RAX; the stack pointer and every register but the flags unchanged.
// The compiler keeps values in R10 and R11 across the call, so these are saved too. A frame larger
// than the stack probes down until the stack's end faults.
extern "C" __attribute__((naked)) void __chkstk() {
    __asm__ volatile(
        "pushq %r10\n\t"
        "pushq %r11\n\t"
        // R10: the caller's stack pointer (above the two saved registers and this call's return
        // address); R11: the frame's lowest byte, or 0 where the frame would wrap below it.
        "leaq 24(%rsp), %r10\n\t"
        "movq %r10, %r11\n\t"
        "subq %rax, %r11\n\t"
        "jae 1f\n\t"
        "xorl %r11d, %r11d\n"
        "1:\n\t"
        "subq $0x1000, %r10\n\t"
        "cmpq %r11, %r10\n\t"
        "jbe 2f\n\t"
        "testb $0, (%r10)\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "testb $0, (%r11)\n\t"
        "popq %r11\n\t"
        "popq %r10\n\t"
        "retq");
}
