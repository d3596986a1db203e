#include "platform/services/Haptics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/EventLog.h"

namespace engine {
namespace {

HapticsDevice*& Installed() {
    static HapticsDevice* installed = nullptr;
    return installed;
}

struct SwitchState {
    bool enabled = true;
    bool motor = false;  // the device answered Initialize with true
};

SwitchState& State() {
    static SwitchState state;
    return state;
}

}  // namespace

HapticsDevice& HapticsDevice::Current() {
    if (HapticsDevice* installed = Installed()) return *installed;
    static LocalHapticsDevice local;
    local.behaviour = LocalHapticsDevice::Behaviour::FromSettings();
    return local;
}

void HapticsDevice::Install(HapticsDevice* device) { Installed() = device; }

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
    EventLog::Current().Append({"haptics", "pulse", "short", {{"seconds", seconds}}});
}

bool Haptics::Enabled() { return State().enabled; }

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
    SettingsStore& prefs = Prefs();
    prefs.SetInt(kSettingKey, enabled ? 1 : 0);
    prefs.Save();
}

void Haptics::Initialize() {
    SwitchState& state = State();
    state.enabled = Prefs().GetInt(kSettingKey, 1) != 0;
    state.motor = HapticsDevice::Current().Initialize();
}

void Haptics::Pulse() {
    const SwitchState& state = State();
    if (state.enabled && state.motor) HapticsDevice::Current().Pulse(kShortPulseSeconds);
}

}  // namespace engine
