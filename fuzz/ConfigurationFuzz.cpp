// The configuration asset: read, written back and read again to the same document.
#include <cstdlib>

#include "FuzzSupport.h"

#include "gameplay/Configuration.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const auto document = engine::ParseJson(fuzzsupport::Text(data, size), "configuration");
    if (!document) return 0;
    const auto config = Configuration::FromJson(*document);
    if (!config) return 0;
    const nlohmann::ordered_json written = config->ToJson();
    const auto reread = Configuration::FromJson(nlohmann::json::parse(written.dump()));
    if (!reread || reread->ToJson() != written) std::abort();  // what Save writes must read back the same
    return 0;
}
