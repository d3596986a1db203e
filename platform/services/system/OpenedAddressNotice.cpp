#include "platform/services/system/OpenedAddressNotice.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

constexpr const char* kName = "OpenedAddressNotice";
constexpr std::string_view kMail = "mailto:";

// %XX escapes back to their characters, so the notice reads as the mail program would show it.
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            char* end = nullptr;
            const long code = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                plain += static_cast<char>(code);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

// The value of `key=` in the query of a mail address; empty when absent.
std::string QueryValue(std::string_view query, std::string_view key) {
    for (std::size_t start = 0; start < query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=') {
            return Unescaped(pair.substr(key.size() + 1));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

OpenedAddressNotice::Description OpenedAddressNotice::Describe(const std::string& url) {
    const std::string_view address(url);
    if (address.substr(0, kMail.size()) != kMail) return {"Opens in the browser", url};
    const std::string_view rest = address.substr(kMail.size());
    const std::size_t question = rest.find('?');
    const std::string to = Unescaped(rest.substr(0, question));
    const std::string subject = question == std::string_view::npos ? std::string() : QueryValue(rest.substr(question + 1), "subject");
    return {"Opens the mail program", subject.empty() ? "To " + to : "To " + to + " \u00b7 " + subject};
}

void OpenedAddressNotice::Show(const std::string& url) {
    if (!Engine::Running()) return;
    Scene& scene = Engine::Get().scene();
    if (GameObject* earlier = scene.Find(kName)) {
        earlier->SetActive(false);
        GameObject::Destroy(earlier);
    }
    const Description description = Describe(url);
    GameObject* root = overlay::Canvas(scene, kName);
    root->AddComponent<OpenedAddressNotice>();
    GameObject* card = &overlay::Panel(scene, root, "OpenedAddressCard", {0.0f, 0.0f}, {500.0f, 130.0f}, overlay::kPanel)
                            ->gameObject();
    auto* rect = card->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -90.0f};
    card->GetComponent<Image>()->raycastTarget = false;
    overlay::Label(scene, card, "OpenedAddressHeading", description.heading, {0.0f, 32.0f}, {470.0f, 40.0f}, 26,
                   overlay::kInk, true);
    overlay::Label(scene, card, "OpenedAddressDetail", description.detail, {0.0f, -22.0f}, {470.0f, 52.0f}, 18,
                   overlay::kMuted);
}

void OpenedAddressNotice::Update() {
    left_ -= Time::UnscaledDeltaTime();
    if (left_ <= 0.0f) GameObject::Destroy(&gameObject());
}

}  // namespace engine
