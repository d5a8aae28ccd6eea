#pragma once
// The layer a level is played on. This holds what the blocks and the rules call on the board:
// the group-score display, the prop hint and the colour picker's opening.

#include "stage/Scene.h"

class HelloWorld : public stage::Layer {
  public:
    // Makes a board layer and makes it the current one.
    static stage::Ptr<HelloWorld> create();
    // Returns the board layer set up last (null when none is alive).
    static HelloWorld* getInstance();

    bool init() override;

    // Shows the size and score of the current selection under the score panel.
    void add_showOnesClilkScore();
    // Removes the group-score display.
    void removeOneClickScore();
    // Removes the armed prop's hint.
    void removeSkillText();
    // Opens the colour picker of the single recolour with its arrow at point.
    void add_changeColorSelect(stage::Vec2 point);

    std::string typeName() const override { return "HelloWorld"; }

    HelloWorld();
    ~HelloWorld() override;

    // Anchor of the score panel; the group-score display is placed from it.
    stage::Vec2 score_point{320, 1015};

    static HelloWorld* hello;
};
