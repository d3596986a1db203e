#pragma once
// Scenes by build index (0: start-up, 1: game). A scene is a builder that fills the world; a switch
// removes every object that was not carried over and runs the next scene's builder, always between
// two frames.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // While false the load stops at 0.9 and the switch waits, as a loading screen may want.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(int buildIndex, std::string name, Builder builder);
    bool Has(int buildIndex) const { return scenes_.contains(buildIndex); }

    // Starts loading; the switch happens at the end of a later frame. Unknown index: error line, null.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // The switch happens at the end of this frame.
    void LoadScene(int buildIndex);
    // The first scene, before any frame: switches at once, and on to the scene it loads at once
    // itself (a start-up scene that opens another).
    void Open(Scene& scene, int buildIndex);

    // The object (with its children) survives scene switches.
    static void CarryOver(GameObject* object);

    int ActiveBuildIndex() const { return active_; }
    const std::string& ActiveSceneName() const;

    // Called by the frame loop between frames: advances a load and switches when it is ready.
    void Advance(Scene& scene);

    // A switch also waits while this says resources the next scene reads are still arriving (the web
    // page's level pictures); none: no wait.
    void HoldSwitchWhile(std::function<bool()> arriving) { arriving_ = std::move(arriving); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    void Switch(Scene& scene, int buildIndex);
    void FinishLoad(Scene& scene);
    bool ReadyToSwitch();

    std::map<int, Entry> scenes_;
    int active_ = -1;
    int loading_ = -1;
    int loadFrames_ = 0;
    std::shared_ptr<AsyncOperation> operation_;
    std::function<bool()> arriving_;
    bool toldWaiting_ = false;
};

}  // namespace engine
