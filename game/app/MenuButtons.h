#pragma once
// The button pattern of the menu scenes and dialogs: buttons found by name among the layout root's
// direct children, tagged, and routed to one handler in which touch began clicks and touch ended acts.

#include <optional>
#include <string>

#include "stage/ui/Widget.h"

// Finds button `name` among root's direct children, gives it tag and routes its touches to handler;
// null, with a log line, when the layout has no such button.
stage::ui::Button* bindMenuButton(stage::Node* root, const std::string& name, int tag,
                                  stage::ui::Widget::TouchCallback handler);

// Plays the click on touch began; returns the tag of a button released inside, nothing otherwise.
std::optional<int> releasedButtonTag(stage::Ref* sender, stage::ui::TouchEventType type);
