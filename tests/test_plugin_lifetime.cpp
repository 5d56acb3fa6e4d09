/*
 * Calls the module's create and destroy functions directly, without a host, to pin who owns the
 * plugin and in which order things are released. The fixture opens the module and supplies the
 * console and game objects; fillHandles gives a plugin handles whose deleters log into a shared
 * list. The tests then delete the plugin, keep a second owner or close the module, and compare the
 * list with the expected order. Owner pointers come from the module and must not be used once it
 * is closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expected_page.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"

using BakkesMod::Plugin::BakkesModPlugin;
using PluginOwner = std::shared_ptr<BakkesModPlugin>;

namespace {

// The module opened as the host opens it, with direct use of its two entry points.
class PluginLifetime : public ::testing::Test {
protected:
    PluginOwner* getPlugin() const {
        // The result points at the module's own shared_ptr, not at a copy, so calling this adds no
        // owner. Copying the pointed-to value does.
        return reinterpret_cast<PluginOwner*>(pluginsdk::checkedRecord(*module).createFn());
    }
    void deleteMe() const { pluginsdk::checkedRecord(*module).destroyFn(); }

    // Handles whose releases land in `released`, in order. The game's deleter also notes how many
    // owners the manager still had at that moment.
    void fillHandles(BakkesModPlugin& plugin) {
        plugin.managerHandle = std::shared_ptr<CVarManagerWrapper>(
            new CVarManagerWrapper(console), [this](CVarManagerWrapper* manager) {
                released.push_back("manager");
                delete manager;
            });
        // A weak pointer lets the game's deleter read the owner count without being an owner
        // itself; a shared one would raise each count by one and keep the manager alive as long as
        // the game.
        std::weak_ptr<CVarManagerWrapper> manager = plugin.managerHandle;
        plugin.gameHandle = std::shared_ptr<GameWrapper>(
            new GameWrapper(game), [this, manager](GameWrapper* wrapper) {
                released.push_back("game, manager owners " + std::to_string(manager.use_count()));
                delete wrapper;
            });
    }

    // Members are destroyed in reverse order, so the module, declared after the console and the
    // game, is closed while both still exist.
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<pluginsdk::GameSession> game = pluginsdk::GameSession::create();
    std::unique_ptr<pluginsdk::ModuleLibrary> module =
        std::make_unique<pluginsdk::ModuleLibrary>(halvaneModulePath());
    // Declared last and therefore destroyed first. The deleters write here, so a test that fills
    // the handles has to see them released before it ends.
    std::vector<std::string> released;
};

}  // namespace

TEST_F(PluginLifetime, FirstCallCreatesOnePluginOwnedOnlyByTheModule) {
    PluginOwner* owner = getPlugin();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(*owner);
    EXPECT_EQ(owner->use_count(), 1);
    EXPECT_EQ((*owner)->managerHandle, nullptr);
    EXPECT_EQ((*owner)->gameHandle, nullptr);
    // The settings-window part follows the plugin part.
    auto* settings = reinterpret_cast<const char*>(pluginsdk::settingsWindowOf(**owner));
    // Pins the object layout: the window part starts exactly sizeof(BakkesModPlugin) bytes after
    // the plugin part, with no gap.
    EXPECT_EQ(settings - reinterpret_cast<const char*>(owner->get()),
              static_cast<std::ptrdiff_t>(sizeof(BakkesModPlugin)));
    deleteMe();
}

TEST_F(PluginLifetime, SecondCallHandsOutTheSameOwnerAndObject) {
    PluginOwner* first = getPlugin();
    BakkesModPlugin* object = first->get();
    PluginOwner* second = getPlugin();
    // Compares the addresses of the owners, not only of the plugins, so a second shared_ptr to the
    // same object would fail.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->get(), object);
    EXPECT_EQ(second->use_count(), 1);
    deleteMe();
}

TEST_F(PluginLifetime, DeleteWithNothingHeldDoesNothing) {
    // The first delete comes before any creation.
    deleteMe();
    PluginOwner* owner = getPlugin();
    EXPECT_EQ(owner->use_count(), 1);
    // Observes the object's end without owning it: an empty owner alone would not show that the
    // plugin was destroyed.
    std::weak_ptr<BakkesModPlugin> watch = *owner;
    deleteMe();
    EXPECT_FALSE(*owner);
    EXPECT_TRUE(watch.expired());
    deleteMe();
    EXPECT_FALSE(*owner);
    // A delete with nothing held leaves the next creation as the first was.
    PluginOwner* again = getPlugin();
    EXPECT_EQ(again, owner);
    ASSERT_TRUE(*again);
    EXPECT_EQ(again->use_count(), 1);
    deleteMe();
}

TEST_F(PluginLifetime, DeleteReleasesGameBeforeManagerAndEmptiesTheOwnerFirst) {
    PluginOwner* owner = getPlugin();
    fillHandles(**owner);
    std::weak_ptr<BakkesModPlugin> watch = *owner;
    deleteMe();
    EXPECT_FALSE(*owner);
    EXPECT_TRUE(watch.expired());
    // An owner count of 1 means that the plugin still held its manager when the game was released.
    EXPECT_EQ(released, (std::vector<std::string>{"game, manager owners 1", "manager"}));
}

TEST_F(PluginLifetime, AnotherOwnerKeepsThePluginAliveAfterDelete) {
    PluginOwner* owner = getPlugin();
    fillHandles(**owner);
    // Raises the count to 2, so the delete takes it back to 1 and destroys nothing.
    PluginOwner kept = *owner;
    deleteMe();
    EXPECT_FALSE(*owner);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_TRUE(released.empty());
    // The plugin must still work, not merely exist, after the module has let go of it.
    EXPECT_EQ(pluginsdk::settingsWindowOf(*kept)->getDisplayName(), expected_page::PageName);
    kept.reset();
    // Both handles go with the last owner, and not before.
    EXPECT_EQ(released.size(), 2u);
}

TEST_F(PluginLifetime, CallAfterDeleteCreatesAFreshPluginBesideTheOldOne) {
    PluginOwner* owner = getPlugin();
    fillHandles(**owner);
    PluginOwner old = *owner;
    deleteMe();

    PluginOwner* again = getPlugin();
    EXPECT_EQ(again, owner);
    ASSERT_TRUE(*again);
    // Both plugins are alive at this point, so different addresses are certain if the second is
    // really new.
    EXPECT_NE(again->get(), old.get());
    EXPECT_EQ((*again)->managerHandle, nullptr);
    EXPECT_EQ((*again)->gameHandle, nullptr);
    EXPECT_NE(old->managerHandle, nullptr);
    EXPECT_TRUE(released.empty());
    deleteMe();
    // Ends the old plugin while the module that holds its code is still open.
    old.reset();
}

TEST_F(PluginLifetime, ModuleTeardownReleasesTheSharedManagerBeforeThePlugin) {
    PluginOwner* owner = getPlugin();
    fillHandles(**owner);
    (*owner)->onLoad();  // makes the module a second owner of the manager
    // onLoad registers callbacks and hooks that lead into the module, so they are dropped before
    // it closes.
    console->discardCallbacks();
    game->discardHooks();
    // Closing the module takes the manager's owners from 2 to 1 first; then the plugin goes,
    // releasing the game and last the manager. From here on owner dangles.
    module.reset();
    // Had the plugin gone first, the manager would still have had two owners when the game went.
    EXPECT_EQ(released, (std::vector<std::string>{"game, manager owners 1", "manager"}));
}

TEST_F(PluginLifetime, ModuleTeardownAfterDeleteReleasesOnlyTheSharedManager) {
    PluginOwner* owner = getPlugin();
    fillHandles(**owner);
    (*owner)->onLoad();
    console->discardCallbacks();
    game->discardHooks();
    deleteMe();
    // Two owners are left when the game goes: the plugin, which is just being destroyed, and the
    // module. The manager therefore outlives the plugin and is not in the list yet.
    ASSERT_EQ(released, (std::vector<std::string>{"game, manager owners 2"}));
    module.reset();
    EXPECT_EQ(released, (std::vector<std::string>{"game, manager owners 2", "manager"}));
}

TEST_F(PluginLifetime, DisplayNameIsANewTextEqualToTheRecords) {
    PluginOwner* owner = getPlugin();
    auto* settings = pluginsdk::settingsWindowOf(**owner);
    ASSERT_NE(settings, nullptr);
    std::string first = settings->getDisplayName();
    std::string second = settings->getDisplayName();
    EXPECT_EQ(first, pluginsdk::checkedRecord(*module).displayName);
    EXPECT_EQ(second, first);
    // Both strings are alive here, so equal addresses would mean that they share one buffer.
    EXPECT_NE(static_cast<const void*>(first.data()), static_cast<const void*>(second.data()));
    deleteMe();
}
