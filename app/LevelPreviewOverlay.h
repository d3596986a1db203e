#pragma once
// The level author's preview in the running game, shown when the settings say
// "debug": {"levelPreview": true}: the draw area's ring in red and each correct point's catch circle
// (blue for optional points, green for required ones), drawn over the level in play. The lines hang
// under the level's object, so they go when the level does.
#include "platform/engine/Component.h"

class GameManager;
class Level;

class LevelPreviewOverlay : public engine::Component {
public:
    GameManager* game = nullptr;

    void LateUpdate() override;

private:
    static void Build(Level& level);
};
