// A scenario file played on the game, headless: the runner's reading of every action.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    constexpr int kFrameBudget = 600;
    return fuzzsupport::PlayGame(fuzzsupport::ShippedSettings(), fuzzsupport::Text(data, size), kFrameBudget) ? 0 : -1;
}
