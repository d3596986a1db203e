// A store receipt as kept in the settings database: read, written again and read to the same receipt.
#include <cstdlib>

#include "FuzzSupport.h"

#include "platform/services/store/StoreReceipt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const auto receipt = engine::StoreReceipt::FromText(fuzzsupport::Text(data, size), "fuzz");
    if (!receipt) return 0;
    const auto reread = engine::StoreReceipt::FromText(receipt->ToText(), "fuzz again");
    if (!reread || reread->ToText() != receipt->ToText()) std::abort();  // a kept receipt must stay valid
    return 0;
}
