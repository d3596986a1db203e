#pragma once
// A burst-and-stream particle effect simulated in world space with scaled time. Particles start at the
// object's position, fly out within `spreadAngle` around the object's up direction and fall with
// `gravity`. Randomness comes from `randomSeed`, reset at every Play, so a run is repeatable.
// A cycle starts at the first update after Play (so the object can be placed first) with its burst.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 0.0f;  // world units
    float age = 0.0f;   // seconds
    float lifetime = 0.0f;

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Renderer {
public:
    float duration = 1.0f;       // one emission cycle, seconds
    bool looping = false;        // repeat the cycle (and its burst) until stopped
    int burstCount = 20;         // particles at the start of every cycle
    float rateOverTime = 0.0f;   // further particles per second while emitting
    float startLifetime = 1.0f;  // seconds
    float startSpeedMin = 1.0f;  // world units per second
    float startSpeedMax = 3.0f;
    float startSize = 0.1f;
    float spreadAngle = 360.0f;  // degrees, centred on the object's up direction
    Vector3 gravity = {0.0f, -9.81f, 0.0f};
    std::vector<Color> startColors = {Color::White()};  // each particle takes one at random
    int maxParticles = 1000;
    bool playOnAwake = true;
    uint32_t randomSeed = 1;
    std::shared_ptr<const Sprite> sprite;  // drawn per particle; a plain square when unset

    void Play();   // restarts the cycle
    void Stop();   // no more emission; live particles run out their lives
    void Clear();  // removes the live particles
    void Emit(int count);
    // Emitting, or the particles of a finished cycle still alive; false at once after Stop.
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void Update() override;
    Rect bounds() const override;

private:
    float Random01();
    void Simulate(float dt);
    void RunEmission(float dt);

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    float cycleTime_ = 0.0f;
    float pendingEmission_ = 0.0f;  // fractional particles owed by rateOverTime
};

}  // namespace engine
