#pragma once
// A service account's identity for the OAuth 2.0 JWT-bearer grant: the account id and its RSA private
// key, which signs short-lived assertions (RS256). The key never leaves this object and is never logged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct evp_pkey_st;

class ServiceAccountCredentials {
public:
    // The key is a PEM private key (PKCS#8 "BEGIN PRIVATE KEY"); nullopt with an error line when the
    // id or key is missing, or the key cannot be read or is not an RSA key.
    static std::optional<ServiceAccountCredentials> Create(std::string accountId, const std::string& privateKeyPem);

    // A signed assertion asking for `scope`, addressed to the token endpoint `audience`, valid for an
    // hour from `issuedAt` (seconds since the epoch). nullopt with an error line if signing fails.
    std::optional<std::string> Assertion(const std::string& scope, const std::string& audience, int64_t issuedAt) const;

    const std::string& AccountId() const { return accountId_; }

private:
    struct KeyDeleter {
        void operator()(evp_pkey_st* key) const;
    };
    ServiceAccountCredentials(std::string accountId, evp_pkey_st* key) : accountId_(std::move(accountId)), key_(key) {}

    std::string accountId_;
    std::unique_ptr<evp_pkey_st, KeyDeleter> key_;
};

// Base64 with the URL-safe alphabet and no padding, as JSON Web Tokens use it.
std::string Base64UrlEncode(const std::string& bytes);
