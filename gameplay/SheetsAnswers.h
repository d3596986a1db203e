#pragma once
// Readers of the spreadsheet service's answers: the values of a range, the access token of a sign-in
// and the reason given with an error status. Outside text: malformed answers are refused, never thrown.
#include <optional>
#include <string>
#include <vector>

using SheetRows = std::vector<std::vector<std::string>>;

class SheetsAnswers {
public:
    // The "values" of a values-get answer, cells as text (numbers printed, booleans TRUE/FALSE, empty
    // cells ""); no rows when it has none. nullopt with an error line when it is not of that form.
    static std::optional<SheetRows> Values(const std::string& body);
    // The non-empty "access_token" of a token answer; nullopt otherwise.
    static std::optional<std::string> AccessToken(const std::string& body);
    // ": reason" for an error answer: the token endpoint's "error"/"error_description", or the API's
    // {"error": {"message": ...}}; only these members are quoted, never the whole body. "" when it has none.
    static std::string ErrorDetail(const std::string& body);
};
