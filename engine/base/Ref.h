#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object. An object starts with one reference owned by its
// creator; autorelease() hands that reference to the current pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

    // Objects still alive, for leak checks in tests.
    static int liveCount();

protected:
    Ref();

private:
    uint32_t _referenceCount = 1;
};

} // namespace engine
