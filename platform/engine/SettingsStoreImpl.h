#pragma once
// The settings store's inside, shared by its two source files (operations, and opening the file).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsConnection.h"
#include "platform/engine/SettingsSalvage.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

struct StoreChange {
    enum class Kind { Put, Delete, DeleteAll } kind;
    std::string key;
    settings::Value value;
};

struct SettingsStore::Impl {
    std::filesystem::path file;
    std::unique_ptr<settings::Connection> connection;
    bool persistent = true;
    // The open write group: its depth, its changes (kept to play them in memory if the disk refuses
    // them) and its first failure, after which it writes nothing more and rolls back at its end.
    int depth = 0;
    std::vector<StoreChange> changes;
    int failure = SQLITE_OK;
    std::string failed;
    std::function<void()> onDurableWrite;  // never called for a store kept in memory
    CommitCompanion* companion = nullptr;   // never asked for a store kept in memory

    static std::unique_ptr<Impl> Create(const std::filesystem::path& file);

    std::optional<settings::Value> Fetch(const std::string& key) const;
    void Record(StoreChange change);
    void EndGroup();

    template <typename Row>
    void ForEachRow(Row row) const {
        if (connection->ForEachRow(row) != SQLITE_DONE) Log::Error("Settings listing of keys failed: {0}", connection->Error());
    }

private:
    int CommitWithCompanion();
    void ReportFailure();
    void GoOnInMemory();
    bool Salvage(const std::string& problem);
    void CopyInMemory(const std::filesystem::path& source, const std::string& problem);
};

}  // namespace engine
