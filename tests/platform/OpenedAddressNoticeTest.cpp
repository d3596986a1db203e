/*
 * Checks the notice shown when the game hands an address to another application. Describe turns
 * the address into a heading and a detail line and is tested without an engine. The second test
 * opens addresses through the headless system services and runs frames until the notice has come
 * and gone.
 */
#include "platform/services/system/OpenedAddressNotice.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/services/system/System.h"
#include "support/TempFolder.h"

namespace {

using engine::OpenedAddressNotice;

// A web address is shown as it stands, while a mailto address is split into recipient and decoded
// subject. An empty or absent subject drops the separator too. A percent sign without two hex
// digits after it is kept literally, as in 100% and %zz.
TEST(OpenedAddressNotice, NamesTheApplicationAndWhatItIsGiven) {
    struct Case {
        const char* url;
        const char* heading;
        const char* detail;
    };
    const Case cases[] = {
        {"https://store.example/android/penstroke", "Opens in the browser", "https://store.example/android/penstroke"},
        {"mailto:dev@example.com?subject=Pen%20Stroke%20Deluxe&body=", "Opens the mail program",
         "To dev@example.com \u00b7 Pen Stroke Deluxe"},
        {"mailto:dev@example.com", "Opens the mail program", "To dev@example.com"},
        {"mailto:dev@example.com?body=&subject=", "Opens the mail program", "To dev@example.com"},
        {"mailto:dev@example.com?subject=100%", "Opens the mail program", "To dev@example.com \u00b7 100%"},  // a stray %
        {"mailto:dev@example.com?subject=%zz", "Opens the mail program", "To dev@example.com \u00b7 %zz"},
    };
    for (const Case& c : cases) {
        const OpenedAddressNotice::Description description = OpenedAddressNotice::Describe(c.url);
        EXPECT_EQ(description.heading, c.heading) << c.url;
        EXPECT_EQ(description.detail, c.detail) << c.url;
    }
}

// Shown over the game without taking its taps, replaced by a newer address, gone after its time.
TEST(OpenedAddressNotice, ShowsOverTheGameAndGoesByItself) {
    testsupport::TempFolder folder;
    engine::Engine game({folder.path()});
    engine::HeadlessSystemServices system{"Penstroke", engine::RuntimePlatform::Android};
    system.OpenURL("https://store.example/android/penstroke");
    system.OpenURL("mailto:dev@example.com?subject=Penstroke");
    game.Frame(1 / 60.f);
    EXPECT_EQ(system.OpenedUrls().size(), 2u);
    engine::GameObject* detail = game.scene().Find("OpenedAddressDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetComponent<engine::Text>()->text, "To dev@example.com \u00b7 Penstroke");
    EXPECT_EQ(game.scene().FindObjectsOfType<OpenedAddressNotice>().size(), 1u) << "the newer address replaces the older";
    // Searching by the base class covers text and images alike.
    for (const engine::Graphic* graphic : game.scene().FindObjectsOfType<engine::Graphic>()) {
        EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().name() << " takes taps";
    }

    // Runs to about half a second before the notice's time is up, where it must still be there.
    // The 60 frames after that add one second and so pass the end.
    for (float t = 0; t < OpenedAddressNotice::kSeconds - 0.5f; t += 1 / 60.f) game.Frame(1 / 60.f);
    EXPECT_NE(game.scene().Find("OpenedAddressNotice"), nullptr);
    for (int frame = 0; frame < 60; ++frame) game.Frame(1 / 60.f);
    EXPECT_EQ(game.scene().Find("OpenedAddressNotice"), nullptr);
}

}  // namespace
