#pragma once
// The persistent key-value settings store: string keys with 32-bit integer, float or string values,
// kept in an SQLite database. Every write is committed durably before the call returns.
// One store is used from one thread (the main thread); other connections to the same file may coexist.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SettingsStore {
public:
    // Opens (or creates) the database file, creating its folder if needed. A damaged file is moved
    // aside with an error line and a fresh store is started in its place. If the file cannot be used
    // at all, an error line says so and the store lives in memory for this run.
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
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // NaN cannot be stored (SQLite turns it into NULL): refused with a warning, the old value stays.
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes are already durable; kept because callers save after each change.
    void Save();
    // Called after each write that has been committed to the file (never for the in-memory fallback,
    // nor for a failed or refused write); the web build copies the data folder to lasting storage
    // there. One listener; an empty function removes it.
    void OnDurableWrite(std::function<void()> listener);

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
