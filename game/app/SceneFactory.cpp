#include "app/SceneFactory.h"

#include "app/ChooseScene.h"
#include "app/LoadScene.h"
#include "stage/Log.h"

// Each dialog lives in a header named after its class. A dialog whose header is not in the tree yet
// makes nothing, so screens that open it keep working while it is being built.
#if __has_include("store/ChaoZhiLibaoLayer.h")
#include "store/ChaoZhiLibaoLayer.h"
#define HAS_ChaoZhiLibaoLayer 1
#endif
#if __has_include("store/DaLibaoLayer.h")
#include "store/DaLibaoLayer.h"
#define HAS_DaLibaoLayer 1
#endif
#if __has_include("rewards/MarkLayer.h")
#include "rewards/MarkLayer.h"
#define HAS_MarkLayer 1
#endif
#if __has_include("store/ShopLayer.h")
#include "store/ShopLayer.h"
#define HAS_ShopLayer 1
#endif
#if __has_include("dialogs/StopLayer.h")
#include "dialogs/StopLayer.h"
#define HAS_StopLayer 1
#endif
#if __has_include("store/ShouChongLibaoLayer.h")
#include "store/ShouChongLibaoLayer.h"
#define HAS_ShouChongLibaoLayer 1
#endif
#if __has_include("store/XianShiLibaoLayer.h")
#include "store/XianShiLibaoLayer.h"
#define HAS_XianShiLibaoLayer 1
#endif
#if __has_include("store/XinShouLiBaoLayer.h")
#include "store/XinShouLiBaoLayer.h"
#define HAS_XinShouLiBaoLayer 1
#endif
#if __has_include("dialogs/AccountCommonFail.h")
#include "dialogs/AccountCommonFail.h"
#define HAS_AccountCommonFail 1
#endif
#if __has_include("dialogs/AccountCommonGoOn.h")
#include "dialogs/AccountCommonGoOn.h"
#define HAS_AccountCommonGoOn 1
#endif
#if __has_include("dialogs/AccountCommonOuShu.h")
#include "dialogs/AccountCommonOuShu.h"
#define HAS_AccountCommonOuShu 1
#endif
#if __has_include("dialogs/AccountDuoBaoFail.h")
#include "dialogs/AccountDuoBaoFail.h"
#define HAS_AccountDuoBaoFail 1
#endif
#if __has_include("dialogs/AccountDuoBaoGoOn.h")
#include "dialogs/AccountDuoBaoGoOn.h"
#define HAS_AccountDuoBaoGoOn 1
#endif
#if __has_include("rewards/DuobaoTurntableSystem.h")
#include "rewards/DuobaoTurntableSystem.h"
#define HAS_DuobaoTurntableSystem 1
#endif
#if __has_include("store/ChooseceneXSLB.h")
#include "store/ChooseceneXSLB.h"
#define HAS_ChooseceneXSLB 1
#endif
#if __has_include("store/AccountCommonGoOnXSLB.h")
#include "store/AccountCommonGoOnXSLB.h"
#define HAS_AccountCommonGoOnXSLB 1
#endif

namespace {

// Unused once every dialog is in the tree.
[[maybe_unused]] stage::Ptr<BaseLayer> notBuilt(const char* className, LayerTag tag) {
    stage::log("SceneFactory: %s (LayerTag %d) is not part of this build", className, static_cast<int>(tag));
    return nullptr;
}

}  // namespace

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
#ifdef HAS_ChaoZhiLibaoLayer
            return ChaoZhiLibaoLayer::create();
#else
            return notBuilt("ChaoZhiLibaoLayer", tag);
#endif
        case LayerTag::DaLibao:
#ifdef HAS_DaLibaoLayer
            return DaLibaoLayer::create();
#else
            return notBuilt("DaLibaoLayer", tag);
#endif
        case LayerTag::Mark:
#ifdef HAS_MarkLayer
            return MarkLayer::create();
#else
            return notBuilt("MarkLayer", tag);
#endif
        case LayerTag::Shop:
#ifdef HAS_ShopLayer
            return ShopLayer::create();
#else
            return notBuilt("ShopLayer", tag);
#endif
        case LayerTag::Stop:
#ifdef HAS_StopLayer
            return StopLayer::create();
#else
            return notBuilt("StopLayer", tag);
#endif
        case LayerTag::ShouChongLibao:
#ifdef HAS_ShouChongLibaoLayer
            return ShouChongLibaoLayer::create();
#else
            return notBuilt("ShouChongLibaoLayer", tag);
#endif
        case LayerTag::XianShiLibao:
#ifdef HAS_XianShiLibaoLayer
            return XianShiLibaoLayer::create();
#else
            return notBuilt("XianShiLibaoLayer", tag);
#endif
        case LayerTag::XinShouLibao:
#ifdef HAS_XinShouLiBaoLayer
            return XinShouLiBaoLayer::create();
#else
            return notBuilt("XinShouLiBaoLayer", tag);
#endif
        case LayerTag::AccountCommonFail:
#ifdef HAS_AccountCommonFail
            return AccountCommonFail::create();
#else
            return notBuilt("AccountCommonFail", tag);
#endif
        case LayerTag::AccountCommonGoOn:
#ifdef HAS_AccountCommonGoOn
            return AccountCommonGoOn::create();
#else
            return notBuilt("AccountCommonGoOn", tag);
#endif
        case LayerTag::AccountCommonOuShu:
#ifdef HAS_AccountCommonOuShu
            return AccountCommonOuShu::create();
#else
            return notBuilt("AccountCommonOuShu", tag);
#endif
        case LayerTag::AccountDuoBaoFail:
#ifdef HAS_AccountDuoBaoFail
            return AccountDuoBaoFail::create();
#else
            return notBuilt("AccountDuoBaoFail", tag);
#endif
        case LayerTag::AccountDuoBaoGoOn:
#ifdef HAS_AccountDuoBaoGoOn
            return AccountDuoBaoGoOn::create();
#else
            return notBuilt("AccountDuoBaoGoOn", tag);
#endif
        case LayerTag::DuobaoTurntable:
#ifdef HAS_DuobaoTurntableSystem
            return DuobaoTurntableSystem::create();
#else
            return notBuilt("DuobaoTurntableSystem", tag);
#endif
        case LayerTag::ChooseceneXSLB:
#ifdef HAS_ChooseceneXSLB
            return ChooseceneXSLB::create();
#else
            return notBuilt("ChooseceneXSLB", tag);
#endif
        case LayerTag::AccountCommonGoOnXSLB:
#ifdef HAS_AccountCommonGoOnXSLB
            return AccountCommonGoOnXSLB::create();
#else
            return notBuilt("AccountCommonGoOnXSLB", tag);
#endif
    }
    stage::log("SceneFactory: LayerTag %d names no dialog", static_cast<int>(tag));
    return nullptr;
}
