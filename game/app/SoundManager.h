#pragma once
// The game's sound effects and the one rule for every sound: nothing starts while
// GameData::isOffMusic is set.

#include <array>
#include <memory>
#include <string>

class SoundManager {
  public:
    // Effect numbers, the index of m_soundList.
    enum ESoundEffect : int {
        ButtonClick = 0,
        UseChangeAllColorProp = 1,
        UseChangeOneColorProp = 2,
        Greate = 3,
        Cool = 4,
        MuBiaoDaCheng = 5,
        ReadGo = 6,
        GameWin = 7,
        GameLose = 8,
        MasterDown = 9,
        BoomProp = 10,
        Greate_1 = 11,
        Cool_1 = 12,
    };
    static constexpr int kEffectCount = 13;
    // Effect files by number.
    static const std::array<const char*, kEffectCount> m_soundList;

    static constexpr const char* kMenuMusic = "pop/sound/BGM_gkw.mp3";
    static constexpr const char* kBoardMusic = "pop/sound/BGM_gkn.mp3";
    static constexpr const char* kClickFile = "pop/sound/btn_click.mp3";

    // Returns the service; the first call preloads both tracks and every effect.
    static SoundManager* getInstance();
    // Forgets the service so the next getInstance preloads again on the current engine (tests).
    static void resetInstance();

    // Tells whether sound may start now (GameData::isOffMusic is clear).
    static bool isCanPlaySound();
    // Plays effect n once, if sound is allowed; numbers outside the table are refused with a log line.
    void playBytag(ESoundEffect n);

    // Plays a file outside the table once (pitch 1, pan 0, gain 1), if sound is allowed.
    static void playEffectFile(const std::string& file);
    // Starts a music track, replacing the one playing, if sound is allowed.
    static void playMusic(const std::string& file, bool loop);

    void playButtonClickEffect() { playBytag(ButtonClick); }
    void playUseChangeAllColorProp() { playBytag(UseChangeAllColorProp); }
    void playUseChangeOneColorProp() { playBytag(UseChangeOneColorProp); }
    void playGreate() { playBytag(Greate); }
    void playCool() { playBytag(Cool); }
    void playMuBiaoDaCheng() { playBytag(MuBiaoDaCheng); }
    void playReadGo() { playBytag(ReadGo); }
    void playGameWin() { playBytag(GameWin); }
    void playGameLose() { playBytag(GameLose); }
    void playMasterDown() { playBytag(MasterDown); }
    void playBoomProp() { playBytag(BoomProp); }
    void playGreate_1() { playBytag(Greate_1); }
    void playCool_1() { playBytag(Cool_1); }

  private:
    struct Key {};
    static std::unique_ptr<SoundManager>& instance();

  public:
    // Use getInstance(); the key keeps construction inside the class.
    explicit SoundManager(Key);
};
