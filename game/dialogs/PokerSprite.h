#pragma once
// A two-faced card that starts face down and turns face up with a 3-D orbit, drawn as a horizontal
// squash: the back turns away to edge-on, then the front turns in from edge-on.

#include <string>

#include "stage/Sprite.h"

class PokerSprite : public stage::Sprite {
  public:
    // The log line of a turn asked of a card without faces (its word gaps are no-break spaces).
    static constexpr const char* kNoFacesError =
        "[ERROR]\u00a0PokerSprite\u00a0front\u00a0or\u00a0back\u00a0not\u00a0init.";

    // Makes a card from two ready faces; null when either is missing.
    static stage::Ptr<PokerSprite> create(const stage::Ptr<stage::Sprite>& front,
                                          const stage::Ptr<stage::Sprite>& back);
    // Makes a card from two image files; null when either image cannot be found.
    static stage::Ptr<PokerSprite> create(const std::string& frontFile, const std::string& backFile);
    // Sizes the card to its back and puts both faces at its centre, the front hidden.
    bool init(const stage::Ptr<stage::Sprite>& front, const stage::Ptr<stage::Sprite>& back);

    // Turns the card face up over duration seconds: edge-on half-way, face up at the end.
    void open(float duration);
    // Puts mark at the centre of the front face.
    void ShowSelect(const stage::Ptr<stage::Sprite>& mark);

    stage::Sprite* getFront() const { return front_.get(); }
    stage::Sprite* getBack() const { return back_.get(); }

    PokerSprite() = default;

  private:
    stage::Ptr<stage::Sprite> front_;
    stage::Ptr<stage::Sprite> back_;
};
