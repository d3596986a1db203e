#pragma once
// What the local ad network draws: a full-screen ad on a canvas above every other one (its format, unit,
// network and a countdown, with AdClickArea and AdCloseButton), and the banner strip at the bottom
// (AdBanner) or the medium rectangle above it (AdMRec). The network owns their behaviour; the views
// only lay out and tell the network when the scene removes them.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Button;
class Image;
class LocalAdNetwork;
class Scene;
class Text;

// What both views share: the network that owns them, told when the scene removes one.
class AdView : public Component {
public:
    // Hidden at once and removed at the end of the frame, without telling the owner.
    void Remove();

    LocalAdNetwork* owner = nullptr;

protected:
    void OnDestroy() override;
};

class AdScreenView : public AdView {
public:
    struct Content {
        std::string format;
        std::string unit;
        std::string network;
        bool landingPage = false;
    };

    static AdScreenView* Create(Scene& scene, const Content& content, LocalAdNetwork& owner);

    void SetCountdown(const std::string& text);
    void ShowCloseButton(bool shown);

    Button* closeButton = nullptr;
    Button* clickArea = nullptr;
    Text* countdown = nullptr;
};

class AdStripView : public AdView {
public:
    enum class Kind { Banner, MRec };

    static AdStripView* Create(Scene& scene, Kind kind, const std::string& unit, const std::string& network,
                               float bannerHeight, Color background, LocalAdNetwork& owner);

    void SetVisible(bool visible);
    bool visible() const;
    float HeightPixels() const;

    Image* strip = nullptr;
    Button* button = nullptr;
};

}  // namespace engine
