#pragma once
// The bounds of every web request: how much of an answer it may hold and how long it may take. They
// live apart from the transfer code so that every transport of the web client ends an oversized or
// endless request the same way.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct WebLimits {
    static constexpr std::size_t kDefaultMaxAnswerBytes = 8 * 1024 * 1024;
    static constexpr int kDefaultTimeoutSeconds = 30;

    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;  // of one answer's body, as decoded
    int defaultTimeoutSeconds = kDefaultTimeoutSeconds;   // for a request that asks for 0 (or less)

    // From the "web" settings section ("maxAnswerBytes", "defaultTimeoutSeconds"); a value of the wrong
    // type or below 1 is replaced by its default with a warning line.
    static WebLimits FromSettings(const nlohmann::json& section);

    // The total time-out a request runs with: its own when above 0, the default otherwise; never endless.
    int TimeoutFor(int requestedSeconds) const;
    // The error a request ends with when its answer passes the limit.
    static std::string AnswerTooLargeError(std::size_t limit);
};

// An answer's body as it arrives, held up to a limit. A chunk that would pass it is not kept: the
// buffer stays within the limit and the transport ends the request.
class AnswerBuffer {
public:
    explicit AnswerBuffer(std::size_t limit) : limit_(limit) {}

    // False, keeping nothing of the chunk, when it would take the body past the limit.
    bool Append(std::string_view chunk);
    bool Overflowed() const { return overflowed_; }
    // The most bytes held at once.
    std::size_t Held() const { return held_; }
    std::string Take() { return std::move(body_); }

private:
    std::size_t limit_;
    std::string body_;
    std::size_t held_ = 0;
    bool overflowed_ = false;
};

}  // namespace engine
