// The system's loader links the host operations with the module: there is nothing to find.
#include "host_binding.h"

namespace HostBinding {

void bindHostOperations() {}

bool hostOperationsBound() {
    return true;
}

}  // namespace HostBinding
