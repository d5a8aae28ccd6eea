/*
 * Serves parsed layout files from memory as long as their size and modification time on disk are
 * unchanged. Both public calls go through entry, which checks the file each time; the timeline is
 * read from the document on first request only. Callers get shared pointers, so a document in use
 * outlives its replacement in the cache.
 */
#include "LayoutCache.h"

#include <sys/stat.h>

#include "stage/FileUtils.h"

namespace stage::ui::detail {

LayoutCache::Entry& LayoutCache::entry(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (!files) throw LayoutError("no director to find the file");
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) throw LayoutError("no such layout file in the asset folders");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw LayoutError("cannot read " + path);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.bytes == st.st_size &&
        it->second.modified.tv_sec == st.st_mtim.tv_sec && it->second.modified.tv_nsec == st.st_mtim.tv_nsec)
        return it->second;
    std::optional<std::string> text = files->getStringFromFile(path);
    if (!text) throw LayoutError("cannot read " + path);
    Entry fresh;
    fresh.modified = st.st_mtim;
    fresh.bytes = st.st_size;
    fresh.doc = std::make_shared<const Json>(parseDocument(*text));
    // Stored only after parsing succeeded. Replacing the whole entry also drops the old timeline
    // and its error, which belonged to the previous contents.
    return entries_[path] = std::move(fresh);
}

std::shared_ptr<const Json> LayoutCache::document(const std::string& file) {
    return entry(file).doc;
}

std::shared_ptr<const TimelineData> LayoutCache::timeline(const std::string& file) {
    Entry& e = entry(file);
    // A failure is remembered as well, so a file without a usable timeline throws the same message
    // again without another attempt until it changes.
    if (!e.timelineRead) {
        try {
            e.timeline = readTimeline(*e.doc);
        } catch (const LayoutError& error) {
            e.timelineError = error.what();
        }
        e.timelineRead = true;
    }
    if (!e.timeline) throw LayoutError(e.timelineError);
    return e.timeline;
}

}  // namespace stage::ui::detail
