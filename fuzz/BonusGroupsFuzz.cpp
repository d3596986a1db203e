// The bonus groups' document, read against the shipped pictures and level templates.
#include "FuzzSupport.h"

#include "gameplay/BonusLevel.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const auto document = engine::ParseJson(fuzzsupport::Text(data, size), "bonus groups");
    if (document) BonusLevel::FromJson(*document);
    return 0;
}
