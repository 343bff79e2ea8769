/*
 * Plays clips by registry name, either on the caller's source, whose current clip it replaces, or
 * on a temporary object placed at a point. A name the registry lacks is passed over without a
 * sound or a log entry.
 */
#include "core/AudioPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

void AudioPlay::Init() { clipInfos = AudioLoad::clipInfoList; }

void AudioPlay::PlayAudio(engine::AudioSource* source, const std::string& clipName) {
    if (clipName.empty() || !source || !clipInfos) return;
    auto it = clipInfos->find(clipName);
    if (it == clipInfos->end()) return;
    source->Stop();
    source->SetClip(it->second.audioClip);
    // The loop flag is text, and a '1' anywhere in it turns looping on: "1" loops, "0" or an empty
    // text plays once.
    source->loop = it->second.loop.find('1') != std::string::npos;
    source->Play();
}

void AudioPlay::StopAudio(engine::AudioSource* source) {
    if (source) source->Stop();
}

void AudioPlay::PlayAudioOneShot(const std::string& clipName, engine::Vector3 point) {
    if (clipName.empty() || !clipInfos) return;
    auto it = clipInfos->find(clipName);
    // An entry without a clip is refused here because the clip's length is read below to time the
    // removal.
    if (it == clipInfos->end() || !it->second.audioClip) return;
    // A short-lived placed source that removes itself once the clip has played.
    auto& obj = engine::SceneObject::Create("One shot audio");
    obj.transform().SetPosition(point);
    auto& source = obj.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.SetClip(it->second.audioClip);
    source.Play();
    engine::SceneObject::Destroy(&obj, it->second.audioClip->Length());
}
