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
// clang-format on

bool sounding() {
    return Mix_Playing(-1) > 0 || (Mix_PlayingMusic() && !Mix_PausedMusic());
}

}  // namespace

void PageAudio::playMusic(const std::string& path, bool loop) {
    wake();
    device_.playMusic(path, loop);
}

void PageAudio::resumeMusic() {
    wake();
    device_.resumeMusic();
}

unsigned PageAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    wake();
    return device_.playEffect(path, loop, pitch, pan, gain);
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
