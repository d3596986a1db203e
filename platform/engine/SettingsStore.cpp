// The store's operations and its write groups; opening the file (and what happens when it cannot be used
// as it is) lives in SettingsStoreOpen.cpp.
#include "platform/engine/SettingsStore.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"
#include "platform/engine/SettingsStoreImpl.h"

namespace engine {

using settings::Value;

namespace {

// A finished statement reports SQLITE_DONE, which becomes SQLITE_OK here so that Record can test
// Begin and the change itself against one success code. GoOnInMemory uses the same function to
// replay changes on the memory connection.
int Apply(settings::Connection& connection, const StoreChange& change) {
    int result = SQLITE_DONE;
    switch (change.kind) {
        case StoreChange::Kind::Put: result = connection.Put(change.key, change.value); break;
        case StoreChange::Kind::Delete: result = connection.Delete(change.key); break;
        case StoreChange::Kind::DeleteAll: result = connection.DeleteAll(); break;
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::string What(const StoreChange& change) {
    switch (change.kind) {
        case StoreChange::Kind::Put: return "write of key " + QuotedForLog(change.key);
        case StoreChange::Kind::Delete: return "deletion of key " + QuotedForLog(change.key);
        default: return "deletion of all keys";
    }
}

}  // namespace

std::optional<Value> SettingsStore::Impl::Fetch(const std::string& key) const {
    int result = SQLITE_OK;
    std::optional<Value> value = connection->Fetch(key, result);
    // A found row and an absent key are both normal ends; only other codes are logged. Reads use
    // the connection that writes, so inside a group they already see its uncommitted changes.
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Log::Error("Settings read of key {0} failed: {1}", QuotedForLog(key), connection->Error());
    }
    return value;
}

// A write outside any group is a group of its own.
void SettingsStore::Impl::Record(StoreChange change) {
    // Balances the decrement in EndGroup: a lone write goes 0, 1, 0 and commits at once, while one
    // inside a group goes 1, 2, 1 and waits.
    ++depth;
    if (failure == SQLITE_OK) {
        // The transaction opens with the first change, not with the group, so a group that writes
        // nothing never begins one.
        int result = connection->InTransaction() ? SQLITE_OK : connection->Begin();
        if (result == SQLITE_OK) result = Apply(*connection, change);
        if (result != SQLITE_OK) {
            failure = result;
            failed = What(change) + " failed: " + connection->Error();
        }
    }
    // Queued even after a failure, when nothing more is applied, because GoOnInMemory may have to
    // replay the whole group.
    changes.push_back(std::move(change));
    EndGroup();
}

void SettingsStore::Impl::EndGroup() {
    if (--depth > 0) return;
    // A group without changes has no open transaction: it skips the commit and the listener and
    // only resets the state below.
    if (failure == SQLITE_OK && connection->InTransaction()) {
        // The one place where a commit of the store completes: after it, the group's changes are on the disk.
        const int result = CommitWithCompanion();
        if (result == SQLITE_OK) {
            changes.clear();
            if (persistent && onDurableWrite) onDurableWrite();
            return;
        }
        failure = result;
        failed = "commit failed: " + connection->Error();
    }
    if (failure != SQLITE_OK) {
        // The rollback must come before ReportFailure, which may copy the rows of this connection
        // into memory: the copy then starts from the last committed state, not from a half-applied
        // group.
        connection->Rollback();
        ReportFailure();
    }
    // Cleared so that the next group starts afresh; a failure left here would make Record skip its
    // writes.
    failure = SQLITE_OK;
    changes.clear();
}

// The companion's rows sit behind a savepoint, so a table it cannot write to never costs the store's
// own changes.
int SettingsStore::Impl::CommitWithCompanion() {
    if (!companion || !persistent) return connection->Commit();
    const bool saved = connection->Exec("SAVEPOINT companion") == SQLITE_OK;
    const bool joined = saved && companion->WriteInto(connection->db());
    if (saved && !joined) {
        Log::Warning("Settings commit goes on without its companion rows: {0}", connection->Error());
        // ROLLBACK TO undoes the companion's rows but leaves the savepoint open, so the RELEASE
        // below is needed in both cases. The store's own changes were made before the savepoint
        // and stay.
        connection->Exec("ROLLBACK TO companion");
    }
    if (saved) connection->Exec("RELEASE companion");
    const int result = connection->Commit();
    // Called whatever the outcome, so the companion learns the fate of its rows: true needs both
    // its own write and the commit to succeed. If the savepoint failed, it was not asked to write
    // and hears false.
    companion->Committed(joined && result == SQLITE_OK);
    return result;
}

void SettingsStore::Impl::ReportFailure() {
    const std::size_t count = changes.size();
    const std::string together = count == 1 ? "the change" : "the " + std::to_string(count) + " changes made together";
    // Only a refusal by the disk moves a persistent store to memory. Other failures, and those of
    // a store already in memory, lose the group's changes but keep the connection.
    if (!persistent || !settings::IsRefusal(failure)) {
        Log::Error("Settings {0}; {1} are not saved", failed, together);
        return;
    }
    Log::Error("Settings {0}; {1} are kept in memory only", failed, together);
    GoOnInMemory();
}

// The disk refuses changes: what it holds, with the refused changes on top, is played from memory, so
// the rest of the run reads what it wrote. Nothing more is tried on the file until the next start.
void SettingsStore::Impl::GoOnInMemory() {
    // The replacement is filled completely before it takes over; if it cannot be opened, the old
    // connection and the persistent flag stay as they were.
    auto memory = std::make_unique<settings::Connection>();
    if (!memory->OpenInMemory()) {
        Log::Error("Settings cannot be kept in memory either: {0}", memory->Error());
        return;
    }
    settings::CopyReadableRows(connection->db(), memory->db(), settings::SalvageScope::SettingsOnly);
    // Replayed in the order they were made, so the last change to a key wins: a put of "a"
    // followed by its deletion leaves no "a".
    for (const StoreChange& change : changes) Apply(*memory, change);
    connection = std::move(memory);
    persistent = false;
    Log::Warning("Settings database \"{0}\" takes no more changes: progress cannot be saved in this run", file.string());
}

// file_ is declared before impl_, so it is already set when Create reads it.
SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)), impl_(Impl::Create(file_)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
SettingsStore::~SettingsStore() = default;

SettingsStore::WriteGroup::WriteGroup(SettingsStore& store) : store_(store) { ++store_.impl_->depth; }

// The outermost group commits here, so the durable-write listener can run inside this destructor.
// The store must outlive the group, which holds a reference to it.
SettingsStore::WriteGroup::~WriteGroup() { store_.impl_->EndGroup(); }

bool SettingsStore::IsPersistent() const { return impl_->persistent; }

namespace {

// An absent key gives nullopt silently. Kinds are never converted: a stored integer 3 read as a
// float gives a warning and nullopt, from which the getters make their default.
template <typename T>
std::optional<T> Typed(const std::optional<Value>& value, const std::string& key, const char* wanted) {
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    if (std::holds_alternative<settings::Unusable>(*value)) {
        Log::Warning("Settings key {0} holds {1}; reading the default", QuotedForLog(key), settings::Describe(*value));
    } else {
        Log::Warning("Settings key {0} holds {1}, not {2}; reading the default", QuotedForLog(key),
                     settings::Describe(*value), wanted);
    }
    return std::nullopt;
}

}  // namespace

// True for a value of any kind, even an unusable one, so a key can exist while GetInt still
// returns the default.
bool SettingsStore::HasKey(const std::string& key) const { return impl_->Fetch(key).has_value(); }

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return FindInt(key).value_or(defaultValue);
}

std::optional<int32_t> SettingsStore::FindInt(const std::string& key) const {
    return Typed<int32_t>(impl_->Fetch(key), key, "an integer");
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
    impl_->Record({StoreChange::Kind::Put, key, value});
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Typed<float>(impl_->Fetch(key), key, "a float").value_or(defaultValue);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    // Returns before Record, so a refused NaN neither fails nor rolls back an enclosing group.
    if (std::isnan(value)) {
        Log::Warning("Settings key {0}: NaN cannot be stored; the value is left as it was", QuotedForLog(key));
        return;
    }
    impl_->Record({StoreChange::Kind::Put, key, value});
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Typed<std::string>(impl_->Fetch(key), key, "a string").value_or(defaultValue);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    impl_->Record({StoreChange::Kind::Put, key, value});
}

void SettingsStore::DeleteKey(const std::string& key) { impl_->Record({StoreChange::Kind::Delete, key, {}}); }

void SettingsStore::DeleteAll() { impl_->Record({StoreChange::Kind::DeleteAll, {}, {}}); }

// Does not commit early when called inside a write group; the outermost group's end still does
// that.
void SettingsStore::Save() {}

void SettingsStore::OnDurableWrite(std::function<void()> listener) { impl_->onDurableWrite = std::move(listener); }

// The pointer is not owned: the companion must stay alive until it is replaced or removed with
// null, as later commits call it.
void SettingsStore::SetCommitCompanion(CommitCompanion* companion) { impl_->companion = companion; }

// Values are not looked at, so this can list keys that Entries leaves out.
std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    impl_->ForEachRow([&](std::string key, sqlite3_stmt*) { keys.push_back(std::move(key)); });
    return keys;
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::vector<Entry> entries;
    impl_->ForEachRow([&](std::string key, sqlite3_stmt* row) {
        Value value = settings::ReadValue(row, 1);
        Entry entry{};
        entry.key = std::move(key);
        if (auto* integer = std::get_if<int32_t>(&value)) {
            entry.kind = Entry::Kind::Integer;
            entry.integer = *integer;
        } else if (auto* real = std::get_if<float>(&value)) {
            entry.kind = Entry::Kind::Float;
            entry.real = *real;
        } else if (auto* text = std::get_if<std::string>(&value)) {
            entry.kind = Entry::Kind::String;
            entry.text = std::move(*text);
        } else {
            // Uses entry.key because key has been moved from by now.
            Log::Warning("Settings key {0} holds {1}; left out", QuotedForLog(entry.key), settings::Describe(value));
            return;
        }
        entries.push_back(std::move(entry));
    });
    return entries;
}

}  // namespace engine
