/*
 * Keeps receipts in a SQLite table and mirrors them in records_, which answers all reads after
 * construction. The constructor opens the database, moves tables of an unexpected shape aside, and
 * loads the records and the last transaction number. Each change is then written to the database
 * and applied in memory whether or not the write succeeded. A null impl_->db means memory only,
 * and Execute treats that as success, so the other methods need no separate path. Numbering relies
 * on both the stored counter and the receipts.
 */
#include "platform/services/store/ReceiptVault.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"
#include "platform/engine/SettingsSalvage.h"

namespace engine {

// Owns the connection: replacing or destroying an Impl closes it. sqlite3_close accepts null, so
// the memory-only state needs no special case.
struct ReceiptVault::Impl {
    sqlite3* db = nullptr;
    ~Impl() { sqlite3_close(db); }
};

namespace {

// IF NOT EXISTS leaves an existing table untouched whatever its columns are, which is why
// HasUsualShape is checked afterwards. seq records the order of purchase, and the UNIQUE
// transaction_id is what INSERT OR IGNORE relies on when receipts are carried over.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_receipts (seq INTEGER PRIMARY KEY AUTOINCREMENT, transaction_id TEXT UNIQUE "
    "NOT NULL, product_id TEXT NOT NULL, receipt TEXT NOT NULL, acknowledged INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS store_counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)";

constexpr const char* kTransactionPrefix = "LS.";

// The columns a receipt is carried over by, in the order of the insert below.
constexpr const char* kReceiptColumns[] = {"transaction_id", "product_id", "receipt", "acknowledged"};
// Index of "acknowledged" in kReceiptColumns and also the number of required text columns before
// it, so it has to follow any change to that list.
constexpr int kAcknowledged = 3;
constexpr int64_t kLastNumber = std::numeric_limits<int64_t>::max();

// Copies the text, because SQLite's pointer is good only until the statement moves on. NULL
// becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// n of a transaction id "LS.n" (n > 0); nullopt for any other text.
std::optional<int64_t> TransactionNumber(const std::string& id) {
    const std::string_view prefix(kTransactionPrefix);
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int64_t number = 0;
    const char* end = id.data() + id.size();
    const auto [at, error] = std::from_chars(id.data() + prefix.size(), end, number);
    // The whole remainder must be a positive number that fits: "LS.12" gives 12, while "LS.0",
    // "LS.-3", "LS.7x" and a value beyond int64 give nullopt.
    if (error != std::errc() || at != end || number <= 0) return std::nullopt;
    return number;
}

// Compiles the statement without running it; SQLite resolves table and column names at this point,
// so a missing one makes it fail. Finalizing a null statement is harmless.
bool Prepares(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    return ok;
}

// Tests that the named columns exist, not their types or constraints. Extra columns pass.
bool HasUsualShape(sqlite3* db) {
    return Prepares(db, "SELECT seq, transaction_id, product_id, receipt, acknowledged FROM store_receipts LIMIT 0") &&
           Prepares(db, "SELECT name, value FROM store_counters LIMIT 0");
}

}  // namespace

// An empty path gives a vault in memory only. If opening or creating the tables fails, what can
// still be read is loaded and later changes stay in memory.
ReceiptVault::ReceiptVault(std::filesystem::path databaseFile) : impl_(std::make_unique<Impl>()) {
    if (databaseFile.empty()) return;
    if (sqlite3_open(databaseFile.string().c_str(), &impl_->db) != SQLITE_OK ||
        sqlite3_busy_timeout(impl_->db, 2000) != SQLITE_OK ||
        sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Store receipts unavailable in {0}: {1}; purchases are kept for this run only",
                   databaseFile.string(), impl_->db ? sqlite3_errmsg(impl_->db) : "cannot open");
        // Closes the failed handle and leaves db null, which switches Execute to memory only.
        impl_ = std::make_unique<Impl>();
        LoadReadOnly(databaseFile);
        return;
    }
    if (!HasUsualShape(impl_->db)) SalvageOtherShape();
    Load();
}

// Tables of another shape (written by another version, or damaged) are kept under another name, and the
// receipts they still hold are carried into fresh ones, column by name: a purchase is never dropped
// because the table around it changed.
void ReceiptVault::SalvageOtherShape() {
    const std::string suffix = "_other_shape_" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string kept;
    // IMMEDIATE takes the write lock at the start instead of at the first change.
    sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Both tables are moved even if just one is unusual. Counter values are not copied; Load then
    // takes the numbering from the highest carried receipt.
    for (const std::string table : {"store_receipts", "store_counters"}) {
        const std::string rename = "ALTER TABLE " + table + " RENAME TO \"" + table + suffix + "\"";
        if (sqlite3_exec(impl_->db, rename.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            kept += (kept.empty() ? "" : ", ") + table + suffix;
        }
    }
    // Has to follow the renames: while the old names are in use, IF NOT EXISTS would create
    // nothing.
    sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, nullptr);
    const auto [carried, found] = CarryReceiptsFrom("store_receipts" + suffix);
    sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr);
    Log::Error("Store receipts: the tables have another shape; {0} of {1} receipts carried into fresh ones, the old "
               "tables kept as {2}",
               carried, found, kept.empty() ? "none" : kept);
}

// Rows without a transaction, a product or a receipt text stay behind in the old table.
std::pair<int, int> ReceiptVault::CarryReceiptsFrom(const std::string& table) {
    sqlite3_stmt* old = nullptr;
    int carried = 0;
    int found = 0;
    if (sqlite3_prepare_v2(impl_->db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &old, nullptr) == SQLITE_OK) {
        int columns[std::size(kReceiptColumns)];
        // -1 marks a column the old table lacks. Matching by name lets the old table have its
        // columns in any order, with others among them.
        std::fill(std::begin(columns), std::end(columns), -1);
        for (int c = 0; c < sqlite3_column_count(old); ++c) {
            for (std::size_t i = 0; i < std::size(kReceiptColumns); ++i) {
                if (std::string_view(sqlite3_column_name(old, c)) == kReceiptColumns[i]) columns[i] = c;
            }
        }
        while (sqlite3_step(old) == SQLITE_ROW) {
            ++found;
            std::vector<std::string> values;
            for (int i = 0; i < kAcknowledged; ++i) values.push_back(columns[i] < 0 ? "" : Column(old, columns[i]));
            // A missing column reads as empty here, so a table without, say, product_id carries no
            // rows, though each still counts as found.
            if (std::find(values.begin(), values.end(), "") != values.end()) continue;
            // Without an acknowledged column the receipt counts as undelivered, so it can be
            // delivered again instead of being passed over.
            const bool acknowledged = columns[kAcknowledged] >= 0 && sqlite3_column_int(old, columns[kAcknowledged]) != 0;
            values.push_back(acknowledged ? "1" : "0");
            // OR IGNORE lets a repeated transaction id keep its first row without failing the
            // statement.
            carried += Execute("INSERT OR IGNORE INTO store_receipts (transaction_id, product_id, receipt, acknowledged) "
                               "VALUES (?1, ?2, ?3, ?4)",
                               values)
                           ? 1
                           : 0;
        }
    }
    sqlite3_finalize(old);
    return {carried, found};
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

// Fills records_ in order of purchase, then sets the last number to the larger of the counter and
// the highest receipt. With receipts LS.3 and LS.5, a counter of 9 makes the next id LS.10, and a
// counter of 2 makes it LS.6. Ids in another form are kept but do not affect numbering.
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
    int64_t highest = 0;
    for (const ReceiptRecord& record : records_) {
        if (const std::optional<int64_t> number = TransactionNumber(record.transactionId)) {
            highest = std::max(highest, *number);
        } else {
            Log::Warning("Store receipts: transaction {0} of {1} is not numbered as this store numbers them; kept as "
                         "it is",
                         QuotedForLog(record.transactionId), record.productId);
        }
    }
    lastTransaction_ = std::max(highest, StoredCounter(highest));
}

// The counter remembers numbers that no receipt holds any more (refunds, used-up consumables); the
// receipts remember what a lost or damaged counter forgot. Numbering goes on after both.
int64_t ReceiptVault::StoredCounter(int64_t highestReceipt) const {
    sqlite3_stmt* counter = nullptr;
    std::optional<int64_t> stored;
    std::string problem = "is missing";
    if (sqlite3_prepare_v2(impl_->db, "SELECT value FROM store_counters WHERE name = 'transaction'", -1, &counter,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(counter) == SQLITE_ROW) {
        // SQLite can hold text in an INTEGER column, so the stored type is checked before the
        // value is believed; a negative value is refused too.
        if (sqlite3_column_type(counter, 0) == SQLITE_INTEGER && sqlite3_column_int64(counter, 0) >= 0) {
            stored = sqlite3_column_int64(counter, 0);
        } else {
            problem = "cannot be read (" + Column(counter, 0) + ")";
        }
    }
    sqlite3_finalize(counter);
    if (stored && *stored >= highestReceipt) return *stored;
    if (stored) problem = "reads " + std::to_string(*stored) + ", below the receipts";
    // A missing counter with no numbered receipts is simply a new database and gives no warning.
    if (stored || highestReceipt > 0 || problem != "is missing") {
        Log::Warning("Store receipts: the transaction counter {0}; numbering goes on after {1}{2}", problem,
                     kTransactionPrefix, highestReceipt);
    }
    // May be lower than highestReceipt, for example 4 against 7; Load takes the maximum, so
    // numbering still goes on after 7.
    return stored.value_or(0);
}

bool ReceiptVault::Execute(const char* sql, const std::vector<std::string>& bindings) {
    // With no database there is nothing to write, and the caller's change in memory is the whole
    // result.
    if (!impl_->db) return true;
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(impl_->db, sql, -1, &statement, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < bindings.size(); ++i) {
        // SQLite numbers parameters from 1, so bindings[0] fills ?1. SQLITE_TRANSIENT makes SQLite
        // take its own copy of the text.
        ok = sqlite3_bind_text(statement, static_cast<int>(i) + 1, bindings[i].c_str(), -1, SQLITE_TRANSIENT) ==
             SQLITE_OK;
    }
    // Expects a statement that returns no rows; a SELECT yielding a row would be reported as a
    // failed write.
    ok = ok && sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) Log::Error("Store receipts: write failed: {0}; kept for this run only", sqlite3_errmsg(impl_->db));
    sqlite3_finalize(statement);
    return ok;
}

// Stores the number before any receipt uses it, so an interruption in between skips a number
// instead of repeating it. The check at the maximum avoids signed overflow.
std::string ReceiptVault::NextTransactionId() {
    if (lastTransaction_ == kLastNumber) {
        Log::Error("Store receipts: transaction numbers are used up; {0}{1} is given again", kTransactionPrefix,
                   lastTransaction_);
    } else {
        ++lastTransaction_;
    }
    const std::string value = std::to_string(lastTransaction_);
    // The primary key on name keeps a single counter row, inserted once and updated afterwards.
    // The value is bound as text, but the column's INTEGER affinity stores it as an integer, as
    // StoredCounter requires.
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

// An unknown id changes nothing, in the table or in memory.
void ReceiptVault::Acknowledge(const std::string& transactionId) {
    Execute("UPDATE store_receipts SET acknowledged = 1 WHERE transaction_id = ?1", {transactionId});
    for (ReceiptRecord& record : records_) {
        if (record.transactionId == transactionId) record.acknowledged = true;
    }
}

// Erasing shifts records_, so callers must not be looping over Records() here. The counter stays
// as it is, which keeps the removed number from being issued again.
void ReceiptVault::Remove(const std::string& transactionId) {
    Execute("DELETE FROM store_receipts WHERE transaction_id = ?1", {transactionId});
    std::erase_if(records_, [&](const ReceiptRecord& record) { return record.transactionId == transactionId; });
}

}  // namespace engine
