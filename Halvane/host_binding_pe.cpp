// The module delay-loads pluginsdk.dll. Before the first registration, onLoad finds every host
// operation in the host's library: under the name the module was built with, else under another
// spelling that calls the same code in the same registers, else under a spelling that passes the
// arguments otherwise (host_spellings.inc, from the compiler). Each import slot then holds what
// was found, or the adapter to it (host_adapters.h), so that no call looks anything up.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host_adapters.h"
#include "host_binding.h"
#include "host_binding_pe.h"
#include "pluginsdk/cvar.h"
#include "pluginsdk/game.h"

namespace {

// The module's own member for each host operation that a host may pass otherwise.
struct OwnMembers {
    using REGISTER_CVAR = decltype(&CVarManagerWrapper::registerCvar);
    using GET_CVAR = decltype(&CVarManagerWrapper::getCvar);
    using ADD_ON_VALUE_CHANGED = decltype(&CVarWrapper::addOnValueChanged);
    using HOOK_EVENT_POST = decltype(&GameWrapper::HookEventPost);
};

// An operation's spellings under one passing of its arguments.
struct HostPassingGroup {
    unsigned passing;
    const char* const* spellings;
    std::size_t count;
    HostPassing::Install adapter;  // null where the operation has one passing only
};

struct HostOperation {
    const char* text;  // as a player reads it
    const HostPassingGroup* groups;
    std::size_t count;
};

#include "host_spellings.inc"

constexpr char HostLibrary[] = "pluginsdk.dll";
constexpr char FailurePrefix[] = "Halvane cannot run with this host: its pluginsdk.dll lacks ";
constexpr char OtherSpellingsPrefix[] = "Halvane calls this host's operations by other names: ";
constexpr char AdaptedSuffix[] = " through an adapter";

}  // namespace

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

const BYTE* moduleBase() {
    return reinterpret_cast<const BYTE*>(&__ImageBase);
}

template <class T>
T* atRva(DWORD rva) {
    return reinterpret_cast<T*>(const_cast<BYTE*>(moduleBase()) + rva);
}

// The module's delay-import table of the host's library, or null.
const IMAGE_DELAYLOAD_DESCRIPTOR* hostImports() {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(moduleBase());
    const auto* headers = atRva<const IMAGE_NT_HEADERS64>(static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (const auto* imports = atRva<const IMAGE_DELAYLOAD_DESCRIPTOR>(directory.VirtualAddress);
         imports->DllNameRVA != 0; ++imports) {
        if (lstrcmpiA(atRva<const char>(imports->DllNameRVA), HostLibrary) == 0) return imports;
    }
    return nullptr;
}

// The operation that has `name` among its spellings, and the group that holds it.
struct Spelled {
    const HostOperation* operation = nullptr;
    const HostPassingGroup* own = nullptr;
};

Spelled operationSpelled(std::string_view name) {
    for (const HostOperation& operation : HostOperations) {
        for (std::size_t group = 0; group < operation.count; ++group) {
            const HostPassingGroup& spellings = operation.groups[group];
            for (std::size_t at = 0; at < spellings.count; ++at) {
                if (name == spellings.spellings[at]) return {&operation, &spellings};
            }
        }
    }
    return {};
}

// What the host has of an operation, and under which name.
struct Found {
    FARPROC entry = nullptr;  // what the import slot gets
    const char* name = nullptr;
    bool adapted = false;
};

// Looks the operation up under its own group's spellings, `own` first, then under every other
// group's, through that group's adapter; `tried` gets every name looked up.
Found find(HMODULE library, const char* own, const Spelled& spelled, std::string& tried) {
    tried = own;
    if (FARPROC entry = library ? GetProcAddress(library, own) : nullptr) return {entry, own};
    if (!spelled.operation) return {};
    auto lookUp = [&](const HostPassingGroup& group) -> Found {
        for (std::size_t at = 0; at < group.count; ++at) {
            const char* spelling = group.spellings[at];
            if (std::strcmp(spelling, own) == 0) continue;
            tried += ", ";
            tried += spelling;
            if (FARPROC entry = library ? GetProcAddress(library, spelling) : nullptr) {
                if (&group == spelled.own) return {entry, spelling};
                return {group.adapter(entry), spelling, true};
            }
        }
        return {};
    };
    if (Found found = lookUp(*spelled.own); found.entry) return found;
    for (std::size_t group = 0; group < spelled.operation->count; ++group) {
        const HostPassingGroup& other = spelled.operation->groups[group];
        if (&other == spelled.own) continue;
        if (Found found = lookUp(other); found.entry) return found;
    }
    return {};
}

struct Binding {
    bool complete = false;
    std::string failure;  // the whole error text, when not complete
};

// What every import slot holds after a failed bind: no host operation is called.
[[noreturn]] void refuseHostCall();

Binding bind() {
    Binding binding;
    const IMAGE_DELAYLOAD_DESCRIPTOR* imports = hostImports();
    if (!imports) {
        binding.complete = true;
        return binding;
    }
    // The host has its library loaded already; the module adds no reference of its own to it.
    HMODULE library = GetModuleHandleA(HostLibrary);
    if (!library) library = LoadLibraryA(HostLibrary);
    *atRva<HMODULE>(imports->ModuleHandleRVA) = library;

    auto* slots = atRva<FARPROC>(imports->ImportAddressTableRVA);
    const auto* names = atRva<const IMAGE_THUNK_DATA64>(imports->ImportNameTableRVA);
    std::size_t count = 0;
    while (names[count].u1.AddressOfData != 0) ++count;

    std::string missing;
    std::string others;
    for (std::size_t at = 0; at < count; ++at) {
        const char* own = reinterpret_cast<const char*>(
            atRva<const IMAGE_IMPORT_BY_NAME>(static_cast<DWORD>(names[at].u1.AddressOfData))
                ->Name);
        const Spelled spelled = operationSpelled(own);
        std::string tried;
        const Found found = find(library, own, spelled, tried);
        const std::string text = spelled.operation ? spelled.operation->text : own;
        if (!found.entry) {
            missing += (missing.empty() ? "" : "; ") + text + " (tried " + tried + ")";
        } else if (found.name != own) {
            others += (others.empty() ? "" : "; ") + text + " as " + found.name +
                      (found.adapted ? AdaptedSuffix : "");
        }
        slots[at] = found.entry;
    }

    binding.complete = missing.empty();
    if (!binding.complete) {
        binding.failure = FailurePrefix + missing;
        for (std::size_t at = 0; at < count; ++at) {
            slots[at] = reinterpret_cast<FARPROC>(&refuseHostCall);
        }
        OutputDebugStringA((binding.failure + "\n").c_str());
    } else if (!others.empty()) {
        OutputDebugStringA((OtherSpellingsPrefix + others + "\n").c_str());
    }
    return binding;
}

// Bound once per load of the module, by whichever call needs it first.
const Binding& binding() {
    static const Binding bound = bind();
    return bound;
}

void refuseHostCall() {
    throw std::runtime_error(binding().failure);
}

}  // namespace

namespace HostBinding {

void bindHostOperations() {
    if (!binding().complete) throw std::runtime_error(binding().failure);
}

bool hostOperationsBound() {
    return binding().complete;
}

FARPROC boundSlot(const IMAGE_DELAYLOAD_DESCRIPTOR* imports, FARPROC* slot) {
    if (imports != hostImports()) {
        OutputDebugStringA("Halvane delay-loads a library other than pluginsdk.dll\n");
        ExitProcess(3);
    }
    binding();
    return *slot;
}

}  // namespace HostBinding
