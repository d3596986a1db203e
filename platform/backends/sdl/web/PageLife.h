#pragma once
// How the game lives in a browser tab: a hidden page is an app sent to the background, and the
// game scene opens only once the page has brought the level pictures it loads after the first frame.
namespace engine {

class Engine;

// A hidden page pauses the game and stops its sound at once (the page draws no frames until it is
// shown again, so this cannot wait for the next one), as focus lost then pause on a phone; shown,
// it resumes, pause ended then focus gained. The page's own focus (a click elsewhere) is not the game's.
void FollowPageVisibility(Engine& engine);

// Scene switches wait until the page says the rest of the resources are in (or failed to come); the
// first wait asks for them, should the page not have yet.
void WaitForPageResources(Engine& engine);

}  // namespace engine
