#include "platform/services/system/Haptics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

HapticsSwitch& State() { return Service<HapticsSwitch>(); }

}  // namespace

LocalHapticsDevice::Behaviour LocalHapticsDevice::Behaviour::FromSettings() {
    return {Setting<bool>("/haptics/supported", Behaviour{}.supported)};
}

bool LocalHapticsDevice::Initialize() {
    if (!behaviour.supported) Log::Info("Local haptics: no vibration motor on this device");
    return behaviour.supported;
}

void LocalHapticsDevice::Pulse(float seconds) {
    if (!behaviour.supported) return;
    ++pulses_;
    Service<EventLog>().Append({"haptics", "pulse", "short", {{"seconds", seconds}}});
}

bool Haptics::Enabled() { return State().enabled; }

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
    SettingsStore& prefs = Prefs();
    prefs.SetInt(kSettingKey, enabled ? 1 : 0);
    prefs.Save();
}

void Haptics::Initialize() {
    HapticsSwitch& state = State();
    state.enabled = Prefs().GetInt(kSettingKey, 1) != 0;
    state.motor = Service<HapticsDevice>().Initialize();
}

void Haptics::Pulse() {
    const HapticsSwitch& state = State();
    if (state.enabled && state.motor) Service<HapticsDevice>().Pulse(kShortPulseSeconds);
}

}  // namespace engine
