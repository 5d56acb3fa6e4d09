/*
 * Compares the module check's verdict with the fuzz target's own predicate on the same bytes. Each
 * input replaces the contents of one shared memory file, the check runs on its path, and its
 * exception becomes an optional refusal text. A refusal then has its wording checked, while an
 * accepted input is tried again one byte longer.
 */
#include "support/module_bytes.h"

#include <optional>
#include <string>
#include <vector>

#include "module_file.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/memory_file.h"
#include "support/property.h"

namespace {

MemoryFile& moduleFile() {
    static MemoryFile file;
    return file;
}

// The check's refusal, or nullopt when it accepts the file.
std::optional<std::string> refusalOf(const std::uint8_t* data, std::size_t size) {
    MemoryFile& file = moduleFile();
    file.hold(data, size);
    try {
        pluginsdk::checkModuleFile(file.path());
        return std::nullopt;
    } catch (const pluginsdk::ModuleError& error) {
        return std::string(error.what());
    } catch (...) {
        require(false, "the module check throws nothing but ModuleError");
    }
    return std::nullopt;
}

// A refusal without the marker passes. The comma in the expected text ends the number, so a size
// of 12 does not match "120,".
bool namesItsSize(const std::string& refusal, std::size_t size) {
    const std::string marker = "it ends at byte ";
    const std::string expected = std::to_string(size) + ",";
    const std::size_t at = refusal.find(marker);
    return at == std::string::npos ||
           refusal.compare(at + marker.size(), expected.size(), expected) == 0;
}

}  // namespace

void checkModuleBytes(const std::uint8_t* data, std::size_t size,
                      bool (*isLoadable)(const FileBytes& file)) {
    const std::optional<std::string> refusal = refusalOf(data, size);
    const bool loadable = isLoadable(FileBytes{data, size});
    // Tested apart from the next line because the message dereferences the refusal, which exists
    // only in this case.
    if (loadable && refusal) require(false, "a loadable module is accepted: " + *refusal);
    require(loadable || refusal, "a module that is not loadable is refused");
    if (refusal) {
        require(refusal->starts_with("cannot open module " + moduleFile().path() + ": "),
                "a refusal names the module file: " + *refusal);
        require(namesItsSize(*refusal, size), "a refusal names where the file ends: " + *refusal);
        return;
    }
    // This second run overwrites the shared file, so it comes after everything that concerns the
    // original bytes.
    std::vector<std::uint8_t> longer(data, data + size);
    longer.push_back(0);
    require(!refusalOf(longer.data(), longer.size()), "a byte more keeps a module accepted");
}
