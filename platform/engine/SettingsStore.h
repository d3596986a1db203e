#pragma once
// The persistent key-value settings store: string keys with 32-bit integer, float or string values,
// kept in an SQLite database. Every write is committed durably before the call returns, or, inside a
// write group, when the group ends: the keys of one change reach the disk together or not at all.
// One store is used from one thread (the main thread); other connections to the same file may coexist.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    // Opens (or creates) the database file, creating its folder if needed. A damaged file is moved aside
    // and every row that can still be read is carried into a fresh store, with an error line that counts
    // them. A file that can only be read (a read-only folder, a full disk) is played from a copy in
    // memory, with one warning that progress cannot be saved. If the file cannot be read at all, an error
    // line says so and the store starts empty in memory.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads of an absent key give the default; a value of another kind gives the default with a
    // warning line. Failed writes are reported with an error line. Nothing throws.
    bool HasKey(const std::string& key) const;
    int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    void SetInt(const std::string& key, int32_t value);
    // Nullopt when the key is absent or holds another kind (with the warning).
    std::optional<int32_t> FindInt(const std::string& key) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // NaN cannot be stored (SQLite turns it into NULL): refused with a warning, the old value stays.
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes are already durable (or are made so by the enclosing write group); kept because callers
    // save after each change.
    void Save();
    // Called after each commit that reached the file — a write outside a group, or a whole write group
    // (never for a store kept in memory, nor for a failed or refused commit); the web build copies the
    // data folder to lasting storage there. One listener; an empty function removes it.
    void OnDurableWrite(std::function<void()> listener);

    // The writes made while a group lives go into one transaction with one durable commit when it ends,
    // so a change that spans several keys is stored whole or not at all. Groups nest: the outermost one
    // commits. A failed write or commit rolls the whole group back, with an error line; when the disk
    // refuses it (full, read-only, failing), the store goes on in memory from then on, the group's
    // changes included, with one warning.
    class WriteGroup {
    public:
        explicit WriteGroup(SettingsStore& store);
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

    private:
        SettingsStore& store_;
    };

    // Rows of another table of the same database file that go into each of the store's commits, so what
    // the store marks as done never reaches the disk before the rows it stands for (the event log's
    // reports). The companion writes inside the commit's transaction on the store's connection; rows it
    // cannot write are left out of that commit, which goes on without them. One companion; null removes it.
    class CommitCompanion {
    public:
        virtual ~CommitCompanion() = default;
        // Writes what is due into the open transaction; false when that failed.
        virtual bool WriteInto(sqlite3* db) = 0;
        // The commit ended: its rows are on the disk (true), or were not kept (false).
        virtual void Committed(bool durable) = 0;
    };
    void SetCommitCompanion(CommitCompanion* companion);

    // False when changes stay in memory for this run (the file could only be read, or refused a commit).
    bool IsPersistent() const;

    // Sorted by key.
    std::vector<std::string> Keys() const;
    const std::filesystem::path& File() const { return file_; }

    // One stored value with its kind, for dumps and tools.
    struct Entry {
        std::string key;
        enum class Kind { Integer, Float, String } kind;
        int32_t integer = 0;
        float real = 0.0f;
        std::string text;
    };
    // Sorted by key; values of no usable kind are left out with a warning line.
    std::vector<Entry> Entries() const;

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
