/*
 * Guards one map with one mutex and hands readers a copy, so they need no lock afterwards.
 */
#include "platform/services/analytics/CustomKeys.h"

namespace engine {

void CustomKeys::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    keys_[key] = value;
}

std::map<std::string, std::string> CustomKeys::All() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

}  // namespace engine
