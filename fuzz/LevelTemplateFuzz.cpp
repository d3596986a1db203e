// A level template document, built into a level and played for a few frames.
#include "FuzzSupport.h"

#include "gameplay/LevelTemplate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static const auto engine = fuzzsupport::FreshEngine(fuzzsupport::ShippedSettings());
    // The static initialiser registers on the first input only; later inputs in the same process
    // reuse that registration.
    static const bool registered = (LevelTemplate::Register(), true);
    (void)registered;
    const auto document = engine::ParseJson(fuzzsupport::Text(data, size), "template Levels/Fuzz");
    if (!document || !document->is_object()) return 0;
    engine::GameObject* level = engine::TemplateFactory::Instantiate({"Fuzz", "Levels/Fuzz", *document}, engine->scene());
    for (int frame = 0; frame < 3; ++frame) engine->Frame(1.0f / 60.0f);
    // The engine and its scene outlive this input, so the level goes before the last frame and the
    // next document does not build beside it.
    if (level) engine::GameObject::Destroy(level);
    engine->Frame(1.0f / 60.0f);
    return 0;
}
