#pragma once
// One coloured block of the board. It carries its own touch listener, which sounds the tap and hands
// the block to the tap rule (select a group, change the selection, confirm a removal, pick a block
// to recolour).

#include <string>

#include "stage/Sprite.h"

class Pop : public stage::Sprite {
  public:
    // Makes a block of colour 1 to 5 with its touch listener; another colour gets no image.
    static stage::Ptr<Pop> create(int colour);
    // Returns the image of a colour ("" outside 1 to 5).
    static std::string imageOfColor(int colour);

    // Does nothing: the block is initialised from its image while it is made.
    bool init() override;

    using stage::Node::setColor;
    // Returns the colour number.
    int getColor() const { return color_; }
    // Sets the colour number; the image follows when the highlight is next cleared.
    void setColor(int colour) { color_ = colour; }
    // Returns the selected flag.
    bool getISClicked() const { return clicked_; }
    // Sets the selected flag, with no visual effect of its own.
    void setISClicked(bool clicked) { clicked_ = clicked; }

    // Toggles the highlight: adds the "clickP" child, or removes it and shows the colour's image.
    void change_color();
    // Installs the block's touch listener (touch began only, never swallowing), in place of any
    // listener it had.
    void add_click_event();

    // What a tap on a block does once it has hit and sounded: the board's rules, which stand above
    // this floor, so main/ sets it at start-up.
    using TapRule = void (*)(Pop& block);
    static void setTapRule(TapRule rule);

    std::string typeName() const override { return "Pop"; }

    Pop();
    ~Pop() override;

  private:
    bool onTouchBegan(stage::Vec2 location);

    int color_ = 0;
    bool clicked_ = false;
};
