#pragma once

#include <functional>

/// The layer through which the engine reaches its files. It lies over the engine's own lock-free
/// one, gives the database file its header, and outlasts a storage card that is away for a moment.
/// Before each commit changes the database file it makes sure that the file is still the one at
/// its path, as the engine left it. One that has been deleted, replaced or overwritten under the
/// program fails that commit and every later one with an I/O error, and is written no more.
namespace ks {

/// Registers the layer on first use and gives the name to open a connection with.
[[nodiscard]] const char* EngineFileLayer();

/// While on, an operation that finds its device gone reopens the file and runs again.
void SetStorageRecovery(bool on);

enum class StorageOperation { Open, Read, Write, Sync, Truncate, Size, Delete };

/// Asked before each operation; an errno other than 0 fails it. This is how tests meet a failing
/// card. Set it only while no database call runs.
using StorageFault = std::function<int(StorageOperation)>;
void SetStorageFault(StorageFault fault);

} // namespace ks
