#pragma once
// The one registry of services (system, haptics, review, audio, the event log, the outside services'
// stand-ins). The engine owns it and installs the defaults in a fixed order; services go down in the
// reverse order. A backend or a test replaces one in its slot, so the order stays the install order.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { TearDown(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Installs an owned service under interface T, replacing the one there.
    template <typename T>
    T& Install(std::unique_ptr<T> service) {
        T& installed = *service;
        Put(typeid(T), &installed, std::shared_ptr<void>(std::move(service)));
        return installed;
    }
    // Installs a service owned elsewhere, which must outlive its use (a test's fake, a backend's).
    template <typename T>
    T& Use(T& service) {
        Put(typeid(T), &service, nullptr);
        return service;
    }
    template <typename T>
    T* Find() const {
        for (const Entry& entry : entries_) {
            if (entry.type == typeid(T)) return static_cast<T*>(entry.service);
        }
        return nullptr;
    }
    template <typename T>
    T& Get() const {
        if (T* service = Find<T>()) return *service;
        throw std::logic_error(std::string("No service installed for ") + typeid(T).name());
    }

    // Removes every service, the last installed first.
    void TearDown();

private:
    template <typename T>
    friend class ScopedService;
    struct Entry {
        std::type_index type;
        void* service;
        std::shared_ptr<void> owned;  // empty for services owned elsewhere
    };
    // Puts the service in the slot and hands back what was there (nothing: type and service empty).
    Entry Put(std::type_index type, void* service, std::shared_ptr<void> owned);

    std::vector<Entry> entries_;
};

// The running engine's registry; without a running engine (single-component tests), one with the
// default services for the process.
ServiceRegistry& Services();

template <typename T>
T& Service() {
    return Services().Get<T>();
}

// Puts a service in place for a scope and the previous one back after it (tests' fakes).
template <typename T>
class ScopedService {
public:
    explicit ScopedService(T& service)
        : registry_(Services()), previous_(registry_.Put(typeid(T), &service, nullptr)) {}
    ~ScopedService() { registry_.Put(typeid(T), previous_.service, std::move(previous_.owned)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    ServiceRegistry& registry_;
    ServiceRegistry::Entry previous_;
};

}  // namespace engine
