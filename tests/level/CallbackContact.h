#pragma once

#include "level/IKBObjectContact.h"

#include <functional>
#include <utility>

namespace level_test {

// A contact behaviour that runs a test's callable (a trap that hurts the cat, a coin that counts itself).
class CallbackContact : public Koboru::IKBObjectContact {
public:
    using Callback = std::function<void(Koboru::IPlayer*, Koboru::IKBObject*)>;
    static CallbackContact* create(Callback callback) {
        auto* contact = new CallbackContact(std::move(callback));
        contact->autorelease();
        return contact;
    }
    void doContact(Koboru::IPlayer* player, Koboru::IKBObject* object) override { _callback(player, object); }

private:
    explicit CallbackContact(Callback callback) : _callback(std::move(callback)) {}
    Callback _callback;
};

} // namespace level_test
