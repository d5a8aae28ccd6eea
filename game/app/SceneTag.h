#pragma once
// The numbers by which SceneFactory makes the two menu scenes and the dialogs.

// Full-screen scenes; other numbers name none.
enum class SceneTag : int {
    Load = 0,    // LoadScene, the title screen
    Choose = 1,  // ChooseScene, the mode choice
};

// Dialog layers; 15, 18 and numbers above 18 name none.
enum class LayerTag : int {
    ChaoZhiLibao = 0,            // ChaoZhiLibaoLayer, value pack (back key)
    DaLibao = 1,                 // DaLibaoLayer, big pack (lucky wheel)
    Mark = 2,                    // MarkLayer, daily sign-in
    Shop = 3,                    // ShopLayer
    Stop = 4,                    // StopLayer, pause dialog
    ShouChongLibao = 5,          // ShouChongLibaoLayer, first-purchase pack
    XianShiLibao = 6,            // XianShiLibaoLayer, limited-time pack on the board
    XinShouLibao = 7,            // XinShouLiBaoLayer, newcomer pack
    AccountCommonFail = 8,       // classic failure
    AccountCommonGoOn = 9,       // classic continue
    AccountCommonOuShu = 10,     // card-flip reward
    AccountDuoBaoFail = 11,      // treasure failure
    TreasureWin = 12,            // TreasureWinLayer, the won banner before the treasure wheel
    AccountDuoBaoGoOn = 13,      // treasure continue
    DuobaoTurntable = 14,        // DuobaoTurntableSystem, treasure-mode wheel
    ChooseceneXSLB = 16,         // limited-time pack on the mode choice (gems short for treasure mode)
    AccountCommonGoOnXSLB = 17,  // limited-time pack from the classic continue dialog
};
