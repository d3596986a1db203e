#include "platform/services/store/ReceiptVault.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsSalvage.h"

namespace engine {

struct ReceiptVault::Impl {
    sqlite3* db = nullptr;
    ~Impl() { sqlite3_close(db); }
};

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_receipts (seq INTEGER PRIMARY KEY AUTOINCREMENT, transaction_id TEXT UNIQUE "
    "NOT NULL, product_id TEXT NOT NULL, receipt TEXT NOT NULL, acknowledged INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS store_counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)";

constexpr const char* kTransactionPrefix = "LS.";

std::string Column(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

ReceiptVault::ReceiptVault(std::filesystem::path databaseFile) : impl_(std::make_unique<Impl>()) {
    if (databaseFile.empty()) return;
    if (sqlite3_open(databaseFile.string().c_str(), &impl_->db) != SQLITE_OK ||
        sqlite3_busy_timeout(impl_->db, 2000) != SQLITE_OK ||
        sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Store receipts unavailable in {0}: {1}; purchases are kept for this run only",
                   databaseFile.string(), impl_->db ? sqlite3_errmsg(impl_->db) : "cannot open");
        impl_ = std::make_unique<Impl>();
        LoadReadOnly(databaseFile);
        return;
    }
    Load();
}

// A database that can only be read (a read-only folder) still holds the purchases made before.
void ReceiptVault::LoadReadOnly(const std::filesystem::path& databaseFile) {
    std::string problem;
    impl_->db = settings::OpenForReading(databaseFile, problem);
    if (!impl_->db) return;
    Load();
    sqlite3_close(impl_->db);
    impl_->db = nullptr;
}

ReceiptVault::~ReceiptVault() = default;

void ReceiptVault::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(impl_->db,
                           "SELECT transaction_id, product_id, receipt, acknowledged FROM store_receipts ORDER BY seq",
                           -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            records_.push_back({Column(select, 0), Column(select, 1), Column(select, 2),
                                sqlite3_column_int(select, 3) != 0});
        }
    }
    sqlite3_finalize(select);
    sqlite3_stmt* counter = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT value FROM store_counters WHERE name = 'transaction'", -1, &counter,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(counter) == SQLITE_ROW) {
        lastTransaction_ = sqlite3_column_int64(counter, 0);
    }
    sqlite3_finalize(counter);
}

bool ReceiptVault::Execute(const char* sql, const std::vector<std::string>& bindings) {
    if (!impl_->db) return true;
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(impl_->db, sql, -1, &statement, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < bindings.size(); ++i) {
        ok = sqlite3_bind_text(statement, static_cast<int>(i) + 1, bindings[i].c_str(), -1, SQLITE_TRANSIENT) ==
             SQLITE_OK;
    }
    ok = ok && sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) Log::Error("Store receipts: write failed: {0}; kept for this run only", sqlite3_errmsg(impl_->db));
    sqlite3_finalize(statement);
    return ok;
}

std::string ReceiptVault::NextTransactionId() {
    ++lastTransaction_;
    const std::string value = std::to_string(lastTransaction_);
    Execute("INSERT INTO store_counters (name, value) VALUES ('transaction', ?1) "
            "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
            {value});
    return kTransactionPrefix + value;
}

void ReceiptVault::Add(const ReceiptRecord& record) {
    Execute("INSERT INTO store_receipts (transaction_id, product_id, receipt, acknowledged) VALUES (?1, ?2, ?3, ?4)",
            {record.transactionId, record.productId, record.receipt, record.acknowledged ? "1" : "0"});
    records_.push_back(record);
}

void ReceiptVault::Acknowledge(const std::string& transactionId) {
    Execute("UPDATE store_receipts SET acknowledged = 1 WHERE transaction_id = ?1", {transactionId});
    for (ReceiptRecord& record : records_) {
        if (record.transactionId == transactionId) record.acknowledged = true;
    }
}

void ReceiptVault::Remove(const std::string& transactionId) {
    Execute("DELETE FROM store_receipts WHERE transaction_id = ?1", {transactionId});
    std::erase_if(records_, [&](const ReceiptRecord& record) { return record.transactionId == transactionId; });
}

}  // namespace engine
