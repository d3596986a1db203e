#pragma once
// The state written by --dump: frame, scene, level, open screens, every stored setting, the events
// that left the game this run, the custom keys and the log.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

// Members in the documented order.
nlohmann::ordered_json MakeStateDump(engine::Engine& engine, int64_t frame);
bool WriteStateDump(const std::filesystem::path& file, engine::Engine& engine, int64_t frame);
