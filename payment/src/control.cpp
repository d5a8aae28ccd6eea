/*
 * Implements the host's controls as thin forwards to the one Library::instance(), so this code
 * keeps no state of its own and the functions act on the same object. Setters go through a method
 * of Library, while payMode(), payDelay() and exitMode() read one field of settings().
 */
#include "sfunityoffline/control.h"

#include "library.h"

namespace sfunityoffline {

using detail::Library;

void setPayMode(PayMode mode) {
    Library::instance().setPayMode(mode);
}
PayMode payMode() {
    return Library::instance().settings().payMode;
}
// Hands the value on unchanged; no range check happens at this level.
void setPayDelay(double seconds) {
    Library::instance().setPayDelay(seconds);
}
double payDelay() {
    return Library::instance().settings().delaySeconds;
}
void setExitMode(ExitMode mode) {
    Library::instance().setExitMode(mode);
}
ExitMode exitMode() {
    return Library::instance().settings().exitMode;
}
void setMusicEnabled(bool enabled) {
    Library::instance().setMusicEnabled(enabled);
}
void setUserIdOverride(std::optional<int> id) {
    Library::instance().setUserIdOverride(id);
}
void setDataDirectory(const std::string& directory) {
    Library::instance().setDataDirectory(directory);
}
std::string dataDirectory() {
    return Library::instance().dataDirectory().string();
}
// Taken by value and moved on, so a temporary function object is not copied here, nor whatever it
// captured.
void setPrompt(Prompt prompt) {
    Library::instance().setPrompt(std::move(prompt));
}
void setLogSink(LogSink sink) {
    Library::instance().setLogSink(std::move(sink));
}
void setTraces(bool on) {
    Library::instance().setTraces(on);
}
void waitIdle() {
    Library::instance().waitIdle();
}
void holdAnswers(bool held) {
    Library::instance().holdAnswers(held);
}
void releaseAnswers(int n) {
    Library::instance().releaseAnswers(n);
}
int pendingAnswers() {
    return Library::instance().pendingAnswers();
}
std::vector<OrderRecord> orderRecords() {
    return Library::instance().orderRecords();
}
void shutdown() {
    Library::instance().shutdown();
}
void reset() {
    Library::instance().reset();
}

}  // namespace sfunityoffline
