#pragma once
// The hint: the level's points shown, free when ads are removed, else for a rewarded advertisement whose
// outcome is reported; the remote "hint_reward_end" decides whether an advertisement left unrewarded still
// gives the hint.
#include <memory>

class GameManager;
class GameView;
class PlayAds;
class PlayProgress;
class RemoteTuning;

class RewardedHint {
public:
    // All are the controller's, read at every use.
    RewardedHint(GameManager& game, const PlayProgress& progress, PlayAds& ads, const RemoteTuning& remote,
                 const std::unique_ptr<GameView>& view)
        : game_(game), progress_(progress), ads_(ads), remote_(remote), view_(view) {}

    // The hint button.
    void Offer();
    // The level's points, and no more hint button.
    void ShowPoints();

private:
    void Give(bool rewarded);

    GameManager& game_;
    const PlayProgress& progress_;
    PlayAds& ads_;
    const RemoteTuning& remote_;
    const std::unique_ptr<GameView>& view_;
};
