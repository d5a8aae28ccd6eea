/*
 * Builds scenes and dialogs by calling makers held in two arrays indexed by tag number. The arrays
 * are function-local statics whose slots start as null, so a tag with no maker set and a number
 * outside the table end alike, in a log line and a null result. openLayer adds the step of
 * attaching the dialog to its parent.
 */
#include "app/SceneFactory.h"

#include <array>

#include "stage/Log.h"

namespace {

// One past the highest scene and dialog numbers.
constexpr int kSceneSlots = static_cast<int>(SceneTag::Choose) + 1;
// Must follow the highest LayerTag: 17 gives slots 0 to 17. The setters index without a range
// check, so a higher tag needs this line changed first.
constexpr int kLayerSlots = static_cast<int>(LayerTag::AccountCommonGoOnXSLB) + 1;

std::array<SceneFactory::SceneMaker, kSceneSlots>& sceneMakers() {
    static std::array<SceneFactory::SceneMaker, kSceneSlots> makers{};
    return makers;
}

std::array<SceneFactory::LayerMaker, kLayerSlots>& layerMakers() {
    static std::array<SceneFactory::LayerMaker, kLayerSlots> makers{};
    return makers;
}

// Returns the maker in slot n, or null outside the table.
template <class Table>
typename Table::value_type makerAt(const Table& table, int n) {
    return n >= 0 && n < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(n)] : nullptr;
}

}  // namespace

void SceneFactory::setSceneMaker(SceneTag tag, SceneMaker maker) {
    sceneMakers()[static_cast<std::size_t>(tag)] = maker;
}

void SceneFactory::setLayerMaker(LayerTag tag, LayerMaker maker) {
    layerMakers()[static_cast<std::size_t>(tag)] = maker;
}

stage::Ptr<BaseScene> SceneFactory::createScene(SceneTag tag) {
    if (auto make = makerAt(sceneMakers(), static_cast<int>(tag))) return make();
    stage::log("SceneFactory: SceneTag %d names no scene", static_cast<int>(tag));
    return nullptr;
}

stage::Ptr<BaseLayer> SceneFactory::createLayer(LayerTag tag) {
    if (auto make = makerAt(layerMakers(), static_cast<int>(tag))) return make();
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
    // The returned pointer owns nothing; it relies on the parent keeping the dialog.
    return dialog.get();
}
