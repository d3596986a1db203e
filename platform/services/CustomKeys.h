#pragma once
// The custom keys attached to later analytics and crash reports, latest value per key, so the state dump
// can show what a report sent now would carry. Main thread only.
#include <map>
#include <string>

namespace engine {

class CustomKeys {
public:
    static void Set(const std::string& key, const std::string& value);
    // Sorted by key.
    static const std::map<std::string, std::string>& All();
    static void Clear();
};

}  // namespace engine
