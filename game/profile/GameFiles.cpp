/*
 * Resolves a file name through the search paths, falling back to a writable path whose existence
 * is not checked.
 */
#include "profile/GameFiles.h"

#include "stage/FileUtils.h"

std::string gameFilePath(const std::string& name) {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) path = files->getWritablePath() + name;
    return path;
}
