/*
 * Creates a fresh object for each request, without recycling old ones, and lets go of the dead
 * ones whenever checkPool is called.
 */
#include "level/KBObjectPool.h"

#include "engine/base/Log.h"
#include "level/KBObject.h"

namespace Koboru {

KBObjectPool::KBObjectPool(engine::Node* parentNode) : _parent(parentNode) {}

KBObject* KBObjectPool::getResource(int /*kbid*/) {
    KBObject* object = KBObject::create();
    if (_parent) {
        _parent->addChild(object, 0);
    } else {
        engine::logAt(engine::LogLevel::Warning, "KBObjectPool: no parent node, the object stays off the map");
    }
    _used.emplace_front(object);
    return object;
}

void KBObjectPool::checkPool() {
    for (auto it = _used.begin(); it != _used.end();) {
        if ((*it)->getIsDead()) {
            // Kept alive by the list until it has left the map.
            const engine::RefPtr<KBObject> object = *it;
            // erase hands back the following entry, so the walk continues without touching the
            // removed one.
            it = _used.erase(it);
            object->RemoveFromMap();
        } else {
            ++it;
        }
    }
}

} // namespace Koboru
