/*
 * Plays clips on a fixed pool of OpenAL sources and keeps one uploaded buffer per clip. Play finds
 * or uploads the buffer, picks a voice, sets it up and starts it; EndFrame later refreshes the
 * gain of voices routed through a mixer. Opening may run on its own thread, which then has the
 * members to itself, so methods that use the voices or the context call Settle first to join it.
 * Without a device the voice list stays empty, and loops over it do nothing.
 */
#include "Platform/Audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {

// The members are untyped pointers so that the header needs no OpenAL types; these casts restore
// them.
ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

} // namespace

AudioDevice::AudioDevice(const std::string& deviceName, [[maybe_unused]] AudioOpening opening) {
    // The page has no threads: its output (the browser's) opens at once there.
#ifndef __EMSCRIPTEN__
    if (opening == AudioOpening::InBackground) {
        // Opening an output (the sound server, then the sound card) takes milliseconds that start-up need
        // not wait for: only that thread touches the members until Settle joins it.
        _opening = std::thread([this, deviceName] { OpenOrClose(deviceName); });
        // No Settle here, since it would wait for the thread. The first call that settles joins it
        // and gives the warning.
        return;
    }
#endif
    OpenOrClose(deviceName);
    Settle();
}

AudioDevice::~AudioDevice() {
    // Must come before Close: the thread may still be filling the members, and destroying a thread
    // that was never joined ends the program.
    Settle();
    Close();
}

void AudioDevice::OpenOrClose(const std::string& deviceName) {
    // Open can fail with a device, context or some voices already made; Close releases whatever
    // there is.
    if (!Open(deviceName, _problem)) Close();
}

// Joins at most once, as the thread is no longer joinable afterwards. `_problem` is read only
// after the join because the thread writes it. Const queries need this too, hence the mutable
// members.
void AudioDevice::Settle() const {
    if (_opening.joinable()) _opening.join();
    if (_problem.empty() || _warned) return;
    _warned = true;
    Log::Warning("No audio device: sound is off ({})", _problem);
}

bool AudioDevice::IsOpen() const {
    Settle();
    return _context != nullptr;
}

AudioDevice& AudioDevice::Current() {
    World& world = World::Current();
    // A device made early, perhaps with its own name or background opening, is found here;
    // otherwise one is made with the defaults.
    if (AudioDevice* device = world.FindService<AudioDevice>()) return *device;
    return world.AddService<AudioDevice>();
}

bool AudioDevice::Open(const std::string& deviceName, std::string& problem) {
    _device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!_device) {
        problem = deviceName.empty() ? "no default output could be opened"
                                     : "output '" + deviceName + "' could not be opened";
        return false;
    }
    _context = alcCreateContext(AsDevice(_device), nullptr);
    // A context that exists but cannot be made current also counts as failure, and Close destroys
    // it.
    if (!_context || !alcMakeContextCurrent(AsContext(_context))) {
        problem = "the output refused a mixing context";
        return false;
    }
    _voices.resize(VoiceCount);
    for (Voice& voice : _voices) {
        alGenSources(1, &voice.source);
        // Game sounds are not placed in the world: every voice plays at the listener.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0, 0, 0);
    }
    // One check covers the whole loop, because OpenAL keeps an error until it is read. A voice
    // that got no source keeps 0, which Close skips.
    if (alGetError() != AL_NO_ERROR) {
        problem = "the output has too few voices";
        return false;
    }
    _buffers.reserve(64);
    return true;
}

void AudioDevice::Close() {
    if (_context) {
        // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still
        // uses. Both need the context, so it is destroyed after them and the device is closed
        // last.
        for (Voice& voice : _voices)
            if (voice.source) {
                alSourceStop(voice.source);
                alDeleteSources(1, &voice.source);
            }
        for (Buffer& entry : _buffers)
            alDeleteBuffers(1, &entry.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(_context));
    }
    if (_device) alcCloseDevice(AsDevice(_device));
    _voices.clear();
    _buffers.clear();
    // Null pointers mark the device as closed: IsOpen tests the context, and a second Close finds
    // nothing to release.
    _context = nullptr;
    _device = nullptr;
}

void AudioDevice::DropBuffer(size_t index) {
    const ALuint old = _buffers[index].buffer;
    for (Voice& voice : _voices) {
        ALint attached = 0;
        alGetSourcei(voice.source, AL_BUFFER, &attached);
        // A source with nothing attached reports 0, the same number that marks a refused clip.
        // Without the test for 0, dropping such an entry would stop voices unrelated to it.
        if (old == 0 || static_cast<ALuint>(attached) != old) continue;
        alSourceStop(voice.source);
        // Detached first, because OpenAL will not delete a buffer in use.
        alSourcei(voice.source, AL_BUFFER, 0);
    }
    if (old) alDeleteBuffers(1, &old);
    _buffers.erase(_buffers.begin() + static_cast<ptrdiff_t>(index));
}

// Returns the clip's buffer, uploading it on first use or after its samples version changed, and 0
// when the output refused it. A refused clip is offered again once its version changes.
unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    for (size_t i = 0; i < _buffers.size(); ++i) {
        if (_buffers[i].clip != clip.Id()) continue;
        if (_buffers[i].samplesVersion == clip.SamplesVersion()) return _buffers[i].buffer;
        DropBuffer(i);
        // The erase shifted the entries, so the walk ends here. A clip has at most one entry, and
        // the code below adds its replacement.
        break;
    }
    const PcmData& pcm = clip.Pcm();
    ALuint buffer = 0;
    // Discards an error left by earlier calls, so that the check after the upload concerns this
    // clip alone.
    alGetError();
    alGenBuffers(1, &buffer);
    // The size is in bytes: 44100 samples of 16 bits make 88200.
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("AudioClip '{}' cannot be played: the output refused its samples (OpenAL error {:#x})",
                   clip.ResourcePath().empty() ? clip.Name() : clip.ResourcePath(), error);
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A refused clip is remembered as 0 so that it is not offered again on every play.
    _buffers.push_back({clip.Id(), clip.SamplesVersion(), buffer});
    return buffer;
}

bool AudioDevice::VoicePlaying(const Voice& voice) const {
    // Holds if the query fails, so such a voice counts as free.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Needs a filled pool, which Play ensures by checking IsOpen first. With all voices busy and start
// numbers 5, 3 and 9, the one numbered 3 is taken and its sound cut off.
AudioDevice::Voice& AudioDevice::PickVoice() {
    Voice* oldest = &_voices.front();
    for (Voice& voice : _voices) {
        if (!VoicePlaying(voice)) return voice;
        if (voice.started < oldest->started) oldest = &voice;
    }
    return *oldest;
}

float AudioDevice::GainOf(const Voice& voice) const {
    const AudioMixer* mixer = voice.mixer.TryGet();
    // A mixer that no longer exists counts as full gain. Volume 0.5 in a group at 0.4 gives 0.2.
    return voice.volume * (mixer ? mixer->GroupGain(voice.group) : 1.0f);
}

void AudioDevice::Play(const AudioClip& clip, float volume, const Ref<AudioMixer>& mixer, int group,
                       ObjectId owner, PlayStyle style) {
    // Counted and recorded before any early return, with the values as asked, so requests show up
    // even without a device or samples.
    ++_playRequests;
    _lastPlay = {clip.Id(), volume, style};
    if (!IsOpen() || !clip.HasSamples()) return;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    Voice& voice = PickVoice();
    // OpenAL refuses a new buffer on a source that is playing, and the picked voice may be one.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Taking over the voice ends the previous owner's hold: its later stop or volume calls no
    // longer reach it.
    voice.owner = owner;
    voice.mixer = mixer;
    voice.group = group;
    // OpenAL rejects a negative gain, so anything below zero becomes silence.
    voice.volume = std::max(volume, 0.0f);
    // Start numbers only grow, which is how PickVoice tells the oldest voice.
    voice.started = _nextStart++;
    alSourcef(voice.source, AL_GAIN, GainOf(voice));
    // A voice keeps these from its last play, so every play sets them.
    const float pitch = std::isfinite(style.pitch) ? std::clamp(style.pitch, MinPitch, MaxPitch) : 1.0f;
    // A pitch of 8 plays at 4 and an infinite one at 1. NaN would pass through the clamp
    // unchanged, hence the separate test for finite values.
    alSourcef(voice.source, AL_PITCH, pitch);
    alSourcei(voice.source, AL_LOOPING, style.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice.source);
}

void AudioDevice::SetVolumeOf(ObjectId owner, float volume) {
    Settle();
    for (Voice& voice : _voices)
        if (voice.owner == owner) {
            voice.volume = std::max(volume, 0.0f);
            // Goes through GainOf so that the mixer's share is kept, rather than setting the bare
            // volume.
            alSourcef(voice.source, AL_GAIN, GainOf(voice));
        }
}

void AudioDevice::StopVoicesOf(ObjectId owner) {
    Settle();
    for (Voice& voice : _voices)
        if (voice.owner == owner) {
            alSourceStop(voice.source);
            // The voice is given up, so later calls for this owner pass it by until it plays
            // again.
            voice.owner = {};
        }
}

// A voice keeps its owner after its clip runs out, so ownership alone does not mean sound; the
// source's state is asked as well.
bool AudioDevice::IsPlaying(ObjectId owner) const {
    Settle();
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& voice) { return voice.owner == owner && VoicePlaying(voice); });
}

int AudioDevice::PlayingVoiceCount() const {
    Settle();
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [&](const Voice& voice) { return VoicePlaying(voice); }));
}

void AudioDevice::EndFrame() {
    Settle();
    // Voices without a mixer are skipped: their gain depends only on the volume, which Play and
    // SetVolumeOf apply at once.
    for (const Voice& voice : _voices)
        if (voice.mixer) alSourcef(voice.source, AL_GAIN, GainOf(voice));
}

} // namespace Engine
