#pragma once
// Parsed layout documents and their timelines, kept by file so that a layout shown again (praise,
// dialogs, cards) builds its nodes without reading or parsing the file again. A file that changes
// on disk (size or modification time) is read again.

#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "LayoutDocument.h"
#include "TimelineReader.h"

namespace stage::ui::detail {

class LayoutCache {
  public:
    // Returns the parsed document of a layout file (found through the asset search); throws
    // LayoutError when it cannot be read or parsed.
    std::shared_ptr<const Json> document(const std::string& file);
    // Returns the timeline of a layout file; throws LayoutError when it has none or it is bad.
    std::shared_ptr<const TimelineData> timeline(const std::string& file);

  private:
    struct Entry {
        timespec modified{};
        long long bytes = -1;
        std::shared_ptr<const Json> doc;
        std::shared_ptr<const TimelineData> timeline;
        std::string timelineError;  // why the timeline could not be read, once tried
        bool timelineRead = false;
    };
    Entry& entry(const std::string& file);

    std::unordered_map<std::string, Entry> entries_;  // by full path
};

}  // namespace stage::ui::detail
