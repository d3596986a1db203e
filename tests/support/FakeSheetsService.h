#pragma once
// A stand-in for the spreadsheet web service on 127.0.0.1: an OAuth token endpoint and values-get
// routes, with a service-account key pair made in the test run (never a stored key). Requests are
// answered from the routes; CheckTokenRequests then verifies every token request the client sent:
// the form, the JWT header and claims, and the RS256 signature against the public key.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/GoogleSheets.h"
#include "support/LoopbackHttpServer.h"

namespace testsupport {

// A 2048-bit RSA key pair, made once per test program.
class TestRsaKey {
public:
    static const TestRsaKey& Shared();
    TestRsaKey();
    ~TestRsaKey();
    TestRsaKey(const TestRsaKey&) = delete;
    TestRsaKey& operator=(const TestRsaKey&) = delete;

    const std::string& PrivateKeyPem() const { return privateKeyPem_; }  // PKCS#8
    bool Verify(const std::string& signedText, const std::string& signature) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
    std::string privateKeyPem_;
};

std::string Base64UrlDecode(const std::string& text);
// "a=b&c=d" with percent-encoding and '+' for space.
std::map<std::string, std::string> ParseForm(const std::string& body);

class FakeSheetsService {
public:
    static constexpr const char* kAccountId = "level-reader@penstroke-tests.example";
    static constexpr const char* kScope = "https://www.googleapis.com/auth/spreadsheets.readonly";
    static constexpr const char* kAccessToken = "fake-access-token-7Q2x";

    FakeSheetsService();

    // Settings of a client of this service, signing with the shared test key.
    GoogleSheetsAccount Account() const;
    std::string TokenUrl() const { return server_.Url("/token"); }

    // Answers the values-get of `encodedRange` (as it appears in the path) of document `sheetId`.
    void SetValues(const std::string& sheetId, const std::string& encodedRange, const nlohmann::json& answer,
                   int status = 200);
    // Values answers of the rows given, one cell list per row.
    static nlohmann::json Rows(const nlohmann::json& rows);
    // Answers token requests with an error status and body instead of a token.
    void RefuseTokens(int status, const std::string& body);

    std::vector<HttpReceivedRequest> Requests() const { return server_.Requests(); }
    std::vector<HttpReceivedRequest> ValuesRequests() const;
    // Every token request is a correctly signed JWT-bearer grant for the test account, issued between
    // the service's creation and now.
    ::testing::AssertionResult CheckTokenRequests() const;

private:
    LoopbackHttpServer server_;
    int64_t createdAt_;
    ::testing::AssertionResult CheckTokenRequest(const HttpReceivedRequest& request, int64_t now) const;
};

}  // namespace testsupport
