/*
 * Start looks up the Animation and registers the clips before it launches the PlayInOrder
 * coroutine, which relies on anim being set and plays by clip name.
 */
#include "gameplay/AnimationQueue.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void AnimationQueue::Start() {
    anim = GetComponent<engine::Animation>();
    if (!anim) {
        engine::Log::Error("AnimationQueue on '{0}' has no Animation to play its clips", name());
        return;
    }
    for (const Clip& entry : clips) {
        if (entry.clip) anim->AddClip(entry.clip, entry.clip->name);
    }
    StartCoroutine(PlayInOrder());
}

engine::Routine AnimationQueue::PlayInOrder() {
    for (const Clip& entry : clips) {
        if (!entry.clip) continue;
        // When Play refuses a clip, the queue moves straight to the next one without waiting.
        if (!anim->Play(entry.clip->name, entry.mode)) continue;
        // Captures only pointers: both live on this object, which kills its sequences before it goes.
        const auto playing = [player = anim, clip = entry.clip.get()] { return player->IsPlaying(clip->name); };
        co_await engine::WaitWhile(playing);
    }
}
