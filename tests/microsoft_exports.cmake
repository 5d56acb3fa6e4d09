# What Halvane.dll exports when built in the Microsoft C++ ABI: the entry points and the record by
# plain name, and the plugin base's members under Microsoft's decoration. The module checks read
# this list, and the tests receive the members' names from it.
set(HALVANE_PLAIN_EXPORTS getPlugin deleteMe exports)
# ROLE NAME pairs.
set(HALVANE_PLUGIN_BASE_EXPORTS
    DEFAULT_CONSTRUCTOR "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@XZ"
    COPY_CONSTRUCTOR "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@AEBV012@@Z"
    MOVE_CONSTRUCTOR "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@$$QEAV012@@Z"
    COPY_ASSIGNMENT "??4BakkesModPlugin@Plugin@BakkesMod@@QEAAAEAV012@AEBV012@@Z"
    MOVE_ASSIGNMENT "??4BakkesModPlugin@Plugin@BakkesMod@@QEAAAEAV012@$$QEAV012@@Z"
    DESTRUCTOR "??1BakkesModPlugin@Plugin@BakkesMod@@QEAA@XZ"
    TABLE_OF_VIRTUAL_OPERATIONS "??_7BakkesModPlugin@Plugin@BakkesMod@@6B@"
    ON_LOAD "?onLoad@BakkesModPlugin@Plugin@BakkesMod@@UEAAXXZ"
    ON_UNLOAD "?onUnload@BakkesModPlugin@Plugin@BakkesMod@@UEAAXXZ")
