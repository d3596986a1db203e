/*
 * Each Update first moves and ages the live particles, then emits, so a particle born there keeps
 * age 0 and its starting position until the next Update. Play reseeds and sets flags but leaves
 * live particles alone. After Stop, Update still simulates what is left. All draws come from one
 * generator, so their number and order are part of what makes a run repeatable.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

// Keeps the top 24 of the generator's 32 bits, which a float holds exactly, so the result lies in
// [0, 1) and never rounds up to 1.
float ParticleSystem::Random01() {
    // From the generator's raw bits: the standard distributions may differ between libraries.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    random_.seed(randomSeed);
    playing_ = emitting_ = burstDue_ = true;
    cycleTime_ = 0.0f;
    pendingEmission_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const Vector3 origin = transform().position();
    // Angle 0 points along +x, so up is 90 degrees before the object's own rotation is added.
    const float up = 90.0f + transform().worldRotationZ();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        const float angle = (up + (Random01() - 0.5f) * spreadAngle) * math::kDeg2Rad;
        const float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Random01();
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        if (!startColors.empty()) {
            const auto pick = static_cast<std::size_t>(Random01() * static_cast<float>(startColors.size()));
            // The float product can round up to the size itself, so the index is capped at the
            // last colour.
            p.color = startColors[std::min(pick, startColors.size() - 1)];
        }
        p.size = startSize;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    Simulate(dt);
    if (emitting_) RunEmission(dt);
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::RunEmission(float dt) {
    // The update with the opening burst neither streams particles nor advances the cycle.
    if (burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
        return;
    }
    pendingEmission_ += rateOverTime * dt;
    const int streamed = static_cast<int>(pendingEmission_);
    // Carries the fraction over: 50 per second at 0.05 s owes 2.5, so 2 go out now and 0.5 waits
    // for the next update.
    pendingEmission_ -= static_cast<float>(streamed);
    Emit(streamed);
    cycleTime_ += dt;
    if (cycleTime_ < duration) return;
    if (looping && duration > 0.0f) {
        // Keeps the overrun: 1.25 s in a cycle of 1 s continues at 0.25. A long frame that spans
        // several cycles still gives one burst.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
    } else {
        emitting_ = false;
    }
}

Rect ParticleSystem::bounds() const {
    std::vector<Vector3> centres;
    centres.reserve(particles_.size());
    for (const Particle& p : particles_) centres.push_back(p.position);
    return Enclosing(centres, startSize * 0.5f);
}

}  // namespace engine
