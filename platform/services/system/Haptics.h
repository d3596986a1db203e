#pragma once
// Haptic feedback: the phone's vibration motor behind a platform interface, and the game's switch for
// it. The switch is on by default and kept in the settings store whenever it is written; its state
// lives in the engine's service registry, so each engine starts from its own store. Main thread only.
namespace engine {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // Prepares the motor; false when the device has none.
    virtual bool Initialize() = 0;
    virtual void Pulse(float seconds) = 0;
};

// The local stand-in: every pulse that reaches the motor is appended to the event log
// (service "haptics", kind "pulse").
class LocalHapticsDevice : public HapticsDevice {
public:
    struct Behaviour {
        bool supported = true;  // whether the device has a motor

        // From "/haptics/supported" of the settings file.
        static Behaviour FromSettings();
    };

    LocalHapticsDevice() = default;
    explicit LocalHapticsDevice(Behaviour behaviour) : behaviour(behaviour) {}

    bool Initialize() override;
    void Pulse(float seconds) override;

    Behaviour behaviour;
    int PulseCount() const { return pulses_; }

private:
    int pulses_ = 0;
};

// The switch's state in the service registry.
struct HapticsSwitch {
    bool enabled = true;
    bool motor = false;  // the device answered Initialize with true
};

class Haptics {
public:
    static constexpr const char* kSettingKey = "vibration";  // bool, absent: on
    static constexpr float kShortPulseSeconds = 0.04f;

    Haptics() = delete;

    static bool Enabled();
    // Also stores the switch at once.
    static void SetEnabled(bool enabled);

    // Reads the stored switch and prepares the current device; no pulse reaches the device before.
    static void Initialize();
    // A short pulse, when the switch is on and the device has a motor.
    static void Pulse();
};

}  // namespace engine
