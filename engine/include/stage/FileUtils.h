#pragma once
// Asset search, the writable directory, and property-list files.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/DrawList.h"
#include "stage/Value.h"

namespace stage {

namespace detail {
class SyncWriter;
class WriteGate;
}  // namespace detail

class FileUtils {
  public:
    FileUtils();
    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Returns the running director's file utilities (null when no director exists).
    static FileUtils* getInstance();

    // Asset search: relative names ("pop/images/bg.png", "Stop.csb") are looked up in each search
    // path in order (relative folders are made absolute from the working directory). There is none
    // until the host names its asset pack.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The language of the assets: with one set ("zh-CN"), each search path is looked at under
    // lang/<language>/ before its own folder, so an asset with words has one copy per language and
    // one without words is shared. "" (the default) looks only at the folders themselves.
    void setLanguage(const std::string& language);
    const std::string& getLanguage() const { return language_; }
    // Returns the full path of an asset, "" when it is nowhere (absolute paths are returned as they
    // are when they exist). Names that climb out of a search path ("../") are refused. Found names
    // are remembered until the search paths change or a file is written or removed here.
    std::string fullPathForFilename(const std::string& name) const;
    // Returns one shared copy of a full path for every node that draws that file, so a frame's draw
    // commands all point at the same few strings.
    SharedString sharedPath(const std::string& fullPath) const;

    // The writable directory, with a trailing '/'; created on first use. The host sets it (for
    // example to userDataFolder of its name); until then it is the working directory.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    // Returns $XDG_DATA_HOME/appName/ (an absolute XDG_DATA_HOME only), else
    // $HOME/.local/share/appName/; "" when there is no home to put it in.
    static std::string userDataFolder(const std::string& appName);

    // Tells whether a file exists: absolute paths as they are, relative names in the search path.
    bool isFileExist(const std::string& path) const;
    // Removes a file; true when it is gone afterwards (also when it never existed).
    bool removeFile(const std::string& path);
    // Reads a whole file (relative names through the search path) without blocking; nothing when
    // it cannot be read, and a log line when something other than a regular file of at most
    // kMaxReadBytes stands there.
    std::optional<std::string> getStringFromFile(const std::string& path) const;
    static constexpr size_t kMaxReadBytes = size_t{4} << 20;
    // Tells, without blocking, whether path is a regular file (links followed) of at most maxBytes;
    // otherwise puts the reason in why. For readers that hand the path on to a library.
    static bool isSmallRegularFile(const std::string& path, size_t maxBytes, std::string* why = nullptr);
    // Writes a whole file atomically (temporary file, rename): when it returns, the file is in place
    // and a killed process keeps it. The syncs against power loss (the file's, then its folder's)
    // follow in order on a background writer, so that no write stalls the frame.
    bool writeStringToFile(const std::string& data, const std::string& path);
    // Returns once the syncs of every write so far have run.
    void waitForSyncs();

    // The gate every change made here passes (TILEPOP_KILL_AT_WRITE, read when this is made); the
    // settings store opened beside it passes it too.
    detail::WriteGate& writeGate() const { return *gate_; }
    // The changes the gate has counted, and a count to go on from: a host that makes a new director
    // in the same process (the driver's restart) carries the count over, so that it runs from the
    // start of the process.
    long writeChangesCounted() const;
    void continueWriteCount(long counted);

    // Writes dict as an XML property list; false (and a log line) on failure.
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path);
    // Reads an XML property list; an empty map and a log line naming the file when it is missing or
    // bad.
    ValueMap getValueMapFromFile(const std::string& path) const;

  private:
    std::unique_ptr<detail::WriteGate> gate_;
    std::unique_ptr<detail::SyncWriter> syncs_;  // started by the first write
    std::vector<std::string> searchPaths_;
    std::string language_;
    mutable std::string writable_;
    mutable std::string writableProblem_;  // the last reason the folder could not be made
    mutable std::unordered_map<std::string, std::string> found_;
    mutable std::unordered_map<std::string, SharedString> shared_;  // as many as there are images
};

// Property-list text (used by FileUtils and the settings store).
namespace plist {
// Returns the XML property list of dict.
std::string write(const ValueMap& dict);
// Parses an XML property list whose root is a dict; nothing (and the reason in error) when bad.
std::optional<ValueMap> read(const std::string& xml, std::string* error = nullptr);
}  // namespace plist

}  // namespace stage
