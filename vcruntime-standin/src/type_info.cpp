// What each module keeps of type_info: the list of names that name() undecorated for it (16-byte
// aligned: the runtime pushes onto it with a 16-byte compare-and-swap), the destructor, and the
// table of virtual operations that the compiler's type descriptors point at.
#include <typeinfo>

#include "startup.h"

struct __type_info_node {
    void* memory;
    __type_info_node* next;
};

extern "C" {
alignas(16) __type_info_node __type_info_root_node = {nullptr, nullptr};

// The table's one slot, the deleting destructor. The compiler's descriptors are never deleted.
void* __cdecl vcruntime_standin_type_info_deleting_destructor(type_info* self, unsigned int flags) {
    self->~type_info();
    if (flags & 1) operator delete(self);
    return self;
}
}

type_info::~type_info() noexcept {}

// The table sits after a null pointer where the type information of type_info itself would be.
__asm__(
    ".section .rdata,\"dr\"\n"
    ".p2align 3\n"
    ".quad 0\n"
    ".globl \"??_7type_info@@6B@\"\n"
    "\"??_7type_info@@6B@\":\n"
    ".quad vcruntime_standin_type_info_deleting_destructor\n"
    ".text\n");

namespace vcruntime_standin {

void releaseTypeNames() {
    __std_type_info_destroy_list(&__type_info_root_node);
}

}  // namespace vcruntime_standin
