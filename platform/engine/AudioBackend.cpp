/*
 * Holds the installed backend as a pointer it does not own; while that is null, Current falls back
 * to the headless default.
 */
#include "platform/engine/AudioBackend.h"

#include "platform/engine/HeadlessAudioBackend.h"

namespace engine {
namespace {

AudioBackend*& Installed() {
    static AudioBackend* installed = nullptr;
    return installed;
}

}  // namespace

AudioBackend& AudioBackend::Current() {
    AudioBackend* installed = Installed();
    return installed ? *installed : HeadlessAudioBackend::Default();
}

void AudioBackend::SetCurrent(AudioBackend* backend) { Installed() = backend; }

}  // namespace engine
