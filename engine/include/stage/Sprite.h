#pragma once

#include <string>

#include "stage/DrawList.h"
#include "stage/Node.h"

namespace stage {

// A node that draws one image; its content size comes from the image.
class Sprite : public Node {
  public:
    // Makes a sprite from an asset path; null (and a log line) when the image cannot be found.
    static Ptr<Sprite> create(const std::string& file);
    // Makes a sprite without an image.
    static Ptr<Sprite> create();
    bool init() override;
    bool init(const std::string& file);
    // Shows another image; keeps the old one (and logs) when the file cannot be found.
    bool setTexture(const std::string& file);
    // Returns the asset path given to the sprite ("" when none).
    const std::string& getTextureFile() const { return file_; }
    // Draws the backend's placeholder at size in place of an image that is missing (layouts).
    void showPlaceholder(Size size);
    bool showsPlaceholder() const { return placeholder_; }
    void setFlippedX(bool f) { flippedX_ = f, changed(); }
    bool isFlippedX() const { return flippedX_; }
    void draw(DrawList& list, const Affine& world, float opacity) const override;

  protected:
    void reloadOwnImages() override;

  private:
    std::string file_;
    SharedString fullPath_;
    bool flippedX_ = false;
    bool placeholder_ = false;
};

}  // namespace stage
