#include "PageAudio.h"

#include <SDL_mixer.h>
#include <emscripten.h>

namespace web {

namespace {

// Long enough that a run of taps does not wake and put the context to sleep for each sound.
constexpr double kSilentMs = 1500;

// clang-format off
EM_JS(void, suspendContext, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state == 'running') context.suspend().catch(function() {});
});

// The page has had its first touch by then (the tap that asks for the sound, or an earlier one), so
// the browser lets the context run again; before that, SDL's own first-touch hook starts it.
EM_JS(void, resumeContext, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state == 'suspended') context.resume().catch(function() {});
});

EM_JS(int, musicPending, (const char* path), {
    var pending = Module.tilepopMusicPending;
    return pending && pending.has(UTF8ToString(path)) ? 1 : 0;
});
// clang-format on

bool arriving(const std::string& path) {
    return musicPending(path.c_str()) != 0;
}

bool sounding() {
    return Mix_Playing(-1) > 0 || (Mix_PlayingMusic() && !Mix_PausedMusic());
}

}  // namespace

void PageAudio::preloadMusic(const std::string& path) {
    if (!arriving(path)) device_.preloadMusic(path);
}

void PageAudio::playMusic(const std::string& path, bool loop) {
    held_.reset();
    if (arriving(path)) {
        // A new track replaces the one playing, as it will once it arrives.
        device_.stopMusic();
        held_ = HeldTrack{path, loop, false};
        return;
    }
    wake();
    device_.playMusic(path, loop);
}

void PageAudio::pauseMusic() {
    if (held_) held_->paused = true;
    device_.pauseMusic();
}

void PageAudio::resumeMusic() {
    if (held_) {
        held_->paused = false;
        return;
    }
    wake();
    device_.resumeMusic();
}

void PageAudio::stopMusic() {
    held_.reset();
    device_.stopMusic();
}

bool PageAudio::isMusicPlaying() const {
    return held_ ? !held_->paused : device_.isMusicPlaying();
}

unsigned PageAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    wake();
    return device_.playEffect(path, loop, pitch, pan, gain);
}

void PageAudio::musicArrived() {
    if (!held_) return;
    const HeldTrack track = *held_;
    held_.reset();
    if (arriving(track.path)) return;
    wake();
    device_.playMusic(track.path, track.loop);
    if (track.paused) device_.pauseMusic();
}

void PageAudio::settle(double nowMs) {
    if (sounding()) {
        silentSince_ = -1;
        return;
    }
    if (silentSince_ < 0) silentSince_ = nowMs;
    if (nowMs - silentSince_ >= kSilentMs) sleep();
}

void PageAudio::sleep() {
    suspendContext();
}

void PageAudio::wake() {
    silentSince_ = -1;
    resumeContext();
}

}  // namespace web
