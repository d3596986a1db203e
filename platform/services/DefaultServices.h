#pragma once
// The services every run starts with, each reading its behaviour from its settings section.
namespace engine {

class ServiceRegistry;

// Installs the default services in their fixed order; they go down in the reverse one.
void InstallDefaultServices(ServiceRegistry& registry);

}  // namespace engine
