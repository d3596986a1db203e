#pragma once
// A bounded list of store transaction ids kept under one settings key as a JSON array of texts, newest
// last: what has been done once per transaction (a delivery, a revenue report) and must not be done
// again. A stored value that cannot be read as such a list is replaced, with a warning line, by the ids
// that could still be read from it, so one damaged value never turns every later read into a guess.
#include <cstddef>
#include <string>
#include <vector>

namespace SDK {

class StoredTransactions {
public:
    StoredTransactions(const char* key, std::size_t kept) : key_(key), kept_(kept) {}

    // An empty id (a store that gives none) is never contained.
    bool Contains(const std::string& transaction) const;
    // Written at once, or with the enclosing write group of the settings store; the oldest id goes
    // beyond `kept`. An empty id is not stored.
    void Add(const std::string& transaction) const;

private:
    std::vector<std::string> Read() const;

    const char* key_;
    std::size_t kept_;
};

}  // namespace SDK
