#pragma once
// The common base of the SDK layer's controllers (ads, purchases, analytics), and the build switches
// they set while the game is authored.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace SDK {

class SDKController : public engine::Component {
public:
    ~SDKController() override = 0;

    // The ordered switch list shared by every controller, without repeats; absent until the first
    // switch is set. It belongs to the running engine (to the process without one).
    static const std::optional<std::vector<std::string>>& DefineSymbols();
    // Appends `key` (unless present) or removes it (when present).
    static void SetDefineSymbols(const std::string& key, bool add);
    // Back to no list at all, before the authoring tool applies the controllers afresh.
    static void ResetDefineSymbols();
};

// Another controller handed to this one at start-up: null when none was handed or once it is gone, so
// neither has to outlive the other.
template <typename Controller>
class Handed {
public:
    Handed() = default;
    explicit Handed(Controller* controller)
        : controller_(controller), alive_(controller ? controller->LifetimeToken() : engine::OwnerToken()) {}
    Controller* get() const { return alive_.expired() ? nullptr : controller_; }

private:
    Controller* controller_ = nullptr;
    engine::OwnerToken alive_;
};

}  // namespace SDK
