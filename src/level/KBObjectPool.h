#pragma once

#include "engine/base/RefPtr.h"

#include <list>

namespace engine {
class Node;
}

namespace Koboru {

class KBObject;

// Makes the map objects of a level under one parent node (the world node) and removes the dead ones. The pool
// keeps every object it made in its in-use list, newest first, and holds a reference to each until the object
// is found dead and removed from the map.
class KBObjectPool {
public:
    using ObjectList = std::list<engine::RefPtr<KBObject>>;

    // parentNode is not owned; it must outlive the objects' time in the pool.
    explicit KBObjectPool(engine::Node* parentNode);

    // A new object on the parent at z-order 0, at the front of the in-use list; the caller gives it its kind.
    // The kind id is not used here.
    KBObject* getResource(int kbid);
    // Removes from the map, and drops, every object in use that is dead.
    void checkPool();

    // The objects in use, newest first (set pieces search them; loading a map marks them all dead).
    const ObjectList& getUsedList() const { return _used; }
    engine::Node* getParentNode() const { return _parent; }

private:
    engine::Node* _parent;
    ObjectList _used;
};

} // namespace Koboru
