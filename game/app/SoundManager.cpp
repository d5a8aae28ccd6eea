/*
 * Plays effects and music through the audio engine, subject to the sound switch. The first
 * getInstance call creates the object, and its constructor preloads both tracks and every listed
 * effect. The switch is read at each play request, so turning it off holds back new sounds but
 * does not itself stop music already playing.
 */
#include "app/SoundManager.h"

#include "stage/AudioEngine.h"
#include "stage/Log.h"
#include "state/GameData.h"

// Indexed by ESoundEffect, so the order must match that enum.
const std::array<const char*, SoundManager::kEffectCount> SoundManager::m_soundList = {
    "pop/sound/btn_click.mp3",  "pop/sound/GK_caihong.mp3", "pop/sound/GK_tiaosepan.mp3",
    "pop/sound/GK_great.mp3",   "pop/sound/GK_cool.mp3",    "pop/sound/GK_mbdc.mp3",
    "pop/sound/GK_readygo.mp3", "pop/sound/TG_success.mp3", "pop/sound/TG_lose.mp3",
    "pop/sound/GK_qzlx.mp3",    "pop/sound/GK_zhadan.mp3",  "pop/sound/GK_great_2.mp3",
    "pop/sound/GK_cool_2.mp3",
};

std::unique_ptr<SoundManager>& SoundManager::instance() {
    static std::unique_ptr<SoundManager> s;
    return s;
}

SoundManager* SoundManager::getInstance() {
    auto& s = instance();
    if (!s) s = std::make_unique<SoundManager>(Key{});
    return s.get();
}

// Pointers from getInstance are invalid after this; the next call creates a new object and
// preloads again.
void SoundManager::resetInstance() {
    instance().reset();
}

SoundManager::SoundManager(Key) {
    // Preloading ignores the sound switch: a player who turns sound on later hears no load delay.
    auto* audio = stage::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(kBoardMusic);
    audio->preloadBackgroundMusic(kMenuMusic);
    for (const char* file : m_soundList) audio->preloadEffect(file);
}

bool SoundManager::isCanPlaySound() {
    return !GameData::isOffMusic;
}

void SoundManager::playBytag(ESoundEffect n) {
    // An enum can carry a number outside its names, so both ends are checked before indexing.
    if (n < 0 || n >= kEffectCount) {
        stage::log("SoundManager: no sound effect %d", static_cast<int>(n));
        return;
    }
    playEffectFile(m_soundList[n]);
}

void SoundManager::playEffectFile(const std::string& file) {
    if (!isCanPlaySound()) return;
    stage::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playMusic(const std::string& file, bool loop) {
    // Music asked for while sound is off is dropped, not remembered, and must be asked for again
    // later.
    if (!isCanPlaySound()) return;
    stage::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}
