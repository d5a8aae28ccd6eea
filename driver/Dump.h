#pragma once
// The driver's `dump`: the state of the engine and the game as one JSON object.

#include <nlohmann/json.hpp>

#include <string>

#include "stage/Value.h"

namespace stage {
class Director;
class Node;
namespace headless {
class HeadlessBackend;
}
}  // namespace stage

namespace driver {

// Returns a settings or property-list value as JSON.
nlohmann::json toJson(const stage::Value& value);
// Returns a node and its subtree as nested {"type", "name", "tag", "z", "x", "y", "w", "h", "visible",
// "image", "text", "children"} (x, y: world centre; w, h: world size of the node's box).
nlohmann::json dumpTree(const stage::Node& node);
// Returns the class name of the running scene's content ("HelloWorld" inside a plain scene).
nlohmann::json sceneName(const stage::Director& director);
// Returns the dump without its sounds (any backend); log lines are taken.
nlohmann::json dumpScreen(stage::Director& director);
// Returns the whole dump; sounds and log lines are taken, so the next dump shows only newer ones.
nlohmann::json dumpState(stage::Director& director, stage::headless::HeadlessBackend& backend);

// Returns every GameData class-wide field, the start point, the blocks and the selection (null
// before the game state exists).
nlohmann::json dumpGame();
// Returns the language the game shows ("zh-CN" or "en").
std::string dumpLanguage();
// The purchases: this launch's orders waiting for an answer, and the payment library's ledger of
// charged purchases not acknowledged yet and of the latest settled ones.
nlohmann::json dumpOrders();

}  // namespace driver
