// The engine object: scenes, the frame loop, input entry points and the services it owns.
#include "stage/Director.h"

#include <cstdlib>

#include "../ui/LayoutCache.h"
#include "stage/AudioEngine.h"
#include "stage/DrawList.h"
#include "stage/Events.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"

namespace stage {

namespace detail {
// The lock on the game state, shared with the threads that wait for it, so that it outlives a
// director that goes while one of them waits.
struct StageGate {
    // Recursive, because code that runs while the stage is held, such as a queued function, may
    // enter through another locking method on the same thread.
    std::recursive_mutex mutex;
    Director* director = nullptr;  // null once the director has begun to go
};
}  // namespace detail

namespace {

// The one current director; tests make and destroy many, one at a time.
Director* current = nullptr;
// The stage of the current director, for threads that are not the main one.
std::mutex currentGateMutex;
// Weak, so this global does not keep the gate alive; once the director and the waiting threads
// have let go, lock() gives null.
std::weak_ptr<detail::StageGate> currentGate;

}  // namespace

Director::Director(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      scheduler_(std::make_unique<Scheduler>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      notifications_(std::make_unique<NotificationCenter>()),
      files_(std::make_unique<FileUtils>()),
      audio_(std::make_unique<AudioEngine>(backend_->audio())),
      layouts_(std::make_unique<ui::detail::LayoutCache>()),
      frame_(std::make_unique<DrawList>()),
      gate_(std::make_shared<detail::StageGate>()) {
    // The newer director takes over getInstance(), but the older one is not destroyed here.
    if (current) log("Director: a second director replaces the current one");
    current = this;
    gate_->director = this;
    {
        // runExclusive reads this pointer from other threads, and a weak_ptr must not be read and
        // assigned at the same time.
        std::lock_guard lock(currentGateMutex);
        currentGate = gate_;
    }
    if (backend_->hasNativeView()) {
        view_ = RenderView::create({});  // the device's own screen: a window title is the host's
        // Written directly, since setFrameSize would ask the backend to open a view that is
        // already there.
        view_->frame_ = backend_->frameSize();
    }
}

Director::~Director() {
    {
        // A thread waiting for the stage finds it closed from here on.
        StageLock stage = lockStage();
        // Taking the lock first waits for any runExclusive call in progress. Later arrivals find
        // null and return false, so none of them gets into the teardown below.
        gate_->director = nullptr;
    }
    // Everything that can call back into the services goes while they are still here.
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    {
        std::lock_guard lock(queueMutex_);
        // Functions still queued are dropped without being run, and whatever they captured is
        // released while the services exist.
        queue_.clear();
    }
    dispatcher_->removeAllEventListeners();
    scheduler_->unscheduleAll();
    settings_.reset();  // while the file services it may use are still reachable
    // A newer director may have taken over by now, in which case its entry must stay.
    if (current == this) current = nullptr;
}

Director* Director::getInstance() {
    return current;
}

// --- view -----------------------------------------------------------------------------------------

Ptr<RenderView> RenderView::create(const std::string& title) {
    Ptr<RenderView> v = makeRef<RenderView>();
    v->title_ = title;
    return v;
}

void RenderView::setFrameSize(float width, float height) {
    // The backend hears of the size at once only if this view is already the director's; otherwise
    // setOpenGLView passes it on later.
    frame_ = {width, height};
    if (Director* d = Director::getInstance(); d && d->getOpenGLView() == this)
        d->backend().openView(title_, frame_);
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

// FixedHeight keeps the design height and takes the width from the frame's shape: a 480x320 design
// on a 1920x1080 frame shows about 569x320. Without a design size, the frame itself is the visible
// size.
Size RenderView::getVisibleSize() const {
    if (design_.width <= 0 || design_.height <= 0) return frame_;
    if (policy_ == ResolutionPolicy::FixedHeight)
        return frame_.height > 0 ? Size{frame_.width / frame_.height * design_.height, design_.height}
                                 : design_;
    return design_;
}

Vec2 RenderView::getVisibleOrigin() const {
    return {0, 0};
}

void RenderView::setBackdrop(const std::string& image, Color4B colour) {
    // The old image is cleared first, so an empty or unknown name leaves just the colour.
    backdrop_ = {"", colour};
    if (image.empty()) return;
    const FileUtils* files = FileUtils::getInstance();
    std::string path = files ? files->fullPathForFilename(image) : std::string();
    if (path.empty())
        log("RenderView: backdrop \"%s\" not found; the bands show a plain colour", image.c_str());
    else
        backdrop_.image = std::move(path);
}

Viewport RenderView::getViewport() const {
    Viewport v = policy_ == ResolutionPolicy::ShowAll && design_.width > 0 && design_.height > 0
                     ? fitViewport(frame_, design_)
                     : fillViewport(frame_, getVisibleSize());
    v.backdrop = backdrop_;
    return v;
}

void Director::setOpenGLView(const Ptr<RenderView>& view) {
    view_ = view;
    if (!view_) return;
    // A view that was given no size takes the backend's, so setFrameSize need not be called
    // beforehand.
    if (view_->frame_.width <= 0 || view_->frame_.height <= 0) view_->frame_ = backend_->frameSize();
    backend_->openView(view_->title_, view_->frame_);
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : backend_->frameSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2{0, 0};
}

Viewport Director::getViewport() const {
    if (view_) return view_->getViewport();
    const Size frame = backend_->frameSize();
    return fillViewport(frame, frame);
}

// --- scenes ---------------------------------------------------------------------------------------

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (running_) {
        log("Director::runWithScene: a scene is already running; replacing it next frame");
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so code in there already gets this scene from getRunningScene().
    running_ = scene;
    running_->onEnter();
    noteSceneChange();
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    // Only noted here and swapped in by the next mainLoop, so a scene may replace itself from its
    // own callbacks without being destroyed under them. If called twice before that, the last
    // scene wins.
    next_ = scene;
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

void Director::applyPendingScene() {
    if (!next_) return;
    // Both pointers move before any callback runs. A replaceScene made in onExit or onEnter
    // therefore fills next_ afresh and takes effect a frame later instead of being lost.
    Ptr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_->onEnter();
    noteSceneChange();
    old.reset();  // the old scene, its layers and dialogs go here
}

// --- frame loop -----------------------------------------------------------------------------------

void Director::runOnMainThread(std::function<void()> fn) {
    // An empty function would throw when the queue runs, so it is refused here. The queue has its
    // own lock, so a caller need not wait for the stage.
    if (!fn) return;
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

Director::StageLock Director::lockStage() {
    return StageLock(gate_->mutex);
}

// Runs fn on the calling thread while frames and input wait for the stage. Returns false, without
// running fn, when there is no director or it has begun to go.
bool Director::runExclusive(const std::function<void(Director&)>& fn) {
    std::shared_ptr<detail::StageGate> gate;
    {
        // Held only while copying the pointer, so a long wait for the stage does not block a new
        // director from announcing itself. The copy keeps the mutex alive through that wait.
        std::lock_guard lock(currentGateMutex);
        gate = currentGate.lock();
    }
    if (!gate) return false;
    std::lock_guard stage(gate->mutex);
    // Checked after locking, because the director may have begun to go during the wait.
    if (!gate->director) return false;
    fn(*gate->director);
    return true;
}

void Director::runMainThreadQueue() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping the queue out lets the functions run without the lock. They can queue more work
        // without a deadlock, and that work runs on the next frame.
        now.swap(queue_);
    }
    for (auto& fn : now) fn();
}

void Director::mainLoop(double dt) {
    // While not animating, time stands still and queued functions and scene changes stay pending.
    if (!animating_) return;
    StageLock stage = lockStage();
    ++frames_;
    time_ += dt;
    // Queued functions come first, so a scene change they ask for happens in this same frame,
    // before the scheduler updates.
    runMainThreadQueue();
    applyPendingScene();
    scheduler_->update(dt);
    // A save that failed (a full disk, a blocked name) is tried again without waiting for the next.
    if (settings_) settings_->retryUnsaved(time_);
    const Viewport view = getViewport();
    // A frame is drawn only if a change was noted or the viewport differs from the one last drawn,
    // so a still scene skips the drawing work.
    if (changes_ == drawnChanges_ && view == drawnView_) return;
    drawnChanges_ = changes_;
    drawnView_ = view;
    frame_->clear();
    collectDrawList(*frame_);
    backend_->present(*frame_, view);
}

void Director::collectDrawList(DrawList& out) const {
    if (running_) running_->visit(out, Affine{}, 1.0f);
}

// --- input ----------------------------------------------------------------------------------------

void Director::touchBegan(Vec2 p) {
    // Input takes the same lock as a frame, so a handler called from another thread cannot run in
    // the middle of one.
    StageLock stage = lockStage();
    dispatcher_->dispatchTouchBegan(p);
}
void Director::touchMoved(Vec2 p) {
    StageLock stage = lockStage();
    dispatcher_->dispatchTouchMoved(p);
}
void Director::touchEnded(Vec2 p) {
    StageLock stage = lockStage();
    dispatcher_->dispatchTouchEnded(p);
}
void Director::touchCancelled() {
    StageLock stage = lockStage();
    dispatcher_->dispatchTouchCancelled();
}
void Director::keyReleased(int keyCode) {
    StageLock stage = lockStage();
    dispatcher_->dispatchKeyReleased(keyCode);
}

// --- services -------------------------------------------------------------------------------------

UserDefault& Director::settings() const {
    // Created on first use. mainLoop tests settings_ rather than calling this, so retrying saves
    // does not create the settings.
    if (!settings_)
        settings_ = std::make_unique<UserDefault>(files_->getWritablePath() + UserDefault::kFileName,
                                                  &files_->writeGate());
    return *settings_;
}

FileUtils* FileUtils::getInstance() {
    // The services belong to the director, so without one this returns null, as do the two lookups
    // below.
    Director* d = Director::getInstance();
    return d ? &d->files() : nullptr;
}

UserDefault* UserDefault::getInstance() {
    Director* d = Director::getInstance();
    return d ? &d->settings() : nullptr;
}

AudioEngine* AudioEngine::getInstance() {
    Director* d = Director::getInstance();
    return d ? &d->audio() : nullptr;
}

}  // namespace stage
