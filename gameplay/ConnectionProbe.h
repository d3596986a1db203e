#pragma once
// The connection check after every level start: while the internet is required, a probe request,
// repeated every second until it answers, tells whether there is a connection.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class ConnectionProbe {
public:
    // `host` runs the probe sequence and must outlive it; `answer` gets every verdict.
    ConnectionProbe(engine::Component& host, std::function<void(bool connected)> answer)
        : host_(host), answer_(std::move(answer)) {}

    // Stops a check under way and starts one. Not `required`: connected at once. `forced`: every probe
    // answers that, whatever the network.
    void Restart(bool required, std::optional<bool> forced);

private:
    engine::Routine Probe(std::string probeUrl, std::optional<bool> forced);

    engine::Component& host_;
    std::function<void(bool)> answer_;
    engine::RoutineHandle check_;
};
