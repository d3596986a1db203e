#pragma once
// A client of the spreadsheet web service for authoring commands: it signs in as a service account
// (OAuth 2.0 JWT-bearer grant) and reads the cell values of a range. Requests block; the game never uses it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/ServiceAccountCredentials.h"
#include "gameplay/SheetsAnswers.h"
#include "platform/services/web/WebRequest.h"

// Deployment settings of the service. None has a built-in value: they come from settings files, and the
// private key only from one that is not part of the shipped resources.
struct GoogleSheetsAccount {
    std::string serviceAccountId;
    std::string privateKey;      // PKCS#8 PEM
    std::string scope;           // asked for in the token request
    std::string tokenUrl;        // the OAuth token endpoint, also the assertion's audience
    std::string apiBase;         // scheme and host of the spreadsheet API
    std::string defaultSheetId;  // the document read when a sheet location names none
    engine::WebLimits web{};     // of every request: the answer size cap and the default time-out

    // Reads the members present in `settings` (an object of string members); nullopt with an error line
    // when a member is not a string.
    static std::optional<GoogleSheetsAccount> FromSettings(const nlohmann::json& settings);
};

class GoogleSheets {
public:
    using Rows = SheetRows;

    // Reads the credentials (an error line if they are missing or unusable; every request then fails).
    explicit GoogleSheets(const GoogleSheetsAccount& account);

    // The rows of `sheetNameAndRange` ("Tab!A2:G") of the document, cells as text (numbers printed,
    // booleans TRUE/FALSE, empty cells ""). nullopt when the range holds no data (a warning) or the
    // request failed (an error line; Failed() then tells), an answer that cannot be read included. Never throws.
    std::optional<Rows> GetRange(const std::string& sheetId, const std::string& sheetNameAndRange);

    // True once a request of this client has failed: no connection, refused credentials, an error status.
    bool Failed() const { return failed_; }

private:
    struct Reply {
        long status = 0;
        std::string body;
    };

    GoogleSheetsAccount account_;
    engine::WebClient web_;
    std::optional<ServiceAccountCredentials> credentials_;
    std::string accessToken_;  // obtained at the first request; a client lives for one command
    bool failed_ = false;

    bool SignIn();
    std::optional<Rows> ReadRange(const std::string& sheetId, const std::string& sheetNameAndRange);
    std::optional<Rows> Fail();
    std::optional<Reply> Perform(const std::string& what, const std::string& url, const std::string* form,
                                 const std::string& bearerToken = "");
};
