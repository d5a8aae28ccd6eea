#pragma once
// Layout widgets: buttons, images and texts that screens look up by name.

#include <functional>
#include <string>

#include "stage/Events.h"
#include "stage/Node.h"

namespace stage::ui {

// Phases of a widget touch: 0 began, 1 moved, 2 ended (released inside), 3 cancelled.
enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    static Ptr<Widget> create();
    bool init() override;
    // A touch-enabled widget claims and swallows touches that begin inside it while it and all its
    // ancestors are visible.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void addTouchEventListener(TouchCallback cb) { callback_ = std::move(cb); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    void onEnter() override;
    void onExit() override;

protected:
    virtual void onPressStateChanged() {}
    bool hitTest(Vec2 world) const;

private:
    bool ancestorsVisible() const;
    Ptr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
};

class Button : public Widget {
public:
    // Makes a button; pressed and disabled images default to the normal one.
    static Ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    // Returns the image shown now (normal, pressed or disabled).
    const std::string& currentImage() const;
    void draw(DrawList& list, const Affine& world, float opacity) const override;

private:
    std::string normal_, pressed_, disabled_;
    std::string normalPath_, pressedPath_, disabledPath_;
};

class ImageView : public Widget {
public:
    static Ptr<ImageView> create(const std::string& image);
    bool init(const std::string& image);
    void loadTexture(const std::string& image);
    const std::string& getImage() const { return image_; }
    void draw(DrawList& list, const Affine& world, float opacity) const override;

private:
    std::string image_, path_;
};

class Text : public Widget {
public:
    static Ptr<Text> create(const std::string& text, const std::string& font, float size);
    bool init(const std::string& text, const std::string& font, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    void setTextColor(Color4B c);
    void draw(DrawList& list, const Affine& world, float opacity) const override;

private:
    std::string text_, font_;
    float size_ = 24;
};

// Finds a widget by name: among root's direct children, or along a path "Panel/Button_ok".
Node* findByName(Node* root, const std::string& nameOrPath);
template <class T>
T* findByName(Node* root, const std::string& nameOrPath) {
    return dynamic_cast<T*>(findByName(root, nameOrPath));
}

}  // namespace stage::ui
