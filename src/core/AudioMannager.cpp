/*
 * Plays one music track on its own source and sound effects on a pool of ten child sources. Awake
 * builds both, and playback then picks a pool source by index, preferring an idle one. Music
 * volume is set on its source while effect volume goes through the listener, so the two are
 * adjusted separately.
 */
#include "core/AudioMannager.h"

#include <string>

#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ProcessState.h"

ENGINE_COMPONENT(AudioMannager, FIELD(musicList), FIELD(playMusic));

namespace {
constexpr int kPoolSize = 10;
constexpr float kMusicDistance = 120;
}  // namespace

// Creates the manager only when no object of that name exists; AddComponent is expected to give a
// usable instance at once.
AudioMannager* AudioMannager::Instance() {
    if (AudioMannager* m = _instacne.Get()) return m;
    if (!engine::SceneObject::Find("AudioMannager"))
        _instacne = &engine::SceneObject::Create("AudioMannager").AddComponent<AudioMannager>();
    return _instacne.Get();
}

void AudioMannager::Awake() {
    // Set here as well, so a manager placed in a scene becomes the instance without a call to
    // Instance.
    _instacne = this;
    engine::SceneObject::KeepAcrossLoads(&gameObject());
    auto& music = gameObject().AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    music.volume = musicVolume;
    // Keeps the effect volume, which is applied to the listener, from also scaling the music.
    music.ignoreListenerVolume = true;
    music.maxDistance = kMusicDistance;
    musicSource = &music;
    // Has to follow the assignment of musicSource, without which PlayMusicID returns silently.
    PlayMusicID(0);
    for (int i = 1; i <= kPoolSize; ++i) {
        auto& child = engine::SceneObject::Create("AudioSource" + std::to_string(i), &transform());
        child.transform().SetPosition(transform().Position());
        auto& source = child.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
        audioSourceList.push_back(&source);
    }
    engine::AudioListener::SetVolume(sfxVolume);
}

engine::AudioSource* AudioMannager::Pooled(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSourceList.size())) return nullptr;
    return audioSourceList[index].Get();
}

// With every source busy the answer is 0, so the next sound takes over the first source and cuts
// off what it played.
int AudioMannager::GetUnusedAudioSourceID() const {
    for (int i = 0; i < static_cast<int>(audioSourceList.size()); ++i)
        if (auto* s = Pooled(i); s && !s->isPlaying()) return i;
    return 0;
}

// Sounds of the main game are dropped while a little game is open; others still play.
void AudioMannager::_PlaySound(std::shared_ptr<engine::AudioClip> clip, bool isMainGame) {
    if (isMainGame && GlobalDataManater::Instance().IsOpenLittleGame) return;
    engine::AudioSource* source = Pooled(GetUnusedAudioSourceID());
    if (!source) return;
    source->SetClip(std::move(clip));
    source->loop = false;
    source->SetTime(0);
    source->Play();
}

// With isPlay false this stops the clip instead of starting it, and isLoop is then ignored.
void AudioMannager::PlayLoopSound(std::shared_ptr<engine::AudioClip> clip, bool isLoop, bool isPlay) {
    if (GlobalDataManater::Instance().IsOpenLittleGame) return;
    if (!isPlay) {
        GetLoopSound(clip);
        return;
    }
    for (int i = 0; i < static_cast<int>(audioSourceList.size()); ++i) {
        engine::AudioSource* s = Pooled(i);
        // Matches a source that holds the clip even if it has finished, so a repeated call
        // restarts the clip there instead of layering a second copy.
        if (!s || s->clip() != clip) continue;
        s->loop = isLoop;
        s->Stop();
        s->Play();
        return;
    }
    engine::AudioSource* source = Pooled(GetUnusedAudioSourceID());
    if (!source) return;
    source->SetClip(std::move(clip));
    source->loop = isLoop;
    source->Play();
}

// Stops only the first playing source with the clip. The result 0 stands both for source 0 and for
// no match.
int AudioMannager::GetLoopSound(const std::shared_ptr<engine::AudioClip>& clip) {
    for (int i = 0; i < static_cast<int>(audioSourceList.size()); ++i) {
        engine::AudioSource* s = Pooled(i);
        if (!s || s->clip() != clip || !s->isPlaying()) continue;
        s->loop = false;
        s->Stop();
        return i;
    }
    return 0;
}

// An id outside the list leaves the current music running, so an empty list means no music at
// start.
void AudioMannager::PlayMusicID(int id) {
    if (!playMusic || id < 0 || id >= static_cast<int>(musicList.size())) return;
    engine::AudioSource* music = musicSource.Get();
    if (!music) return;
    music->SetClip(musicList[id]);
    music->Play();
}

// The value is stored even without a manager, and Awake applies it to the source made later.
void AudioMannager::SetMusicVolume(float val) {
    musicVolume = val;
    if (AudioMannager* m = _instacne.Get())
        if (engine::AudioSource* music = m->musicSource.Get()) music->volume = val;
}

void AudioMannager::SetSFXVolume(float val) {
    sfxVolume = val;
    engine::AudioListener::SetVolume(val);
}

namespace {
// The volumes a run turned down are back at their start after the process-wide reset.
const engine::ProcessState::Slot g_processReset("AudioMannager volumes", [] {
    AudioMannager::musicVolume = 0.75f;
    AudioMannager::sfxVolume = 0.75f;
}, engine::ProcessState::kGameRegistry, true);
}  // namespace
