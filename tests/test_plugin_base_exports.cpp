/*
 * Builds, copies, moves, assigns and destroys plugin base objects through the functions the module
 * exports, and checks who owns the two handles after each step. The objects live in raw storage,
 * so each test calls the exported constructor and destructor itself, in pairs. The handles are
 * shared pointers whose deleters note a name when the last owner lets go, and that list shows when
 * and in what order targets are released. The last test compares the exported table of virtual
 * operations with the exported functions themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"

// Written by the build from the list of the module's exports.
#include "module_exports.h"

using BakkesMod::Plugin::BakkesModPlugin;

namespace {

// The exported names of the plugin base's members, and where its operations begin in its table.
constexpr const char* DefaultConstructorName = HALVANE_EXPORT_DEFAULT_CONSTRUCTOR;
constexpr const char* CopyConstructorName = HALVANE_EXPORT_COPY_CONSTRUCTOR;
constexpr const char* MoveConstructorName = HALVANE_EXPORT_MOVE_CONSTRUCTOR;
constexpr const char* CopyAssignmentName = HALVANE_EXPORT_COPY_ASSIGNMENT;
constexpr const char* MoveAssignmentName = HALVANE_EXPORT_MOVE_ASSIGNMENT;
constexpr const char* DestructorName = HALVANE_EXPORT_DESTRUCTOR;
constexpr const char* TableName = HALVANE_EXPORT_TABLE_OF_VIRTUAL_OPERATIONS;
constexpr const char* OnLoadName = HALVANE_EXPORT_ON_LOAD;
constexpr const char* OnUnloadName = HALVANE_EXPORT_ON_UNLOAD;
#if defined(_MSC_VER)
// The table's first entry is the first operation; the type information sits before it.
constexpr std::size_t FirstOperation = 0;
#else
// Offset to top and type information come first; the operations follow in slot order.
constexpr std::size_t FirstOperation = 2;
#endif

// The plugin base's special members, called exactly as another module linking against them would:
// through their exported, decorated names.
struct ExportedPluginBase {
    using Construct = void (*)(void* self);
    using ConstructFrom = void (*)(void* self, void* source);
    using Assign = void* (*)(void* self, void* source);
    using Destroy = void (*)(void* self);

    // Looks up all six functions once, when the fixture is built. They are called as plain
    // functions with the object as first argument, which relies on the platform passing a member
    // function's object that way.
    explicit ExportedPluginBase(const pluginsdk::ModuleLibrary& module)
        : construct(find<Construct>(module, DefaultConstructorName)),
          copyConstruct(find<ConstructFrom>(module, CopyConstructorName)),
          moveConstruct(find<ConstructFrom>(module, MoveConstructorName)),
          copyAssign(find<Assign>(module, CopyAssignmentName)),
          moveAssign(find<Assign>(module, MoveAssignmentName)),
          destroy(find<Destroy>(module, DestructorName)) {}

    template <typename Function>
    static Function find(const pluginsdk::ModuleLibrary& module, const char* name) {
        void* address = module.symbol(name);
        // EXPECT because ASSERT can't be used in a function that returns a value. The message
        // names the symbol that wasn't found.
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function>(address);
    }

    Construct construct;
    ConstructFrom copyConstruct;
    ConstructFrom moveConstruct;
    Assign copyAssign;
    Assign moveAssign;
    Destroy destroy;
};

// Storage for one plugin base built by the module's own members.
struct BaseStorage {
    // Plain bytes with the size and alignment of the class. No constructor or destructor runs on
    // them by itself: base() may be used only after an exported constructor has run, and destroy
    // has to be called by hand.
    alignas(BakkesModPlugin) unsigned char bytes[sizeof(BakkesModPlugin)];
    BakkesModPlugin& base() { return *reinterpret_cast<BakkesModPlugin*>(bytes); }
};

class PluginBaseExports : public ::testing::Test {
protected:
    // The deleter runs when the last owner lets go, notes the name and then frees the wrapper. It
    // writes to the fixture, so the handles must be gone before the fixture is.
    std::shared_ptr<CVarManagerWrapper> manager(const std::string& name) {
        return std::shared_ptr<CVarManagerWrapper>(new CVarManagerWrapper(console),
                                                   [this, name](CVarManagerWrapper* target) {
                                                       released.push_back(name);
                                                       delete target;
                                                   });
    }
    std::shared_ptr<GameWrapper> game(const std::string& name) {
        return std::shared_ptr<GameWrapper>(new GameWrapper(session),
                                            [this, name](GameWrapper* target) {
                                                released.push_back(name);
                                                delete target;
                                            });
    }

    // Declared first: the function addresses in the next member come from this library and are
    // valid only while it stays open.
    pluginsdk::ModuleLibrary module{halvaneModulePath()};
    ExportedPluginBase members{module};
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<pluginsdk::GameSession> session = pluginsdk::GameSession::create();
    std::vector<std::string> released;
};

}  // namespace

TEST_F(PluginBaseExports, DefaultConstructionLeavesBothHandlesEmpty) {
    BaseStorage storage;
    // The storage starts with arbitrary bytes, so empty handles can come only from the exported
    // constructor.
    members.construct(storage.bytes);
    EXPECT_EQ(storage.base().managerHandle, nullptr);
    EXPECT_EQ(storage.base().gameHandle, nullptr);
    members.destroy(storage.bytes);
}

TEST_F(PluginBaseExports, CopyAddsAnOwnerAndMoveEmptiesTheSource) {
    BaseStorage source;
    members.construct(source.bytes);
    source.base().managerHandle = manager("manager");
    source.base().gameHandle = game("game");

    BaseStorage copy;
    members.copyConstruct(copy.bytes, source.bytes);
    // One owner became two; the copy shares the target and doesn't duplicate it.
    EXPECT_EQ(source.base().managerHandle.use_count(), 2);
    EXPECT_EQ(source.base().gameHandle.use_count(), 2);
    EXPECT_EQ(copy.base().managerHandle, source.base().managerHandle);

    BaseStorage moved;
    members.moveConstruct(moved.bytes, source.bytes);
    EXPECT_EQ(source.base().managerHandle, nullptr);
    EXPECT_EQ(source.base().gameHandle, nullptr);
    // Still two owners, the copy and the moved object: a move hands over the source's share
    // without adding one.
    EXPECT_EQ(moved.base().managerHandle.use_count(), 2);

    // A source that was moved from must still be destroyed. It holds nothing by then, and the
    // copy's end leaves one owner, so no name has been noted yet.
    members.destroy(source.bytes);
    members.destroy(copy.bytes);
    EXPECT_TRUE(released.empty());
    members.destroy(moved.bytes);
    // The last owner's destructor releases the fields in reverse order of declaration, the game
    // before the manager.
    EXPECT_EQ(released, (std::vector<std::string>{"game", "manager"}));
}

TEST_F(PluginBaseExports, AssignmentTakesTheNewTargetsThenReleasesTheOldInFieldOrder) {
    BaseStorage target;
    members.construct(target.bytes);
    target.base().managerHandle = manager("old manager");
    target.base().gameHandle = game("old game");
    BaseStorage source;
    members.construct(source.bytes);
    source.base().managerHandle = manager("new manager");
    source.base().gameHandle = game("new game");

    // An assignment operator returns its left side, so the address that comes back must be the
    // target's.
    EXPECT_EQ(members.copyAssign(target.bytes, source.bytes), target.bytes);
    // The target was the only owner of its old handles, so both end here, the manager first.
    // Destruction goes the other way round.
    EXPECT_EQ(released, (std::vector<std::string>{"old manager", "old game"}));
    EXPECT_EQ(source.base().managerHandle.use_count(), 2);

    BaseStorage third;
    members.construct(third.bytes);
    third.base().managerHandle = manager("third manager");
    third.base().gameHandle = game("third game");
    EXPECT_EQ(members.moveAssign(target.bytes, third.bytes), target.bytes);
    EXPECT_EQ(third.base().managerHandle, nullptr);
    EXPECT_EQ(third.base().gameHandle, nullptr);
    // The move dropped the target's share of the new handles, so their count falls from two to
    // one. Nothing is released, because the source still owns them.
    EXPECT_EQ(source.base().managerHandle.use_count(), 1);

    // Drops the two old names noted earlier, so that the next check sees what the destructor alone
    // releases.
    released.clear();
    members.destroy(target.bytes);
    EXPECT_EQ(released, (std::vector<std::string>{"third game", "third manager"}));
    members.destroy(third.bytes);
    members.destroy(source.bytes);
}

TEST_F(PluginBaseExports, TableOfVirtualOperationsHoldsOnLoadThenOnUnload) {
    // The symbol's address is the start of the table itself, so it is read as an array of
    // pointers.
    auto** table = static_cast<void**>(module.symbol(TableName));
    ASSERT_NE(table, nullptr);
    // Code built against the plugin base calls these operations by position, so their order is
    // part of the interface. Where FirstOperation is 2, onLoad is table[2] and onUnload is
    // table[3].
    EXPECT_EQ(table[FirstOperation], module.symbol(OnLoadName));
    EXPECT_EQ(table[FirstOperation + 1], module.symbol(OnUnloadName));

    BaseStorage base;
    members.construct(base.bytes);
    base.base().managerHandle = manager("manager");
    // The base's own versions do nothing. A kept copy of the manager would raise its count above
    // one, and a registration would appear in the console that the manager was made with.
    base.base().onLoad();
    base.base().onUnload();
    EXPECT_EQ(base.base().managerHandle.use_count(), 1);
    EXPECT_EQ(console->list().size(), 0u);
    members.destroy(base.bytes);
}
