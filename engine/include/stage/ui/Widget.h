#pragma once
// Layout widgets: buttons, images and texts that screens look up by name.

#include <functional>
#include <memory>
#include <string>

#include "stage/DrawList.h"
#include "stage/Events.h"
#include "stage/Node.h"

namespace stage::ui {

// Phases of a widget touch: 0 began, 1 moved, 2 ended (released inside), 3 cancelled.
enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    // Makes an empty widget (anchor at its centre, touch off).
    static Ptr<Widget> create();
    bool init() override;
    // A touch-enabled widget claims and swallows touches that begin inside it while it and all its
    // ancestors are visible.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Sets the callback that gets every phase of a touch this widget claims.
    void addTouchEventListener(TouchCallback cb) { callback_ = std::move(cb); }
    // A disabled widget ignores touches (a button shows its disabled image).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Tells whether a touch is held on the widget (a button shows its pressed image).
    bool isHighlighted() const { return highlighted_; }
    // Draws the backend's placeholder at size in place of an image that is missing (layouts).
    void showPlaceholder(Size size);
    bool showsPlaceholder() const { return placeholder_; }
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override;
    // Tells whether a world point lies on the widget's rectangle.
    bool hitTest(Vec2 world) const;

  protected:
    virtual void onPressStateChanged() {}

  private:
    bool ancestorsVisible() const;
    void listen();
    void stopListening();
    void setHighlighted(bool on);
    void fire(TouchEventType type);
    Ptr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool placeholder_ = false;
};

class Button : public Widget {
  public:
    // Makes a touch-enabled button; pressed and disabled images default to the normal one. Null
    // (and a log line) when the normal image cannot be found ("" makes an image-less button).
    static Ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    // Returns the image shown now (normal, pressed or disabled).
    const std::string& currentImage() const;
    void draw(DrawList& list, const Affine& world, float opacity) const override;
    std::string typeName() const override;

  protected:
    void reloadOwnImages() override;

  private:
    std::string normal_, pressed_, disabled_;
    SharedString normalPath_, pressedPath_, disabledPath_;
    SharedString title_;
    Size titleBox_;  // the title's measured size
    float titleSize_ = 24;
};

class ImageView : public Widget {
  public:
    // Makes an image; null (and a log line) when the image cannot be found ("" makes an empty one).
    static Ptr<ImageView> create(const std::string& image);
    bool init(const std::string& image);
    // Shows another image; keeps the old one (and logs) when the file cannot be found.
    void loadTexture(const std::string& image);
    const std::string& getImage() const { return image_; }
    void draw(DrawList& list, const Affine& world, float opacity) const override;
    std::string typeName() const override;

  protected:
    void reloadOwnImages() override;

  private:
    std::string image_;
    SharedString path_;
};

class Text : public Widget {
  public:
    static Ptr<Text> create(const std::string& text, const std::string& font, float size);
    bool init(const std::string& text, const std::string& font, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return text_.str(); }
    float getFontSize() const { return size_; }
    void setTextColor(Color4B c);
    const Color4B& getTextColor() const { return textColor_; }
    void draw(DrawList& list, const Affine& world, float opacity) const override;
    std::string typeName() const override;

  private:
    void measure();
    SharedString text_, font_;
    float size_ = 24;
    Color4B textColor_;
};

// Finds a widget by name: among root's direct children, or along a path "Panel/Button_ok" ("" is
// root itself); null when there is none.
Node* findByName(Node* root, const std::string& nameOrPath);
template <class T>
T* findByName(Node* root, const std::string& nameOrPath) {
    return dynamic_cast<T*>(findByName(root, nameOrPath));
}

}  // namespace stage::ui
