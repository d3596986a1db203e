/*
 * Keeps one process-wide map, built on first use; setting a key again replaces its value, and All
 * hands out the live map.
 */
#include "platform/services/CustomKeys.h"

namespace engine {
namespace {

std::map<std::string, std::string>& Keys() {
    static std::map<std::string, std::string> keys;
    return keys;
}

}  // namespace

void CustomKeys::Set(const std::string& key, const std::string& value) { Keys()[key] = value; }

const std::map<std::string, std::string>& CustomKeys::All() { return Keys(); }

void CustomKeys::Clear() { Keys().clear(); }

}  // namespace engine
