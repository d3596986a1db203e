#pragma once
// What the local review service draws when a review flow is launched: the phone's rating sheet, a card
// above every canvas of the game with five stars (ReviewStar1 to ReviewStar5), ReviewSubmitButton (which
// takes a tap once a star is chosen) and ReviewNotNowButton. It answers once, and closes: submitted with
// the stars chosen, not now, or not now when the scene takes it away. Without a tap it may answer by
// itself after a while, as set up by whoever shows it.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class Button;
class Scene;
class Text;

class ReviewSheet : public Component {
public:
    struct Result {
        bool submitted = false;
        int stars = 0;  // 1 to 5 when submitted
    };
    // An answer given by itself after `seconds` of unscaled time.
    struct AutoAnswer {
        Result result;
        float seconds = 0.0f;
    };

    static ReviewSheet* Show(Scene& scene, const std::string& productName, std::optional<AutoAnswer> autoAnswer,
                             std::function<void(Result)> answer);

    void ChooseStars(int stars);  // 1 to 5
    void Submit();                // with the stars chosen; nothing without any
    void NotNow();
    int stars() const { return stars_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Answer(Result result);

    std::function<void(Result)> answer_;
    std::optional<AutoAnswer> autoAnswer_;
    std::array<Text*, 5> starMarks_{};
    Button* submit_ = nullptr;
    int stars_ = 0;
};

}  // namespace engine
