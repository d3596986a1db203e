#include "gameplay/GoogleSheets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/engine/Log.h"
#include "support/FakeSheetsService.h"
#include "support/LoopbackHttpServer.h"

using engine::Log;
using engine::LogLevel;
using testsupport::FakeSheetsService;
using testsupport::TestRsaKey;

namespace {

// Nothing secret may reach the log: neither the private key nor the access token.
bool LogHoldsSecrets() {
    for (const auto& entry : Log::Captured()) {
        if (entry.text.find("PRIVATE KEY") != std::string::npos ||
            entry.text.find(FakeSheetsService::kAccessToken) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class GoogleSheetsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    FakeSheetsService service;
};

TEST_F(GoogleSheetsTest, SignsInAsTheServiceAccountAndReadsTheRowsAsText) {
    service.SetValues("doc-1", "Tab%21A2%3AE",
                      FakeSheetsService::Rows({{"L1", 12, 3.5, true, nullptr}, nlohmann::json::array(), {" x "}}));
    GoogleSheets sheets(service.Account());

    const auto rows = sheets.GetRange("doc-1", "Tab!A2:E");

    ASSERT_TRUE(rows.has_value());
    const GoogleSheets::Rows expected = {{"L1", "12", "3.5", "TRUE", ""}, {}, {" x "}};
    EXPECT_EQ(*rows, expected);
    EXPECT_FALSE(sheets.Failed());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "GoogleSheets Get range: Tab!A2:E from sheet: doc-1"));
    EXPECT_TRUE(service.CheckTokenRequests());
    const auto values = service.ValuesRequests();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].method, "GET");
    EXPECT_EQ(values[0].Header("Authorization"), std::string("Bearer ") + FakeSheetsService::kAccessToken);
    EXPECT_FALSE(LogHoldsSecrets());
}

TEST_F(GoogleSheetsTest, OneSignInServesEveryRequestOfAClient) {
    service.SetValues("doc-1", "A%21A1%3AA", FakeSheetsService::Rows({{"L1"}}));
    service.SetValues("doc-1", "B%21A1%3AA", FakeSheetsService::Rows({{"L2"}}));
    GoogleSheets sheets(service.Account());
    EXPECT_TRUE(sheets.GetRange("doc-1", "A!A1:A").has_value());
    EXPECT_TRUE(sheets.GetRange("doc-1", "B!A1:A").has_value());
    EXPECT_EQ(service.Requests().size(), 3u);
    EXPECT_TRUE(service.CheckTokenRequests());
}

TEST_F(GoogleSheetsTest, RangeWithoutDataIsWarnedAboutAndIsNoFailure) {
    const nlohmann::json answers[] = {{{"range", "Tab!A2:G"}, {"majorDimension", "ROWS"}},
                                      FakeSheetsService::Rows(nlohmann::json::array())};
    for (const auto& answer : answers) {
        Log::ClearCapture();
        service.SetValues("doc-1", "Tab%21A2%3AG", answer);
        GoogleSheets sheets(service.Account());
        EXPECT_FALSE(sheets.GetRange("doc-1", "Tab!A2:G").has_value()) << answer.dump();
        EXPECT_FALSE(sheets.Failed()) << answer.dump();
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "GoogleSheets No data found!")) << answer.dump();
    }
}

TEST_F(GoogleSheetsTest, ServiceFailuresAreErrorsAndNotMistakenForAnEmptyRange) {
    struct Case {
        const char* name;
        std::function<void(FakeSheetsService&, GoogleSheetsAccount&)> arrange;
        const char* error;
    };
    const Case cases[] = {
        {"refused token",
         [](FakeSheetsService& s, GoogleSheetsAccount&) {
             s.RefuseTokens(400, R"({"error":"invalid_grant","error_description":"Invalid JWT Signature."})");
         },
         "GoogleSheets token request refused: HTTP 400: invalid_grant (Invalid JWT Signature.)"},
        {"token answer without a token",
         [](FakeSheetsService& s, GoogleSheetsAccount&) { s.RefuseTokens(200, R"({"token_type":"Bearer"})"); },
         "GoogleSheets token request answered without an access token"},
        {"forbidden document",
         [](FakeSheetsService& s, GoogleSheetsAccount&) {
             s.SetValues("doc-1", "Tab%21A2%3AG",
                         {{"error", {{"code", 403}, {"message", "The caller does not have permission"}}}}, 403);
         },
         "GoogleSheets values request failed: HTTP 403: The caller does not have permission"},
        {"unknown document", [](FakeSheetsService&, GoogleSheetsAccount&) {},
         "GoogleSheets values request failed: HTTP 404"},
        {"malformed values", [](FakeSheetsService& s, GoogleSheetsAccount&) {
             s.SetValues("doc-1", "Tab%21A2%3AG", nlohmann::json::parse(R"({"values":[["L1",{"nested":1}]]})"));
         },
         "GoogleSheets values answer has a cell that is not a value"},
        {"no service listening",
         [](FakeSheetsService&, GoogleSheetsAccount& a) {
             a.tokenUrl = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/token";
         },
         "GoogleSheets token request failed: "},
        {"plain http to another host",
         [](FakeSheetsService&, GoogleSheetsAccount& a) { a.tokenUrl = "http://127.0.0.1@sheets.example/token"; },
         "GoogleSheets token request refused: the address must be https"},
        {"no credentials", [](FakeSheetsService&, GoogleSheetsAccount& a) { a.privateKey.clear(); },
         "Service account credentials are not configured"},
        {"unreadable key", [](FakeSheetsService&, GoogleSheetsAccount& a) { a.privateKey = "-----BEGIN PRIVATE KEY-----\nabc\n"; },
         "Service account private key cannot be read"},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        FakeSheetsService fresh;
        GoogleSheetsAccount account = fresh.Account();
        c.arrange(fresh, account);
        GoogleSheets sheets(account);
        EXPECT_FALSE(sheets.GetRange("doc-1", "Tab!A2:G").has_value()) << c.name;
        EXPECT_TRUE(sheets.Failed()) << c.name;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << c.name;
        EXPECT_FALSE(Log::Contains(LogLevel::Warning, "GoogleSheets No data found!")) << c.name;
        EXPECT_FALSE(LogHoldsSecrets()) << c.name;
    }
}

TEST_F(GoogleSheetsTest, ARedirectToAnotherOriginIsNotFollowedAndTheErrorSaysWhereItPointed) {
    testsupport::LoopbackHttpServer redirector;
    testsupport::LoopbackHttpServer elsewhere;  // another port: another origin
    const std::string target = elsewhere.Url("/token");
    redirector.SetRoute("/token", {.status = 302, .headers = {{"Location", target}}});
    GoogleSheetsAccount account = service.Account();
    account.tokenUrl = redirector.Url("/token");
    GoogleSheets sheets(account);
    EXPECT_FALSE(sheets.GetRange("doc-1", "Tab!A2:G").has_value());
    EXPECT_TRUE(sheets.Failed());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GoogleSheets token request failed: redirected to another origin: " + target + "; not followed"));
    EXPECT_EQ(redirector.Requests().size(), 1u);
    EXPECT_TRUE(elsewhere.Requests().empty());
    EXPECT_FALSE(LogHoldsSecrets());
}

TEST(ServiceAccountCredentialsTest, AssertionVerifiesOnlyWithTheAccountsOwnKey) {
    const auto credentials = ServiceAccountCredentials::Create("reader@example", TestRsaKey::Shared().PrivateKeyPem());
    ASSERT_TRUE(credentials.has_value());
    const auto assertion = credentials->Assertion("scope-a", "https://token.example/token", 1700000000);
    ASSERT_TRUE(assertion.has_value());
    const auto signatureStart = assertion->rfind('.');
    const std::string signedText = assertion->substr(0, signatureStart);
    const std::string signature = testsupport::Base64UrlDecode(assertion->substr(signatureStart + 1));

    EXPECT_TRUE(TestRsaKey::Shared().Verify(signedText, signature));
    const TestRsaKey other;
    EXPECT_FALSE(other.Verify(signedText, signature));
    EXPECT_FALSE(TestRsaKey::Shared().Verify(signedText + "x", signature));
}

TEST(ServiceAccountCredentialsTest, KeyThatIsNotRsaIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const std::string pem(data, static_cast<std::size_t>(BIO_get_mem_data(bio, &data)));
    BIO_free(bio);
    EVP_PKEY_free(key);
    Log::ClearCapture();

    EXPECT_FALSE(ServiceAccountCredentials::Create("reader@example", pem).has_value());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Service account private key is not an RSA key"));
}

TEST(Base64UrlTest, EncodesWithTheUrlAlphabetAndNoPadding) {
    EXPECT_EQ(Base64UrlEncode(""), "");
    EXPECT_EQ(Base64UrlEncode("f"), "Zg");
    EXPECT_EQ(Base64UrlEncode("fo"), "Zm8");
    EXPECT_EQ(Base64UrlEncode("foo"), "Zm9v");
    EXPECT_EQ(Base64UrlEncode("\xfb\xff\xbf"), "-_-_");
}

}  // namespace
