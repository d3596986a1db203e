#pragma once
// The connection check after every level start: while the internet is required, a probe request,
// repeated every second until it answers, tells whether there is a connection; the no-connection popup
// shows while there is none.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class GameView;

class ConnectionProbe {
public:
    // `host` runs the probe sequence and must outlive it; `view` is its field, read at every verdict.
    ConnectionProbe(engine::Component& host, const std::unique_ptr<GameView>& view) : host_(host), view_(view) {}

    // Stops a check under way and starts one. Not `required`: connected at once. `forced`: every probe
    // answers that, whatever the network.
    void Restart(bool required, std::optional<bool> forced);
    // The last verdict; connected until a probe says otherwise.
    bool Connected() const { return connected_; }

private:
    engine::Routine Probe(std::string probeUrl, std::optional<bool> forced);
    // A change shows or hides the no-connection popup.
    void Answer(bool connected);

    engine::Component& host_;
    const std::unique_ptr<GameView>& view_;
    bool connected_ = true;
    engine::RoutineHandle check_;
};
