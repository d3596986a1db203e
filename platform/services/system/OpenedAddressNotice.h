#pragma once
// What a phone shows when the game hands an address to another application (the browser, the store's
// page, the mail program): here a notice at the top of the screen (OpenedAddressNotice) that names the
// application and what it is given. It takes no taps and goes by itself after a few seconds; a newer
// address replaces it.
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class OpenedAddressNotice : public Component {
public:
    static constexpr float kSeconds = 3.0f;  // unscaled

    struct Description {
        std::string heading;  // "Opens the mail program"
        std::string detail;   // "To dev@example.com · Penstroke"
    };
    static Description Describe(const std::string& url);

    // Nothing without a running frame loop.
    static void Show(const std::string& url);

protected:
    void Update() override;

private:
    float left_ = kSeconds;
};

}  // namespace engine
