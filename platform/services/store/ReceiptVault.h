#pragma once
// The local store's receipts, kept in their own table ("store_receipts") of the settings database so
// that ownership survives restarts, and a clear of the player's settings does not take purchases with
// it. Every change is committed before the call returns. Without a usable database the receipts live in
// memory for this run, with an error line, starting from those a read-only database still holds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ReceiptRecord {
    std::string transactionId;
    std::string productId;  // the game's identifier of the product
    std::string receipt;    // the receipt text handed to the game
    bool acknowledged = false;  // the game has taken delivery; not delivered again
};

class ReceiptVault {
public:
    explicit ReceiptVault(std::filesystem::path databaseFile = {});
    ~ReceiptVault();
    ReceiptVault(const ReceiptVault&) = delete;
    ReceiptVault& operator=(const ReceiptVault&) = delete;

    // In the order the purchases were made.
    const std::vector<ReceiptRecord>& Records() const { return records_; }
    // "LS.1", "LS.2", ...: never handed out twice, refunded receipts included; the next after both the
    // stored counter and the highest receipt, so a lost or damaged counter cannot hand out a number again.
    // Held at the largest number, with an error line.
    std::string NextTransactionId();

    void Add(const ReceiptRecord& record);
    void Acknowledge(const std::string& transactionId);
    void Remove(const std::string& transactionId);

private:
    struct Impl;
    // Runs one statement with text bindings; false (with an error line) when it fails.
    bool Execute(const char* sql, const std::vector<std::string>& bindings);
    void Load();
    int64_t StoredCounter(int64_t highestReceipt) const;
    void SalvageOtherShape();
    // (carried, found)
    std::pair<int, int> CarryReceiptsFrom(const std::string& table);
    void LoadReadOnly(const std::filesystem::path& databaseFile);

    std::unique_ptr<Impl> impl_;
    std::vector<ReceiptRecord> records_;
    int64_t lastTransaction_ = 0;
};

}  // namespace engine
