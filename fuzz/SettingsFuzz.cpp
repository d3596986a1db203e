// A settings file merged over the shipped settings, as --settings gives it: every service reads its
// section at start-up, the start-up scene runs a few seconds and the first level is played.
#include "FuzzSupport.h"

#include "app/Application.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const auto overrides = engine::ParseJson(fuzzsupport::Text(data, size), "settings file");
    if (!overrides || !overrides->is_object()) return 0;
    nlohmann::json settings = fuzzsupport::ShippedSettings();
    engine::MergeSettings(settings, *overrides);
    constexpr const char* kPlay = R"({"actions": [{"wait": 1.5}, {"tap": "PlayButton"}, {"wait": 0.5}, {"solve": true}, {"wait": 1}]})";
    fuzzsupport::PlayGame(std::move(settings), kPlay, 600);
    return 0;
}
