/*
 * Counts references in an atomic integer; the release that drops the last one deletes the object.
 */
#include "stage/Ref.h"

namespace stage {

void Ref::retain() const {
    refs_.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() const {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int Ref::referenceCount() const {
    return refs_.load(std::memory_order_relaxed);
}

}  // namespace stage
