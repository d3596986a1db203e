/*
 * Loads an RSA private key from PEM text and signs JSON Web Tokens with it. Create checks the id
 * and key up front, so an object it returns holds an RSA key, which the unique_ptr frees through
 * KeyDeleter. Assertion serialises the header and claims, encodes each with Base64UrlEncode, joins
 * them with a dot, has SignRs256 sign that text and appends the encoded signature. Failures are
 * logged and come back as nullopt.
 */
#include "gameplay/ServiceAccountCredentials.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace {

// Added to issuedAt for the "exp" claim: an assertion issued at 1000 expires at 4600.
constexpr int64_t kAssertionLifetimeSeconds = 3600;

// OpenSSL's last error as text; it names the failing step, never key material.
std::string OpenSslError() {
    // Takes the earliest queued error, then empties the thread's queue so that the rest cannot be
    // reported for a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

std::optional<std::string> SignRs256(EVP_PKEY* key, const std::string& input) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t length = 0;
    // With a null output buffer EVP_DigestSign only reports the largest size the signature can
    // take.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(input.data()),
                       input.size()) != 1) {
        engine::Log::Error("Service account assertion cannot be signed: {0}", OpenSslError());
        return std::nullopt;
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1) {
        engine::Log::Error("Service account assertion cannot be signed: {0}", OpenSslError());
        return std::nullopt;
    }
    // The first length was an upper bound and the second is the real one; any unused tail would
    // otherwise be encoded into the token.
    signature.resize(length);
    return signature;
}

}  // namespace

// At most 4 unread bits remain when a byte is shifted in, so the bits that overflow the 32-bit
// accumulator have already been written out.
std::string Base64UrlEncode(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    uint32_t bits = 0;
    int pending = 0;
    for (const unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            text += kAlphabet[(bits >> pending) & 0x3F];
        }
    }
    // Leftover bits are filled with zeros on the right: the single byte 0x4D gives 010011 (T),
    // then 01 becomes 010000 (Q).
    if (pending > 0) text += kAlphabet[(bits << (6 - pending)) & 0x3F];
    return text;
}

void ServiceAccountCredentials::KeyDeleter::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

std::optional<ServiceAccountCredentials> ServiceAccountCredentials::Create(std::string accountId,
                                                                           const std::string& privateKeyPem) {
    if (accountId.empty() || privateKeyPem.empty()) {
        engine::Log::Error("Service account credentials are not configured (account id and private key)");
        return std::nullopt;
    }
    // The BIO reads the string's own memory without copying it, so privateKeyPem has to outlive
    // it.
    std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())),
                                                  &BIO_free);
    // An empty passphrase callback: an encrypted key is refused rather than prompting on the terminal.
    EVP_PKEY* key = pem ? PEM_read_bio_PrivateKey(pem.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr)
                        : nullptr;
    if (key == nullptr) {
        engine::Log::Error("Service account private key cannot be read: {0}", OpenSslError());
        return std::nullopt;
    }
    // The header promises RS256, which needs an RSA key. The key is still a raw pointer here, so
    // this return must free it itself.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        engine::Log::Error("Service account private key is not an RSA key");
        return std::nullopt;
    }
    return ServiceAccountCredentials(std::move(accountId), key);
}

std::optional<std::string> ServiceAccountCredentials::Assertion(const std::string& scope, const std::string& audience,
                                                                int64_t issuedAt) const {
    const nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    const nlohmann::json claims = {{"iss", accountId_},
                                   {"scope", scope},
                                   {"aud", audience},
                                   {"iat", issuedAt},
                                   {"exp", issuedAt + kAssertionLifetimeSeconds}};
    // Invalid UTF-8 is replaced, since the default handler would throw.
    const auto dump = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const std::string signingInput = Base64UrlEncode(dump(header)) + "." + Base64UrlEncode(dump(claims));
    const auto signature = SignRs256(key_.get(), signingInput);
    if (!signature) return std::nullopt;
    return signingInput + "." + Base64UrlEncode(*signature);
}
