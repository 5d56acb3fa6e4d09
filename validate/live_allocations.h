#pragma once

#include <cstdint>

namespace validate {

// Blocks from the global operator new that are not yet deleted, counted across the whole process:
// the host, the SDK library and every loaded module allocate through this program's operator new.
std::int64_t liveAllocations();

}  // namespace validate
