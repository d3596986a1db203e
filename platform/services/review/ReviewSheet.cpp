/*
 * Builds a rating card from overlay widgets and turns a tap, a countdown or the scene's removal of
 * the card into one Result. Show creates the component and wires the buttons to ChooseStars,
 * Submit and NotNow; Update calls the same methods when an automatic answer is due. These paths
 * end in Answer, which takes the callback out of answer_, so the first answer wins and later ones
 * find nothing to call.
 */
#include "platform/services/review/ReviewSheet.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

constexpr Color kStarOn{0.98f, 0.74f, 0.18f, 1.0f};
constexpr Color kStarOff{0.78f, 0.79f, 0.83f, 1.0f};
constexpr float kStarPitch = 76.0f;
constexpr Vector2 kStarSize{68.0f, 68.0f};

}  // namespace

ReviewSheet* ReviewSheet::Show(Scene& scene, const std::string& productName, std::optional<AutoAnswer> autoAnswer,
                               std::function<void(Result)> answer) {
    GameObject* root = overlay::Canvas(scene, "ReviewSheet");
    overlay::Shade(scene, root, "ReviewSheetShade");
    auto* sheet = root->AddComponent<ReviewSheet>();
    sheet->answer_ = std::move(answer);
    sheet->autoAnswer_ = autoAnswer;

    GameObject* card = &overlay::Panel(scene, root, "ReviewCard", {0.0f, -20.0f}, {480.0f, 420.0f}, overlay::kPanel)
                            ->gameObject();
    const std::string title = productName.empty() ? "Rate this app" : "Rate " + productName;
    overlay::Label(scene, card, "ReviewSheetTitle", title, {0.0f, 150.0f}, {440.0f, 56.0f}, 34, overlay::kInk, true);
    overlay::Label(scene, card, "ReviewSheetMessage", "Tell others what you think", {0.0f, 94.0f}, {440.0f, 40.0f},
                   24, overlay::kMuted);
    for (int star = 1; star <= 5; ++star) {
        // Star 3 sits in the middle: stars 1 to 5 land at -152, -76, 0, 76 and 152, which leaves 8
        // units between faces 68 wide.
        const float x = (static_cast<float>(star) - 3.0f) * kStarPitch;
        const std::string name = "ReviewStar" + std::to_string(star);
        // The transparent panel takes the tap; the visible star is the label on it, which
        // ChooseStars recolours.
        Image* face = overlay::Panel(scene, card, name, {x, 20.0f}, kStarSize, Color{1.0f, 1.0f, 1.0f, 0.0f});
        auto* button = face->gameObject().AddComponent<Button>();
        button->targetGraphic = face;
        button->onClick.AddListener([sheet, star] { sheet->ChooseStars(star); });
        sheet->starMarks_[static_cast<std::size_t>(star - 1)] =
            overlay::Label(scene, &face->gameObject(), name + "Mark", "\u2605", {}, kStarSize, 52, kStarOff);
    }
    overlay::FaceButton(scene, card, "ReviewNotNowButton", "Not now", {-110.0f, -120.0f}, {190.0f, 72.0f},
                        overlay::kQuiet)
        ->onClick.AddListener([sheet] { sheet->NotNow(); });
    sheet->submit_ =
        overlay::FaceButton(scene, card, "ReviewSubmitButton", "Submit", {110.0f, -120.0f}, {190.0f, 72.0f}, overlay::kGo);
    sheet->submit_->onClick.AddListener([sheet] { sheet->Submit(); });
    sheet->submit_->interactable = false;
    return sheet;
}

void ReviewSheet::ChooseStars(int stars) {
    stars_ = std::clamp(stars, 1, 5);
    for (int star = 1; star <= 5; ++star) starMarks_[static_cast<std::size_t>(star - 1)]->color = star <= stars_ ? kStarOn : kStarOff;
    submit_->interactable = true;
}

void ReviewSheet::Submit() {
    // This can be called directly, past the button's interactable flag, hence its own check.
    if (stars_ > 0) Answer({true, stars_});
}

void ReviewSheet::NotNow() { Answer({false, 0}); }

void ReviewSheet::Update() {
    if (!autoAnswer_ || !answer_) return;
    autoAnswer_->seconds -= Time::UnscaledDeltaTime();
    // A countdown that starts at 0 is over in the first Update, as nothing above 0 is left.
    if (autoAnswer_->seconds > 0.0f) return;
    const Result result = autoAnswer_->result;
    autoAnswer_.reset();
    if (!result.submitted) return NotNow();
    ChooseStars(result.stars);
    Submit();
}

void ReviewSheet::Answer(Result result) {
    // Emptied before anything else, because destroying the object leads to OnDestroy, which would
    // otherwise answer a second time with not now. The local variable also keeps the callback
    // alive while it runs.
    auto answer = std::exchange(answer_, nullptr);
    if (!answer) return;
    GameObject::Destroy(&gameObject());
    answer(result);
}

void ReviewSheet::OnDestroy() {
    if (auto answer = std::exchange(answer_, nullptr)) answer({false, 0});
}

}  // namespace engine
