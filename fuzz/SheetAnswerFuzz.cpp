// An answer of the spreadsheet service: the values of a range, a token answer, an error's reason.
#include "FuzzSupport.h"

#include "gameplay/SheetsAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const std::string body = fuzzsupport::Text(data, size);
    SheetsAnswers::Values(body);
    SheetsAnswers::AccessToken(body);
    SheetsAnswers::ErrorDetail(body);
    return 0;
}
