#include "stage/Types.h"

namespace stage {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A degenerate transform (a scale of 0) maps everything onto one point; its inverse does too.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace stage
