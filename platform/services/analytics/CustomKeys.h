#pragma once
// The custom keys attached to later analytics and crash reports, latest value per key, so the state dump
// can show what a report sent now would carry. Safe from any thread.
#include <map>
#include <mutex>
#include <string>

namespace engine {

class CustomKeys {
public:
    void Set(const std::string& key, const std::string& value);
    // Sorted by key.
    std::map<std::string, std::string> All() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> keys_;
};

}  // namespace engine
