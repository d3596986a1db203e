/*
 * Keeps at most one pending scene load and carries it to the switch. A request records the index
 * and a fresh operation. Advance counts frames, reports progress and, once ReadyToSwitch agrees,
 * lets FinishLoad replace the world. Open switches directly, then follows immediate requests made
 * by the builder itself.
 */
#include "platform/engine/SceneManager.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {
// A load takes a few frames, so callers see progress and an unfinished operation first.
constexpr int kLoadFrames = 3;
// Has static storage because ActiveSceneName returns a reference.
const std::string kNoScene;
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index {0} is not in the build", buildIndex);
        return nullptr;
    }
    // A request made while another is pending replaces it and restarts the frame count.
    loading_ = buildIndex;
    loadFrames_ = 0;
    operation_ = std::make_shared<AsyncOperation>();
    return operation_;
}

void SceneManager::LoadScene(int buildIndex) {
    // With the count already full, the next Advance goes straight to ReadyToSwitch.
    if (LoadSceneAsync(buildIndex)) loadFrames_ = kLoadFrames;
}

void SceneManager::Open(Scene& scene, int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index {0} is not in the build", buildIndex);
        return;
    }
    Switch(scene, buildIndex);
    // A start-up scene may ask for the next one at once (LoadScene): follow it before the first frame.
    while (loading_ >= 0 && loadFrames_ >= kLoadFrames && ReadyToSwitch()) FinishLoad(scene);
}

void SceneManager::CarryOver(GameObject* object) {
    if (object) object->SetCarriedOver(true);
}

const std::string& SceneManager::ActiveSceneName() const {
    auto it = scenes_.find(active_);
    return it == scenes_.end() ? kNoScene : it->second.name;
}

void SceneManager::Advance(Scene& scene) {
    if (loading_ < 0) return;
    if (loadFrames_ < kLoadFrames) {
        ++loadFrames_;
        // Gives 0.3, 0.6 and 0.9 on three calls; the fourth may switch.
        operation_->progress_ = 0.9f * static_cast<float>(loadFrames_) / kLoadFrames;
        return;
    }
    if (ReadyToSwitch()) FinishLoad(scene);
}

bool SceneManager::ReadyToSwitch() {
    if (!operation_->allowSceneActivation) return false;
    // Asked again on each attempt, so the switch follows once it returns false.
    if (!arriving_ || !arriving_()) return true;
    if (!std::exchange(toldWaiting_, true)) Log::Info("Scene {0} waits for its resources to arrive", scenes_[loading_].name);
    return false;
}

void SceneManager::FinishLoad(Scene& scene) {
    // The pending state is cleared before Switch, since the builder may request another load,
    // which clearing afterwards would wipe out.
    const int index = std::exchange(loading_, -1);
    toldWaiting_ = false;
    auto operation = std::move(operation_);
    Switch(scene, index);
    operation->progress_ = 1.0f;
    operation->done_ = true;
}

void SceneManager::Switch(Scene& scene, int buildIndex) {
    scene.DestroyForSceneChange();
    // Set before the builder runs, so the builder already sees its own scene as active.
    active_ = buildIndex;
    Log::Info("Scene loaded: {0}", scenes_[buildIndex].name);
    scenes_[buildIndex].builder(scene);
}

}  // namespace engine
