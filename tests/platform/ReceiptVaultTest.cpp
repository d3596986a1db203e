// The local store's receipts as a later start finds them: a counter lost, damaged or behind, a receipt
// row numbered oddly, tables of another shape and a counter at the top of its range. No purchase is lost,
// no number handed out twice, and each finding gets a line.
#include "platform/services/store/ReceiptVault.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "support/TempFolder.h"

using engine::Log;
using engine::LogLevel;
using engine::ReceiptVault;

namespace {

// Changes the file over a connection of its own, and callers use it while no vault is open on it.
// A failed ASSERT leaves only this helper, not the calling test.
void Exec(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Three purchases, LS.1 to LS.3.
void BuyThree(const std::filesystem::path& database) {
    // Local to the function, so the vault is closed before a caller damages the file.
    ReceiptVault vault(database);
    for (int i = 0; i < 3; ++i) vault.Add({vault.NextTransactionId(), "remove_ads", "receipt", true});
}

}  // namespace

// The next number is one above the larger of the counter and the highest readable receipt. With
// receipts up to LS.3, a counter of 1 gives LS.4 and a counter of 9 gives LS.10. With LS.3 renamed
// to LS.zz the receipts end at LS.2, but the counter still stands at 3, so LS.4 follows.
TEST(ReceiptVault, NumbersGoOnAfterTheHighestReceiptWhateverTheCounterSays) {
    struct Case {
        const char* damage;
        const char* line;  // empty: no line
        const char* next;
    } cases[] = {
        {"DELETE FROM store_counters", "the transaction counter is missing; numbering goes on after LS.3", "LS.4"},
        {"UPDATE store_counters SET value = 'x'", "the transaction counter cannot be read (x)", "LS.4"},
        {"UPDATE store_counters SET value = -7", "the transaction counter cannot be read (-7)", "LS.4"},
        {"UPDATE store_counters SET value = 1", "the transaction counter reads 1, below the receipts", "LS.4"},
        // Refunds leave the counter ahead of the receipts: their numbers are not given again.
        {"UPDATE store_counters SET value = 9", "", "LS.10"},
        {"UPDATE store_receipts SET transaction_id = 'LS.zz' WHERE transaction_id = 'LS.3'",
         "transaction \"LS.zz\" of remove_ads is not numbered as this store numbers them", "LS.4"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        const auto database = dir / "settings.sqlite";
        BuyThree(database);
        Exec(database, c.damage);
        // Drops the lines from the set-up, so what is captured comes from opening the damaged file
        // and numbering on.
        Log::ClearCapture();
        {
            ReceiptVault vault(database);
            const std::string next = vault.NextTransactionId();
            EXPECT_EQ(next, c.next) << c.damage;
            vault.Add({next, "coins", "receipt", false});
        }
        // The pointer is never null; an empty text marks the row that must log nothing at all, not
        // merely no warning.
        if (*c.line) {
            EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.line)) << c.damage;
        } else {
            EXPECT_TRUE(Log::Captured().empty()) << c.damage;
        }
        EXPECT_FALSE(Log::Contains(LogLevel::Error, "write failed")) << c.damage;
        // Three receipts from the set-up and the new one, read by a fresh vault. The oddly
        // numbered row counts too.
        EXPECT_EQ(ReceiptVault(database).Records().size(), 4u) << "the new purchase is kept, " << c.damage;
    }
}

// The sanitizer build stops at a signed overflow, so getting the number is the proof.
TEST(ReceiptVault, ACounterAtTheTopOfItsRangeStaysThereWithAnError) {
    testsupport::TempFolder dir;
    const auto database = dir / "settings.sqlite";
    BuyThree(database);
    // This is the largest signed 64-bit value, so there is no next number to give. The vault
    // repeats it and logs an error instead of wrapping round to a negative one.
    Exec(database, "UPDATE store_counters SET value = 9223372036854775807");
    ReceiptVault vault(database);
    Log::ClearCapture();
    EXPECT_EQ(vault.NextTransactionId(), "LS.9223372036854775807");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "transaction numbers are used up"));
    EXPECT_EQ(vault.NextTransactionId(), "LS.9223372036854775807");
}

// Both tables are made by hand with columns the vault does not use. It sets the old receipts aside
// under another name and copies the usable rows into fresh tables: LS.5 is carried over, while the
// row without a product id is not, hence 1 of 2.
TEST(ReceiptVault, TablesOfAnotherShapeAreKeptAsideAndTheirReceiptsCarriedOver) {
    testsupport::TempFolder dir;
    const auto database = dir / "settings.sqlite";
    Exec(database,
         "CREATE TABLE store_receipts (id INTEGER PRIMARY KEY, transaction_id TEXT, product_id TEXT, receipt TEXT);"
         "INSERT INTO store_receipts (transaction_id, product_id, receipt) VALUES ('LS.5', 'remove_ads', 'r5');"
         "INSERT INTO store_receipts (transaction_id, product_id, receipt) VALUES ('LS.6', NULL, 'r6');"
         "CREATE TABLE store_counters (name TEXT)");
    Log::ClearCapture();
    {
        ReceiptVault vault(database);
        ASSERT_EQ(vault.Records().size(), 1u);
        EXPECT_EQ(vault.Records()[0].transactionId, "LS.5");
        EXPECT_EQ(vault.Records()[0].receipt, "r5");
        EXPECT_FALSE(vault.Records()[0].acknowledged) << "delivered again, as a receipt not known to be taken";
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "the tables have another shape; 1 of 2 receipts carried into fresh ones"));
        // The old counter table holds no number, so numbering goes on from the highest receipt
        // carried over, LS.5.
        EXPECT_EQ(vault.NextTransactionId(), "LS.6");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* kept = nullptr;
    // Matches only the fixed start of the name, as its ending is left open here.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'store_receipts_other_shape_%'",
                                 -1, &kept, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(kept, 0), 1) << "the old rows are still there to look at";
    sqlite3_finalize(kept);
    sqlite3_close(db);
    Log::ClearCapture();
    // The second opening finds the fresh tables in order, so nothing is carried over again and
    // LS.5 is not doubled.
    EXPECT_EQ(ReceiptVault(database).Records().size(), 1u);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "another shape")) << "salvaged once";
}
