// The plugin object's two tables of virtual operations, called by slot number alone, as a host
// that knows only their order calls them: in the Microsoft C++ ABI the settings window has one
// slot for its destructor, so the page is slot 1, the name slot 2 and the context slot 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <windows.h>

#include "expected_page.h"
#include "plugin_shape.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"
#include "support/module_files.h"
#include "support/plugin_names.h"

using BakkesMod::Plugin::BakkesModPlugin;
using PluginOwner = std::shared_ptr<BakkesModPlugin>;

namespace {

// What each slot holds, as a function of the object part it is called on. A result of class type
// comes back through a pointer the caller passes after the object.
using Operation = void (*)(void* self);
using DeletingDestructor = void* (*)(void* self, unsigned int flags);
using DisplayName = std::string* (*)(void* self, std::string* result);
using SetGuiContext = void (*)(void* self, std::uintptr_t context);
constexpr unsigned int FreeTheMemory = 1;

template <typename Function>
Function slot(void* part, std::size_t number) {
    void* const* table = *static_cast<void* const* const*>(part);
    return reinterpret_cast<Function>(table[number]);
}

// Whether a block in use on the C runtime's heap holds `address`.
bool heapBlockInUseHolds(const void* address) {
    HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    const auto* byte = static_cast<const char*>(address);
    bool found = false;
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (!found && HeapWalk(heap, &entry)) {
        const auto* data = static_cast<const char*>(entry.lpData);
        found =
            (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && byte >= data && byte < data + entry.cbData;
    }
    HeapUnlock(heap);
    return found;
}

// The page as a host that knows only the slots' order draws it: through slot 1 of the settings
// window's table. The settings window calls nothing else of it.
class PageBySlot : public BakkesMod::Plugin::PluginSettingsWindow {
public:
    explicit PageBySlot(void* settingsPart) : part_(settingsPart) {}
    void drawSettingsPage() override { slot<Operation>(part_, 1)(part_); }
    std::string getDisplayName() override { return expected_page::PageName; }
    void setGuiContext(std::uintptr_t) override {}

private:
    void* part_;
};

expected_page::PageValues everyValueAt(std::int32_t value) {
    expected_page::PageValues values;
    values.fill(value);
    return values;
}

// A plugin created through the module's record, its two handles filled with a console and a game
// whose releases land in `released`.
class SlotOrder : public ::testing::Test {
protected:
    SlotOrder() {
        owner = reinterpret_cast<PluginOwner*>(pluginsdk::checkedRecord(*module).createFn());
        BakkesModPlugin& plugin = **owner;
        plugin.managerHandle = std::shared_ptr<CVarManagerWrapper>(
            new CVarManagerWrapper(console), [this](CVarManagerWrapper* manager) {
                released.push_back("manager");
                delete manager;
            });
        plugin.gameHandle =
            std::shared_ptr<GameWrapper>(new GameWrapper(game), [this](GameWrapper* wrapper) {
                released.push_back("game");
                delete wrapper;
            });
    }
    ~SlotOrder() override {
        console->discardCallbacks();
        game->discardHooks();
        pluginsdk::checkedRecord(*module).destroyFn();
    }

    void* pluginPart() const { return owner->get(); }
    void* settingsPart() const { return pluginsdk::settingsWindowOf(**owner); }

    std::unique_ptr<pluginsdk::ModuleLibrary> module =
        std::make_unique<pluginsdk::ModuleLibrary>(halvaneModulePath());
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<pluginsdk::GameSession> game = pluginsdk::GameSession::create();
    PluginOwner* owner = nullptr;
    std::vector<std::string> released;
};

}  // namespace

TEST_F(SlotOrder, PluginBaseSlotZeroLoadsAndSlotOneUnloadsNothing) {
    slot<Operation>(pluginPart(), 0)(pluginPart());
    EXPECT_EQ(namesOf(console->list()), plugin_shape::variableNames());
    EXPECT_EQ(game->hookedEvents(), plugin_shape::eventNames());
    const long managerOwners = (*owner)->managerHandle.use_count();

    slot<Operation>(pluginPart(), 1)(pluginPart());
    EXPECT_EQ(namesOf(console->list()), plugin_shape::variableNames());
    EXPECT_EQ(game->hookedEvents(), plugin_shape::eventNames());
    for (const auto& variable : console->list()) EXPECT_EQ(variable.callbackCount, 1u);
    EXPECT_EQ((*owner)->managerHandle.use_count(), managerOwners);
    EXPECT_TRUE(released.empty());
}

TEST_F(SlotOrder, SettingsWindowSlotTwoNamesThePage) {
    alignas(std::string) unsigned char storage[sizeof(std::string)];
    auto* result = reinterpret_cast<std::string*>(storage);
    EXPECT_EQ(slot<DisplayName>(settingsPart(), 2)(settingsPart(), result), result);
    EXPECT_EQ(*result, expected_page::PageName);
    result->~basic_string();
}

TEST_F(SlotOrder, SettingsWindowSlotThreeTakesTheContextThatSlotOneDrawsInto) {
    slot<Operation>(pluginPart(), 0)(pluginPart());
    pluginsdk::SettingsWindowHost window(expected_page::PageName);
    PageBySlot page(settingsPart());

    slot<SetGuiContext>(settingsPart(), 3)(settingsPart(),
                                           reinterpret_cast<std::uintptr_t>(window.context()));
    EXPECT_EQ(pluginsdk::describe(window.frame(page).widgets),
              pluginsdk::describe(expected_page::widgets(everyValueAt(0))));

    // Without a context the page draws nothing.
    slot<SetGuiContext>(settingsPart(), 3)(settingsPart(), 0);
    EXPECT_TRUE(window.frame(page).widgets.empty());
}

TEST_F(SlotOrder, SettingsWindowSlotZeroDestroysTheWholeObject) {
    void* object = pluginPart();
    void* settings = settingsPart();
    ASSERT_NE(settings, object);
    ASSERT_TRUE(heapBlockInUseHolds(object));
    // The object is taken from the module's owner and destroyed here; its ownership record, which
    // would destroy it a second time, is deliberately never released.
    new PluginOwner(std::move(*owner));

    slot<DeletingDestructor>(settings, 0)(settings, FreeTheMemory);

    // The plugin part, which the settings window does not contain, released its handles, and the
    // block that begins at the plugin part, not at the settings window, was freed.
    EXPECT_EQ(released, (std::vector<std::string>{"game", "manager"}));
    EXPECT_FALSE(heapBlockInUseHolds(object));
}
