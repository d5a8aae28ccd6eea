#pragma once
// The base of every dialog: holds the layout root, keeps touches from reaching what lies beneath, and
// carries what every dialog repeats: loading and showing its layout, binding its buttons by name and
// tag, and observing notifications while it is on the stage.

#include <string>

#include "app/MenuButtons.h"
#include "stage/Events.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"

class BaseLayer : public stage::Layer {
  public:
    // A dialog's button handler: began clicks, ended acts on the sender's tag.
    template <class Dialog>
    using ButtonHandler = void (Dialog::*)(stage::Ref* sender, stage::ui::TouchEventType type);

    // Runs the engine's enter-stage work, then installs the touch blocker.
    void onEnter() override;
    // Stops every observation of the dialog, then runs the engine's exit-stage work and posts
    // LateTouchGuard::kDialogClosed.
    void onExit() override;
    // Installs a swallowing listener on this layer that claims every touch reaching it.
    void pingbiChuMo();

    BaseLayer() = default;
    ~BaseLayer() override;

  protected:
    // Initialises the layer and loads file into rootNode (not shown yet); false when either fails.
    bool loadLayout(const std::string& file);
    // Adds rootNode to the dialog unless it is already there (a dialog may enter the stage again).
    void showLayout();

    // Finds button name among parent's direct children (rootNode's when parent is null), gives it tag
    // and routes its touches to the dialog's handler; null, with a log line, when there is no such button.
    template <class Dialog>
    stage::ui::Button* bindButton(const std::string& name, int tag, ButtonHandler<Dialog> handler,
                                  stage::Node* parent = nullptr) {
        auto* dialog = dynamic_cast<Dialog*>(this);
        if (!dialog) return nullptr;
        return bindMenuButton(parent ? parent : rootNode.get(), name, tag,
                              [dialog, handler](stage::Ref* sender, stage::ui::TouchEventType type) {
                                  (dialog->*handler)(sender, type);
                              });
    }

    // Calls handler with every post of name until the dialog leaves the stage (or stopObserving); a
    // second call for the same name replaces the handler.
    void observeUntilExit(const std::string& name, stage::NotificationCenter::Handler handler);
    // Stops every observation of the dialog; leaving the stage and being destroyed do it too.
    void stopObserving();

    // Marks the dialog as leaving; false when it already is, so that a second press in the same frame
    // (before a scene change takes effect) neither pays nor leaves again.
    bool beginLeaving();
    bool isLeaving() const { return leaving_; }
    // Returns the touch blocker installed on entry (null before), for a dialog that acts on any tap.
    stage::EventListenerTouchOneByOne* touchBlocker() const { return blocker_.get(); }

    stage::Ptr<stage::Node> rootNode;

  private:
    stage::Ptr<stage::EventListenerTouchOneByOne> blocker_;
    bool leaving_ = false;
};
