#pragma once
#include "engine/core/Object.hpp"

namespace sky::detail {

// Watches an editor-set pointer field: once the object it points at is
// destroyed, the field is set to null instead of being left dangling.
// (Used in the .cpp files, where T is complete.)
template <class T>
class RefGuard {
public:
    T* Check(T*& field) {
        if (field != seen_) {
            seen_ = field;
            life_ = Handle<T>(field);
        } else if (field && !life_.alive()) {
            field = seen_ = nullptr;
        }
        return field;
    }
    // The same for const paths: null for a destroyed object, the field unchanged.
    T* Safe(T* field) const { return field && field == seen_ && !life_.alive() ? nullptr : field; }

private:
    T* seen_ = nullptr;
    Handle<T> life_;
};

}  // namespace sky::detail
