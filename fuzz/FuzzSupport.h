#pragma once
// What the fuzz programs share: a quiet log, the input as text, a running engine on a data folder of
// the process's own, and a budget that keeps one input's game run short.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace fuzzsupport {

// Quiets the console and empties the capture, so an input's lines neither flood the run nor pile up.
void QuietLog();

std::string Text(const uint8_t* data, std::size_t size);

// The shipped settings (resources/Settings.json), read once.
const nlohmann::json& ShippedSettings();

// An engine on a fresh data folder (emptied first), with these settings; one at a time.
std::unique_ptr<engine::Engine> FreshEngine(nlohmann::json settings);

// A game run of the shipped scenes on the headless backend, the scenario's actions played, at most
// `frameBudget` frames in all: a scenario that asks for more is not played (the budget keeps one input
// quick, it is not a rule of the game). False when the scenario was not played.
bool PlayGame(nlohmann::json settings, const std::string& scenarioText, int frameBudget);

}  // namespace fuzzsupport
