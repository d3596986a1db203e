/*
 * Runs the engine's frames without a window and passes screenshot requests, with the engine's
 * current scene, to the picture writer.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine, float step, PictureWriter pictures)
    : Backend(engine, step), pictures_(std::move(pictures)) {}

bool HeadlessBackend::SaveScreenshot(const std::filesystem::path& file) {
    // Calling an empty std::function throws, so a missing writer is turned into a logged failure.
    if (!pictures_) {
        Log::Error("Cannot write the screenshot {0}: pictures are not available in this build", file.string());
        return false;
    }
    return pictures_(engine().scene(), file);
}

void HeadlessBackend::RunFrame(float unscaledDelta) { engine().Frame(unscaledDelta); }

}  // namespace engine
