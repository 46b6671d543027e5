/*
 * Opens a store transaction on construction and commits it once, through commit() or the
 * destructor, remembering the answer for repeated calls.
 */
#include "record/RecordBatch.h"

#include "engine/io/UserDefault.h"

namespace Koboru {

RecordBatch::RecordBatch() {
    engine::UserDefault::getInstance().beginTransaction();
}

RecordBatch::~RecordBatch() {
    commit();
}

bool RecordBatch::commit() {
    if (_open) {
        _open = false;
        _stored = engine::UserDefault::getInstance().commitTransaction();
    }
    return _stored;
}

} // namespace Koboru
