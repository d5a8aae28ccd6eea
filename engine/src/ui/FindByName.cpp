/*
 * Walks a slash-separated path of child names down from root, stopping as soon as a lookup yields
 * null; an empty path gives root itself.
 */
#include "stage/ui/Widget.h"

namespace stage::ui {

Node* findByName(Node* root, const std::string& nameOrPath) {
    if (!root) return nullptr;
    Node* node = root;
    size_t start = 0;
    while (node && start < nameOrPath.size()) {
        size_t slash = nameOrPath.find('/', start);
        if (slash == std::string::npos) slash = nameOrPath.size();
        // Empty segments are skipped, so "/a//b" is the same as "a/b".
        if (slash > start) node = node->getChildByName(nameOrPath.substr(start, slash - start));
        start = slash + 1;
    }
    return node;
}

}  // namespace stage::ui
