/*
 * Looks up the probe in the running engine's service registry and installs an empty one when none
 * is there.
 */
#include "app/GameProbe.h"

#include <memory>

#include "platform/engine/ServiceRegistry.h"

GameProbe& GameProbe::Instance() {
    engine::ServiceRegistry& services = engine::Services();
    if (GameProbe* probe = services.Find<GameProbe>()) return *probe;
    return services.Install(std::make_unique<GameProbe>());
}
