/*
 * Gives a test the path of a device whose writes fail or are swallowed, choosing by the effective
 * user between the system's device and a node made on the spot.
 */
#include "support/device_nodes.h"

#if defined(_WIN32)
#  include <stdexcept>

std::string fullDevice(const std::filesystem::path&) {
    throw std::logic_error("the tests make no device node on Windows");
}

std::string nullDevice(const std::filesystem::path&) {
    throw std::logic_error("the tests make no device node on Windows");
}
#else
#  include <sys/stat.h>
#  include <sys/sysmacros.h>
#  include <unistd.h>

namespace {

// The numbers Linux gives the memory devices.
constexpr unsigned MemoryDevices = 1;
constexpr unsigned NullDevice = 3;
constexpr unsigned FullDevice = 7;

// For root, "full" in folder /tmp/t becomes the node /tmp/t/full with numbers 1 and 7. The mode
// asked for is cut by the umask.
std::string deviceNode(const std::filesystem::path& folder, const char* name, unsigned minor) {
    if (geteuid() != 0) return std::string("/dev/") + name;
    const std::filesystem::path node = folder / name;
    mknod(node.c_str(), S_IFCHR | 0666, makedev(MemoryDevices, minor));
    return node.string();
}

}  // namespace

std::string fullDevice(const std::filesystem::path& folder) {
    return deviceNode(folder, "full", FullDevice);
}

std::string nullDevice(const std::filesystem::path& folder) {
    return deviceNode(folder, "null", NullDevice);
}
#endif
