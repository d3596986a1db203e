#pragma once
// A file layer for SQLite between it and the system's files, registered as the default while it lives,
// so the code under test uses it unchanged. It numbers every write and sync of every file, can fail the
// Nth of either with a chosen result, calls a hook just before each (the files then look as a process
// killed at that moment would leave them), and can act as a full disk or a read-only folder.
// Connections opened through it must be closed before it goes.
#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <string>

namespace testsupport {

class FaultInjectingVfs {
public:
    enum class Point { Write, Sync };
    using Hook = std::function<void(Point point, int number, const std::string& file)>;

    FaultInjectingVfs();
    ~FaultInjectingVfs();
    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    // Numbering starts again; the armed failure and the hook are cleared.
    void Reset();
    // The nth point of that kind (counted from 1 since the last Reset) fails with `result`.
    void FailAt(Point point, int n, int result);
    void OnEachPoint(Hook hook);
    int Count(Point point) const;
    // Whether the armed failure has been given.
    bool Fired() const;
    // Every write fails with SQLITE_FULL.
    void SetDiskFull(bool full);
    // Files open for reading only and none can be made or removed, as in a folder without write access.
    void SetReadOnly(bool readOnly);

    // For the layer's callbacks.
    int Reach(Point point, const std::string& file);
    bool ReadOnly() const;
    sqlite3_vfs* Inner() const { return inner_; }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* inner_ = nullptr;
    mutable std::mutex mutex_;
    int writes_ = 0;
    int syncs_ = 0;
    Point armedPoint_ = Point::Sync;
    int armedAt_ = 0;
    int armedResult_ = SQLITE_OK;
    bool fired_ = false;
    bool diskFull_ = false;
    bool readOnly_ = false;
    Hook hook_;
};

}  // namespace testsupport
