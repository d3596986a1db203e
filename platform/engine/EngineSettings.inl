#pragma once
#include "platform/engine/Log.h"

namespace engine {

template <typename T>
T Setting(const char* pointer, T fallback) {
    if (!Engine::Running()) return fallback;
    const nlohmann::json& settings = Engine::Get().settings();
    const nlohmann::json::json_pointer ptr(pointer);
    if (!settings.contains(ptr)) return fallback;
    try {
        return settings.at(ptr).get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning("Setting {0} has the wrong type; using the default", pointer);
        return fallback;
    }
}

}  // namespace engine
