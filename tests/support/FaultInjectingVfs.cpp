/*
 * Puts a layer between SQLite and its default VFS that can make writes and syncs fail on demand.
 * Open places a FaultFile in front of the inner VFS's own file structure, and the file methods
 * forward from one to the other. Write and Sync first ask Reach, which counts the call, runs the
 * test's hook and decides whether to fail it; read-only mode acts in Open, Delete and Access. The
 * object is the default VFS from its constructor to its destructor, so connections have to be
 * opened and closed within its lifetime.
 */
#include "support/FaultInjectingVfs.h"

#include <cstddef>
#include <filesystem>

namespace testsupport {
namespace {

// SQLite allocates this as raw memory and addresses it as a sqlite3_file, so base must stay the
// first member. No constructor or destructor runs on it, which is why the name is a pointer that
// Open creates and Close deletes.
struct FaultFile {
    sqlite3_file base;
    FaultInjectingVfs* owner;
    std::string* name;
    sqlite3_file* real;
};

// Where the inner file begins: the struct's size rounded up to a multiple of 16, to keep the inner
// structure aligned. A size of 32 stays 32, and 40 would become 48.
constexpr std::size_t kRealOffset = (sizeof(FaultFile) + 15) / 16 * 16;

FaultInjectingVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FaultInjectingVfs*>(vfs->pAppData); }
FaultFile* Of(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Of(file)->real; }
const sqlite3_io_methods* RealMethods(sqlite3_file* file) { return Real(file)->pMethods; }

int Close(sqlite3_file* file) {
    delete Of(file)->name;
    return RealMethods(file)->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return RealMethods(file)->xRead(Real(file), buffer, amount, offset);
}
// An injected failure returns before the inner write, so nothing of that write reaches the file.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (int injected = Of(file)->owner->Reach(FaultInjectingVfs::Point::Write, *Of(file)->name); injected != SQLITE_OK) {
        return injected;
    }
    return RealMethods(file)->xWrite(Real(file), buffer, amount, offset);
}
// Neither counted nor failed, even while the disk is set to full.
int Truncate(sqlite3_file* file, sqlite3_int64 size) { return RealMethods(file)->xTruncate(Real(file), size); }
// As with Write, a failed sync never reaches the inner file.
int Sync(sqlite3_file* file, int flags) {
    if (int injected = Of(file)->owner->Reach(FaultInjectingVfs::Point::Sync, *Of(file)->name); injected != SQLITE_OK) {
        return injected;
    }
    return RealMethods(file)->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return RealMethods(file)->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return RealMethods(file)->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return RealMethods(file)->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) { return RealMethods(file)->xCheckReservedLock(Real(file), out); }
int FileControl(sqlite3_file* file, int op, void* arg) { return RealMethods(file)->xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return RealMethods(file)->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return RealMethods(file)->xDeviceCharacteristics(Real(file)); }
// The shared-memory methods serve WAL mode. SQLite changes the mapped memory directly, so those
// changes do not pass through Write and are not counted.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return RealMethods(file)->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return RealMethods(file)->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { RealMethods(file)->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return RealMethods(file)->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return RealMethods(file)->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return RealMethods(file)->xUnfetch(Real(file), offset, page);
}

// Entries are positional and follow sqlite3_io_methods. The leading 3 is the interface version,
// which tells SQLite that the shared-memory methods and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,      Close,    Read,     Write,  Truncate, Sync,  FileSize,  Lock,    Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch,  Unfetch,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultInjectingVfs* owner = Owner(vfs);
    FaultFile* fault = Of(file);
    // SQLite calls xClose after a failed open if pMethods is set. It stays null until everything
    // succeeded, so Close never meets a half-filled FaultFile.
    fault->base.pMethods = nullptr;
    fault->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    // In read-only mode a read-write open becomes a read-only one: READWRITE, CREATE and MAIN_DB
    // (0x106) turn into READONLY and MAIN_DB (0x101). A missing file, or a temporary one without a
    // name, is refused, so nothing gets created.
    if (owner->ReadOnly() && (flags & SQLITE_OPEN_READWRITE) != 0) {
        std::error_code error;
        if (name == nullptr || !std::filesystem::exists(name, error)) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    sqlite3_vfs* inner = owner->Inner();
    const int result = inner->xOpen(inner, name, fault->real, flags, outFlags);
    if (result != SQLITE_OK || fault->real->pMethods == nullptr) return result;
    // kMethods promises version 3 and forwards without checking, so an inner file lacking those
    // methods is closed again and refused.
    if (fault->real->pMethods->iVersion < 3) {
        fault->real->pMethods->xClose(fault->real);
        return SQLITE_CANTOPEN;
    }
    fault->owner = owner;
    // SQLite passes a null name for temporary files; the hook sees them as an empty string.
    fault->name = new std::string(name != nullptr ? name : "");
    fault->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    if (Owner(vfs)->ReadOnly()) return SQLITE_IOERR_DELETE;
    return Owner(vfs)->Inner()->xDelete(Owner(vfs)->Inner(), name, syncDirectory);
}
// Answers "not writable" with SQLITE_OK, because the query itself succeeded. Questions about
// existence still go to the inner VFS.
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    if (Owner(vfs)->ReadOnly() && flags == SQLITE_ACCESS_READWRITE) {
        *out = 0;
        return SQLITE_OK;
    }
    return Owner(vfs)->Inner()->xAccess(Owner(vfs)->Inner(), name, flags, out);
}
// The inner VFS is passed as the first argument here and in the functions below, since its methods
// expect their own structure and not this one.
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Owner(vfs)->Inner()->xFullPathname(Owner(vfs)->Inner(), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs)->Inner()->xDlOpen(Owner(vfs)->Inner(), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Owner(vfs)->Inner()->xDlError(Owner(vfs)->Inner(), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Owner(vfs)->Inner()->xDlSym(Owner(vfs)->Inner(), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Owner(vfs)->Inner()->xDlClose(Owner(vfs)->Inner(), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->Inner()->xRandomness(Owner(vfs)->Inner(), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Owner(vfs)->Inner()->xSleep(Owner(vfs)->Inner(), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* now) { return Owner(vfs)->Inner()->xCurrentTime(Owner(vfs)->Inner(), now); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->Inner()->xGetLastError(Owner(vfs)->Inner(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return Owner(vfs)->Inner()->xCurrentTimeInt64(Owner(vfs)->Inner(), now);
}

}  // namespace

// Has to look up the default before the body registers this object in its place.
FaultInjectingVfs::FaultInjectingVfs() : inner_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must hold both the FaultFile and the inner
    // structure.
    vfs_.szOsFile = static_cast<int>(kRealOffset) + inner_->szOsFile;
    vfs_.mxPathname = inner_->mxPathname;
    vfs_.zName = "fault-injecting";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so databases opened without naming a VFS go through it.
    sqlite3_vfs_register(&vfs_, 1);
}

// Registering the inner VFS again with 1 makes it the default once more; unregistering alone would
// leave that choice to SQLite.
FaultInjectingVfs::~FaultInjectingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(inner_, 1);
}

// Disk-full and read-only modes are not touched and have to be switched off separately.
void FaultInjectingVfs::Reset() {
    std::lock_guard lock(mutex_);
    writes_ = syncs_ = 0;
    armedAt_ = 0;
    fired_ = false;
    hook_ = nullptr;
}

// n counts from the last Reset, not from this call. After five writes, n = 7 fails the second one
// to come, while n = 3 is already past and cannot fire. Zero disarms.
void FaultInjectingVfs::FailAt(Point point, int n, int result) {
    std::lock_guard lock(mutex_);
    armedPoint_ = point;
    armedAt_ = n;
    armedResult_ = result;
    fired_ = false;
}

void FaultInjectingVfs::OnEachPoint(Hook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

// Includes calls that were made to fail, as Reach counts before it decides.
int FaultInjectingVfs::Count(Point point) const {
    std::lock_guard lock(mutex_);
    return point == Point::Write ? writes_ : syncs_;
}

bool FaultInjectingVfs::Fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
}

void FaultInjectingVfs::SetDiskFull(bool full) {
    std::lock_guard lock(mutex_);
    diskFull_ = full;
}

void FaultInjectingVfs::SetReadOnly(bool readOnly) {
    std::lock_guard lock(mutex_);
    readOnly_ = readOnly;
}

bool FaultInjectingVfs::ReadOnly() const {
    std::lock_guard lock(mutex_);
    return readOnly_;
}

// Writes and syncs are numbered separately, from 1. The hook runs before the operation and before
// any failure, so it finds the files as the earlier operations left them. It runs with mutex_
// held, and other threads' writes and syncs wait for it.
int FaultInjectingVfs::Reach(Point point, const std::string& file) {
    std::lock_guard lock(mutex_);
    const int number = point == Point::Write ? ++writes_ : ++syncs_;
    if (hook_) hook_(point, number, file);
    // Equality makes the fault strike once: with sync 2 armed, syncs 1 and 3 go through.
    if (armedAt_ > 0 && point == armedPoint_ && number == armedAt_) {
        fired_ = true;
        return armedResult_;
    }
    // Unlike an armed fault, this fails every write until switched off; syncs still succeed. An
    // armed fault on the same write takes precedence.
    if (point == Point::Write && diskFull_) return SQLITE_FULL;
    return SQLITE_OK;
}

}  // namespace testsupport
