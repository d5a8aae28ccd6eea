#pragma once
// The engine object: runs scenes, owns the services, drives frames. One exists at a time.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stage/Backend.h"
#include "stage/Clock.h"
#include "stage/Random.h"
#include "stage/Ref.h"
#include "stage/Types.h"
#include "stage/Viewport.h"

namespace stage {

class Scene;
class Scheduler;
class EventDispatcher;
class NotificationCenter;
class FileUtils;
class UserDefault;
class AudioEngine;
class DrawList;
namespace detail {
struct StageGate;
}
namespace ui::detail {
class LayoutCache;
}

// How the design area meets the device's frame. FixedHeight: the design height fills the frame and
// the visible width follows the frame's aspect. ShowAll: the visible area is exactly the design size,
// fitted into the frame as large as it fits and centred, with a backdrop in the spare bands.
enum class ResolutionPolicy { FixedHeight, ShowAll };

// The window / screen the director draws into.
class RenderView : public Ref {
  public:
    // Makes a view with a window title; the backend opens it when the view is given to the director.
    static Ptr<RenderView> create(const std::string& title);
    // Sets the device frame in pixels (the window's size); resizes an open window.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    // Sets the design area the game lays out in; until it is set, one design unit is one pixel.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Visible part of the design space, in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Sets what the spare bands show: an image found through the file search (drawn to cover the
    // frame) over a colour. An image that is not found is logged and the colour shows alone.
    void setBackdrop(const std::string& image, Color4B colour);
    // Returns where the design area sits in the frame, with the backdrop.
    Viewport getViewport() const;
    const std::string& getTitle() const { return title_; }

  private:
    friend class Director;
    std::string title_;
    Size frame_;
    Size design_;  // empty: the frame's own size
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    Backdrop backdrop_;
};

class Director {
  public:
    // Creates the engine on a backend and makes it the current director.
    explicit Director(std::unique_ptr<Backend> backend);
    // Releases the scene and every service; no director is current afterwards.
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Returns the current director (null when none exists).
    static Director* getInstance();

    // --- view ---------------------------------------------------------------------------------
    RenderView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(const Ptr<RenderView>& view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Returns where the design area sits in the device frame (what the backend is given to draw).
    Viewport getViewport() const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- scenes -------------------------------------------------------------------------------
    // Runs the first scene; it enters the stage at once (a later call replaces it next frame).
    void runWithScene(const Ptr<Scene>& scene);
    // Replaces the running scene at the start of the next frame.
    void replaceScene(const Ptr<Scene>& scene);
    Scene* getRunningScene() const;

    // --- frame loop ---------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the application: the host's loop stops after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    // Runs one frame of dt seconds: main-thread queue, pending scene, scheduler, then drawing. A
    // frame in which nothing on the stage changed is not drawn: the backend keeps showing the last.
    // Does nothing while the loop is stopped.
    void mainLoop(double dt);
    // Notes that the running scene's picture changed (nodes call it); the next frame is drawn.
    void noteSceneChange() { ++changes_; }
    // Draws the next frame even if nothing changed (a window that was uncovered or resized, a
    // screenshot).
    void requestRedraw() { ++changes_; }
    // Number of frames run and unscaled seconds elapsed.
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return time_; }
    // Collects the running scene's draw commands in draw order.
    void collectDrawList(DrawList& out) const;

    // Queues fn to run on the main thread at the start of the next frame; safe from any thread.
    void runOnMainThread(std::function<void()> fn);

    // --- sharing the stage with another thread --------------------------------------------------
    // Game state belongs to the main thread. The director holds the stage while it runs a frame or
    // dispatches input; a host holds it (lockStage) around anything else that reaches game state
    // between frames (lifecycle events, teardown). Another thread that must change game state at
    // once, whatever the frame loop is doing (a payment answer stored while the game is in the
    // background), does it through runExclusive.
    using StageLock = std::unique_lock<std::recursive_mutex>;
    // Holds the stage for the calling thread until the lock goes.
    StageLock lockStage();
    // Runs fn on the calling thread with the stage held, so never during a frame, an input or another
    // holder, and never once the current director has begun to go away. False (fn not run) when no
    // director exists or it is going.
    static bool runExclusive(const std::function<void(Director&)>& fn);
    // Tells whether the caller is the thread that made the director (the main thread).
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // --- input (from the backend or the driver), in design units -------------------------------
    // A device's touch arrives in frame pixels: its host maps it with getViewport().toDesign() and
    // drops a touch that begins in a band (!showsDesign), so that it reaches nothing.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled();
    void keyReleased(int keyCode);

    // --- calendar -----------------------------------------------------------------------------
    // Returns the calendar the game reads today's date from (the system clock by default).
    const Clock& clock() const { return *clock_; }
    // Replaces the calendar (the driver's `date`, tests); null goes back to the system clock.
    void setClock(std::unique_ptr<Clock> clock) {
        clock_ = clock ? std::move(clock) : std::make_unique<Clock>();
    }

    // --- services -----------------------------------------------------------------------------
    Scheduler& scheduler() const { return *scheduler_; }
    EventDispatcher& eventDispatcher() const { return *dispatcher_; }
    NotificationCenter& notifications() const { return *notifications_; }
    FileUtils& files() const { return *files_; }
    UserDefault& settings() const;
    AudioEngine& audio() const { return *audio_; }
    Random& random() { return random_; }
    Backend& backend() const { return *backend_; }
    // Parsed layout files, kept for the layout loader.
    ui::detail::LayoutCache& layouts() const { return *layouts_; }

  private:
    void applyPendingScene();
    void runMainThreadQueue();

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<FileUtils> files_;
    mutable std::unique_ptr<UserDefault> settings_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<ui::detail::LayoutCache> layouts_;
    std::unique_ptr<DrawList> frame_;  // reused from frame to frame
    Random random_;
    std::unique_ptr<Clock> clock_ = std::make_unique<Clock>();
    Ptr<RenderView> view_;
    Ptr<Scene> running_;
    Ptr<Scene> next_;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    uint64_t frames_ = 0;
    uint64_t changes_ = 1;  // scene changes so far; the first frame is always drawn
    uint64_t drawnChanges_ = 0;
    Viewport drawnView_;
    double time_ = 0;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::shared_ptr<detail::StageGate> gate_;
};

}  // namespace stage
