#pragma once
// Taps play on the start view, then solves levels one after another through the real input path, with a
// progress line for each and a summary at the end (levels solved, frames, seconds of game time).
#include "app/ScenarioRunner.h"

bool Autoplay(ScenarioRunner& runner, engine::Backend& backend, int levels);
