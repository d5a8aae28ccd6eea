#include "app/SceneFactory.h"

#include "dialogs/AccountCommonFail.h"
#include "dialogs/AccountCommonGoOn.h"
#include "dialogs/AccountCommonOuShu.h"
#include "dialogs/AccountDuoBaoFail.h"
#include "dialogs/AccountDuoBaoGoOn.h"
#include "dialogs/StopLayer.h"
#include "dialogs/TreasureWinLayer.h"
#include "main/ChooseScene.h"
#include "main/LoadScene.h"
#include "rewards/DuobaoTurntableSystem.h"
#include "rewards/MarkLayer.h"
#include "stage/Log.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/ChaoZhiLibaoLayer.h"
#include "store/ChooseceneXSLB.h"
#include "store/DaLibaoLayer.h"
#include "store/ShopLayer.h"
#include "store/ShouChongLibaoLayer.h"
#include "store/XianShiLibaoLayer.h"
#include "store/XinShouLiBaoLayer.h"

stage::Ptr<BaseScene> SceneFactory::createScene(SceneTag tag) {
    switch (tag) {
        case SceneTag::Load:
            return LoadScene::create();
        case SceneTag::Choose:
            return ChooseScene::create();
    }
    stage::log("SceneFactory: SceneTag %d names no scene", static_cast<int>(tag));
    return nullptr;
}

stage::Ptr<BaseLayer> SceneFactory::createLayer(LayerTag tag) {
    switch (tag) {
        case LayerTag::ChaoZhiLibao:
            return ChaoZhiLibaoLayer::create();
        case LayerTag::DaLibao:
            return DaLibaoLayer::create();
        case LayerTag::Mark:
            return MarkLayer::create();
        case LayerTag::Shop:
            return ShopLayer::create();
        case LayerTag::Stop:
            return StopLayer::create();
        case LayerTag::ShouChongLibao:
            return ShouChongLibaoLayer::create();
        case LayerTag::XianShiLibao:
            return XianShiLibaoLayer::create();
        case LayerTag::XinShouLibao:
            return XinShouLiBaoLayer::create();
        case LayerTag::AccountCommonFail:
            return AccountCommonFail::create();
        case LayerTag::AccountCommonGoOn:
            return AccountCommonGoOn::create();
        case LayerTag::AccountCommonOuShu:
            return AccountCommonOuShu::create();
        case LayerTag::AccountDuoBaoFail:
            return AccountDuoBaoFail::create();
        case LayerTag::AccountDuoBaoGoOn:
            return AccountDuoBaoGoOn::create();
        case LayerTag::TreasureWin:
            return TreasureWinLayer::create();
        case LayerTag::DuobaoTurntable:
            return DuobaoTurntableSystem::create();
        case LayerTag::ChooseceneXSLB:
            return ChooseceneXSLB::create();
        case LayerTag::AccountCommonGoOnXSLB:
            return AccountCommonGoOnXSLB::create();
    }
    stage::log("SceneFactory: LayerTag %d names no dialog", static_cast<int>(tag));
    return nullptr;
}

stage::Node* SceneFactory::openLayer(stage::Node* parent, LayerTag tag, int z) {
    auto dialog = parent ? createLayer(tag) : nullptr;
    if (!dialog) {
        stage::log("dialog %d is not available", static_cast<int>(tag));
        return nullptr;
    }
    parent->addChild(dialog, z);
    return dialog.get();
}
