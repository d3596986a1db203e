#include "gameplay/GoogleSheets.h"

#include <chrono>
#include <exception>

#include "gameplay/SheetsAnswers.h"
#include "platform/engine/Log.h"

namespace {

using nlohmann::json;
using engine::Log;

constexpr int kTimeoutSeconds = 30;
// The request's own time-out ends it first; this only bounds the wait if curl does not.
constexpr std::chrono::seconds kLongestWait{kTimeoutSeconds + 5};

// Wall-clock time, not a steady clock, because JWT times are counted in whole seconds from the
// Unix epoch.
int64_t SecondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Absent members leave their field empty and unknown ones are ignored, so a caller gets an account
// even from an empty object. `web` is not read here and keeps its defaults.
std::optional<GoogleSheetsAccount> GoogleSheetsAccount::FromSettings(const json& settings) {
    GoogleSheetsAccount account;
    if (!settings.is_object()) {
        Log::Error("GoogleSheets settings are not a JSON object");
        return std::nullopt;
    }
    // Pairs each setting name with the field it fills; a further string setting needs only another
    // row.
    const std::pair<const char*, std::string*> members[] = {
        {"serviceAccountId", &account.serviceAccountId}, {"privateKey", &account.privateKey},
        {"scope", &account.scope},                       {"tokenUrl", &account.tokenUrl},
        {"apiBase", &account.apiBase},                   {"defaultSheetId", &account.defaultSheetId}};
    for (const auto& [name, field] : members) {
        const auto it = settings.find(name);
        if (it == settings.end()) continue;
        // One member of the wrong type discards the whole account, including the fields already
        // filled.
        if (!it->is_string()) {
            Log::Error("GoogleSheets setting \"{0}\" is not a string", name);
            return std::nullopt;
        }
        *field = it->get<std::string>();
    }
    return account;
}

// One blocking request: a GET, or a form POST when `form` is given. nullopt with an error line when no
// answer came; `what` names the request in that line (never the secrets it carries).
std::optional<GoogleSheets::Reply> GoogleSheets::Perform(const std::string& what, const std::string& url,
                                                         const std::string* form, const std::string& bearerToken) {
    // https everywhere; plain http only to the loopback address, where test services listen.
    if (!engine::IsHttpsOrLoopback(url)) {
        Log::Error("GoogleSheets {0} refused: the address must be https (got \"{1}\")", what, url);
        return std::nullopt;
    }
    engine::WebHeaders headers;
    if (!bearerToken.empty()) headers.emplace_back("Authorization", "Bearer " + bearerToken);
    const auto request = form ? web_.Post(url, *form, "application/x-www-form-urlencoded", kTimeoutSeconds, headers)
                              : web_.Get(url, kTimeoutSeconds, headers);
    if (!web_.Wait(*request, kLongestWait)) {
        Log::Error("GoogleSheets {0} failed: no answer within {1} s", what, kLongestWait.count());
        return std::nullopt;
    }
    // A redirect the client would not follow (to another origin) says where it pointed.
    const bool redirected = request->Result() == engine::WebResult::ProtocolError && request->ResponseCode() >= 300 &&
                            request->ResponseCode() < 400;
    if ((request->Result() != engine::WebResult::Success && request->Result() != engine::WebResult::ProtocolError) ||
        redirected) {
        Log::Error("GoogleSheets {0} failed: {1}", what, request->Error());
        return std::nullopt;
    }
    return Reply{request->ResponseCode(), request->Text()};
}

GoogleSheets::GoogleSheets(const GoogleSheetsAccount& account)
    : account_(account), credentials_(ServiceAccountCredentials::Create(account.serviceAccountId, account.privateKey)) {
    web_.SetLimits(account.web);
    web_.SetRedirectsWithinOrigin(true);  // what a request carries goes to the service's own addresses only
    account_.privateKey.clear();  // the credentials hold the key; no second copy lingers
}

// Returns nullopt so that a caller can fail and leave in one statement. Nothing sets the flag
// back, so one failed request marks the client for the rest of its life.
std::optional<GoogleSheets::Rows> GoogleSheets::Fail() {
    failed_ = true;
    return std::nullopt;
}

// A non-empty accessToken_ means signed in. On failure it stays empty, so the next request tries
// again; the failure flag is left to ReadRange.
bool GoogleSheets::SignIn() {
    if (!accessToken_.empty()) return true;
    if (!credentials_) return false;  // the constructor has said why
    const auto assertion = credentials_->Assertion(account_.scope, account_.tokenUrl, SecondsSinceEpoch());
    if (!assertion) return false;
    // Both values are percent-encoded because they travel in a form body, where characters such as
    // & or + would be read as syntax.
    const std::string form = "grant_type=" + engine::PercentEncode("urn:ietf:params:oauth:grant-type:jwt-bearer") +
                             "&assertion=" + engine::PercentEncode(*assertion);
    const auto reply = Perform("token request", account_.tokenUrl, &form);
    if (!reply) return false;
    if (reply->status != 200) {
        Log::Error("GoogleSheets token request refused: HTTP {0}{1}", reply->status, SheetsAnswers::ErrorDetail(reply->body));
        return false;
    }
    auto token = SheetsAnswers::AccessToken(reply->body);
    if (!token) {
        Log::Error("GoogleSheets token request answered without an access token");
        return false;
    }
    accessToken_ = std::move(*token);
    return true;
}

std::optional<GoogleSheets::Rows> GoogleSheets::GetRange(const std::string& sheetId, const std::string& sheetNameAndRange) {
    // Reading an answer can run out of memory, or past a limit of the reader: a failed request, not an abort.
    try {
        return ReadRange(sheetId, sheetNameAndRange);
    } catch (const std::exception& e) {
        Log::Error("GoogleSheets values request failed: the answer could not be read ({0})", e.what());
    } catch (...) {
        Log::Error("GoogleSheets values request failed: the answer could not be read");
    }
    return Fail();
}

std::optional<GoogleSheets::Rows> GoogleSheets::ReadRange(const std::string& sheetId, const std::string& sheetNameAndRange) {
    if (!SignIn()) return Fail();
    // Encoding keeps each value inside its own path segment: a tab named Q1/Q2 is sent as Q1%2FQ2,
    // where a bare slash would start a new segment.
    const std::string url =
        account_.apiBase + "/v4/spreadsheets/" + engine::PercentEncode(sheetId) + "/values/" + engine::PercentEncode(sheetNameAndRange);
    const auto reply = Perform("values request", url, nullptr, accessToken_);
    if (!reply) return Fail();
    if (reply->status != 200) {
        Log::Error("GoogleSheets values request failed: HTTP {0}{1}", reply->status, SheetsAnswers::ErrorDetail(reply->body));
        return Fail();
    }
    auto rows = SheetsAnswers::Values(reply->body);
    if (!rows) return Fail();
    // A range without data is a valid answer, so this returns nullopt without Fail; Failed() is
    // how the caller tells the two apart.
    if (rows->empty()) {
        Log::Warning("GoogleSheets No data found!");
        return std::nullopt;
    }
    Log::Info("GoogleSheets Get range: {0} from sheet: {1}", sheetNameAndRange, sheetId);
    return rows;
}
