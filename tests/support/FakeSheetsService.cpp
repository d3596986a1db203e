/*
 * Plays an OAuth token endpoint and a spreadsheet values endpoint by setting routes on a loopback
 * server, and checks afterwards what the client sent. Account gives the client the private half of
 * the shared TestRsaKey, and CheckTokenRequest verifies the client's signature with that same key.
 * A token request is taken apart in stages: ParseForm yields the assertion, Split cuts it into its
 * three JWT parts, and Base64UrlDecode turns these into the signature and JSON. A bad token
 * request is therefore answered like a good one and shows up when the test calls
 * CheckTokenRequests.
 */
#include "support/FakeSheetsService.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// Whole seconds since the Unix epoch, the unit of the JWT's iat and exp.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Empty parts are kept, so "a..b" gives "a", "" and "b", and an empty text gives one empty part.
// The JWT check relies on this to count parts exactly.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "a%3Ab+c" becomes "a:b c". A '%' with fewer than two characters after it is copied as it stands.
std::string PercentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // std::stoi throws when the characters are not a hex number, as in "%zz", and the
            // exception passes out through ParseForm.
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

// Defined here so that the header needs no OpenSSL types.
struct TestRsaKey::Key {
    EVP_PKEY* pkey = nullptr;
};

const TestRsaKey& TestRsaKey::Shared() {
    static const TestRsaKey key;
    return key;
}

TestRsaKey::TestRsaKey() : key_(std::make_unique<Key>()) {
    key_->pkey = EVP_RSA_gen(2048);
    if (key_->pkey == nullptr) throw std::runtime_error("TestRsaKey: key generation failed");
    // The key is written to a memory buffer as unencrypted PEM, since no cipher or passphrase is
    // given.
    BIO* pem = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(pem, key_->pkey, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    // data points into the buffer owned by the BIO, so it has to be copied before BIO_free.
    const long length = BIO_get_mem_data(pem, &data);
    privateKeyPem_.assign(data, static_cast<std::size_t>(length));
    BIO_free(pem);
}

// The unique_ptr frees only the Key struct, so the OpenSSL key is released by hand.
TestRsaKey::~TestRsaKey() { EVP_PKEY_free(key_->pkey); }

// SHA-256 with OpenSSL's default RSA padding, PKCS#1 v1.5, is what RS256 means. Both calls must
// return exactly 1, because errors may be negative and would otherwise count as true.
bool TestRsaKey::Verify(const std::string& signedText, const std::string& signature) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool valid =
        EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key_->pkey) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size()) == 1;
    EVP_MD_CTX_free(context);
    return valid;
}

// Each character adds six bits, and a byte is taken off as soon as eight are waiting. "QUI" gives
// 16 and 20, twelve bits whose top eight are 65, 'A'; adding 8 leaves ten bits whose top eight are
// 66, 'B'. The last two bits are dropped.
std::string Base64UrlDecode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string bytes;
    uint32_t bits = 0;
    int pending = 0;
    for (const char c : text) {
        const auto value = alphabet.find(c);
        // The '=' of padded base64 is refused too, as JWT parts carry no padding.
        if (value == std::string::npos) throw std::invalid_argument("not base64url: " + text);
        // Old bits may shift out of the top: at most twelve are still unread at any time.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            bytes += static_cast<char>((bits >> pending) & 0xFF);
        }
    }
    return bytes;
}

// Pairs are split before decoding, so an encoded '&' or '=' stays inside its value. A pair without
// '=' is skipped, and of duplicate names the last wins.
std::map<std::string, std::string> ParseForm(const std::string& body) {
    std::map<std::string, std::string> fields;
    for (const std::string& pair : Split(body, '&')) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos) continue;
        fields[PercentDecode(pair.substr(0, equals))] = PercentDecode(pair.substr(equals + 1));
    }
    return fields;
}

FakeSheetsService::FakeSheetsService() : createdAt_(Now()) {
    const nlohmann::json token = {{"access_token", kAccessToken}, {"expires_in", 3599}, {"token_type", "Bearer"}};
    server_.SetRoute("/token", {.body = token.dump(), .headers = {{"Content-Type", "application/json"}}});
}

GoogleSheetsAccount FakeSheetsService::Account() const {
    return {.serviceAccountId = kAccountId,
            .privateKey = TestRsaKey::Shared().PrivateKeyPem(),
            .scope = kScope,
            .tokenUrl = TokenUrl(),
            .apiBase = server_.Url(""),
            .defaultSheetId = ""};
}

void FakeSheetsService::SetValues(const std::string& sheetId, const std::string& encodedRange,
                                  const nlohmann::json& answer, int status) {
    server_.SetRoute("/v4/spreadsheets/" + sheetId + "/values/" + encodedRange,
                     {.status = status, .body = answer.dump(), .headers = {{"Content-Type", "application/json"}}});
}

// The range is fixed text and does not follow the rows given or the range requested.
nlohmann::json FakeSheetsService::Rows(const nlohmann::json& rows) {
    return {{"range", "'New lvls (04.05)'!A2:G1000"}, {"majorDimension", "ROWS"}, {"values", rows}};
}

// Sets the same path as the constructor's token route. The body is sent as given, so it need not
// be valid JSON.
void FakeSheetsService::RefuseTokens(int status, const std::string& body) {
    server_.SetRoute("/token", {.status = status, .body = body, .headers = {{"Content-Type", "application/json"}}});
}

std::vector<HttpReceivedRequest> FakeSheetsService::ValuesRequests() const {
    std::vector<HttpReceivedRequest> found;
    for (const auto& request : server_.Requests()) {
        if (request.path.starts_with("/v4/spreadsheets/")) found.push_back(request);
    }
    return found;
}

::testing::AssertionResult FakeSheetsService::CheckTokenRequests() const {
    const int64_t now = Now();
    int count = 0;
    for (const auto& request : server_.Requests()) {
        if (request.path != "/token") continue;
        ++count;
        if (auto result = CheckTokenRequest(request, now); !result) return result;
    }
    // Without this, a client that never asked for a token would pass.
    if (count == 0) return ::testing::AssertionFailure() << "no token request";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FakeSheetsService::CheckTokenRequest(const HttpReceivedRequest& request, int64_t now) const {
    if (request.method != "POST") return ::testing::AssertionFailure() << "token request is a " << request.method;
    const auto type = request.Header("Content-Type");
    if (!type || *type != "application/x-www-form-urlencoded") {
        return ::testing::AssertionFailure() << "token request is not form-encoded: " << type.value_or("(none)");
    }
    // Not const, because operator[] adds an empty string for a missing field; the checks below
    // then fail on it.
    auto form = ParseForm(request.body);
    if (form["grant_type"] != "urn:ietf:params:oauth:grant-type:jwt-bearer") {
        return ::testing::AssertionFailure() << "grant_type is " << form["grant_type"];
    }
    const auto parts = Split(form["assertion"], '.');
    if (parts.size() != 3) return ::testing::AssertionFailure() << "assertion is not a JWT: " << form["assertion"];
    // The signature covers the two encoded parts and the dot between them, not the decoded JSON.
    if (!TestRsaKey::Shared().Verify(parts[0] + "." + parts[1], Base64UrlDecode(parts[2]))) {
        return ::testing::AssertionFailure() << "assertion signature does not verify";
    }
    const auto header = nlohmann::json::parse(Base64UrlDecode(parts[0]));
    // The whole header is compared, so an additional field fails; the claims below are compared by
    // name and may hold others.
    if (header != nlohmann::json{{"alg", "RS256"}, {"typ", "JWT"}}) {
        return ::testing::AssertionFailure() << "JWT header is " << header.dump();
    }
    const auto claims = nlohmann::json::parse(Base64UrlDecode(parts[1]));
    const nlohmann::json expected = {{"iss", kAccountId}, {"scope", kScope}, {"aud", TokenUrl()}};
    for (const auto& [name, value] : expected.items()) {
        if (claims.value(name, nlohmann::json()) != value) return ::testing::AssertionFailure() << "claims are " << claims.dump();
    }
    const int64_t issued = claims.value("iat", int64_t{0});
    // One second of slack on each side. With the service created at 1000 and the check at 1005, an
    // iat of 999 to 1006 passes, and an iat of 1002 needs an exp of 4602. A missing iat reads as 0
    // and fails.
    if (issued < createdAt_ - 1 || issued > now + 1 || claims.value("exp", int64_t{0}) != issued + 3600) {
        return ::testing::AssertionFailure() << "claims times are off: " << claims.dump();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
