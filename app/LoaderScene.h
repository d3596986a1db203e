#pragma once
// The start-up scene: the carried sound manager and SDK controllers, the start view and its loader.
namespace engine {
class Scene;
}

namespace scenes {

void BuildLoader(engine::Scene& scene);

}  // namespace scenes
