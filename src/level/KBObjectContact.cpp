/*
 * Gives map objects their touch effects apart from the talk itself. create turns a type number
 * into a pointer to one contact method, Install makes KBObject fetch its behaviours that way, and
 * doContact calls through the pointer. The effects reach the cat through IPlayer, the wallet
 * through User and the level through one shared scene pointer, which has to be registered before
 * scene-dependent parts do anything. A used-up object is only flagged dead here; the removal
 * happens later, outside the physics step.
 */
#include "level/KBObjectContact.h"

#include "engine/audio/AudioEngine.h"
#include "level/IKBLevelScene.h"
#include "level/IKBObject.h"
#include "level/IPlayer.h"
#include "level/KBObject.h"
#include "record/User.h"

#include <box2d/b2_body.h>

namespace Koboru {

using namespace KBObjectContactConfig;

namespace {

// Returned by reference so that the setter and ResetLinks can write the one shared pointer; it is
// null until a scene registers.
IKBLevelScene*& levelScene() {
    static IKBLevelScene* scene = nullptr;
    return scene;
}

// 0 means the kind is no coin, which TreasureContact takes as nothing to pay.
int coinAmountOf(int kind) {
    switch (kind) {
    case kBigCoinKind:
        return kBigCoinAmount;
    case kMiddleCoinKind:
        return kMiddleCoinAmount;
    case kSmallCoinKind:
        return kSmallCoinAmount;
    default:
        return 0;
    }
}

} // namespace

KBObjectContact* KBObjectContact::create(int type) {
    Contact contact = nullptr;
    switch (type) {
    case KBObjectContactCheckPoint:
        contact = &KBObjectContact::CheckPointContact;
        break;
    case KBObjectContactTreasure:
        contact = &KBObjectContact::TreasureContact;
        break;
    case KBObjectContactTrap:
        contact = &KBObjectContact::TrapContact;
        break;
    case KBObjectContactBounce:
        contact = &KBObjectContact::BounceContact;
        break;
    case KBObjectContactDialog:
        contact = &KBObjectContact::DialogContact;
        break;
    case KBObjectContactFinish:
        contact = &KBObjectContact::FinishContact;
        break;
    default:
        return nullptr;
    }
    auto* behaviour = new KBObjectContact(type, contact);
    behaviour->autorelease();
    return behaviour;
}

void KBObjectContact::Install() {
    KBObject::setContactFactory([](KBObjectContactType type) -> IKBObjectContact* { return create(type); });
}

void KBObjectContact::setLevelScene(IKBLevelScene* scene) {
    levelScene() = scene;
}

IKBLevelScene* KBObjectContact::getLevelScene() {
    return levelScene();
}

void KBObjectContact::ResetLinks() {
    levelScene() = nullptr;
    KBObject::setContactFactory({});
}

void KBObjectContact::AddTriggeredDialog(const std::string& key) {
    if (IKBLevelScene* scene = getLevelScene()) {
        scene->SetRunningSetting(kTriggeredPrefix + key, 1);
    }
}

bool KBObjectContact::CheckIfDialogTriggered(const std::string& key) {
    const IKBLevelScene* scene = getLevelScene();
    return scene && scene->GetRunningSetting(kTriggeredPrefix + key) != 0;
}

void KBObjectContact::doContact(IPlayer* player, IKBObject* object) {
    // The contact methods use object unchecked and rely on this test. The player may be null, so
    // those that use it check it themselves.
    if (_contact && object) {
        (this->*_contact)(player, object);
    }
}

void KBObjectContact::CheckPointContact(IPlayer* player, IKBObject* object) {
    // The flag is tested because the object stays in the world until the step is over and could be
    // touched again before that.
    if (!object->getIsDead() && player) {
        player->setCheckPoint(static_cast<int>(object->getPosition().x));
    }
    object->setIsDead(true);
}

void KBObjectContact::TreasureContact(IPlayer*, IKBObject* object) {
    if (!object->getIsDead()) {
        const int kind = object->getKBID();
        if (const int amount = coinAmountOf(kind); amount > 0) {
            User::getInstance().addMoney(amount);
            if (IKBLevelScene* scene = getLevelScene()) {
                scene->AddMoney(object->getWorldPosition(), kind, amount);
            }
        }
    }
    // Outside the test, so an object of a kind that pays nothing disappears on touch too.
    object->setIsDead(true);
}

void KBObjectContact::TrapContact(IPlayer* player, IKBObject* object) {
    if (player) {
        player->injury(kTrapDamage);
    }
    User::getInstance().subMoney(kTrapCoinLoss);
    if (player && object->getKBID() == kGhostTrapKind) {
        player->addGhost(kGhostsPerTrap);
    }
}

void KBObjectContact::BounceContact(IPlayer* player, IKBObject* object) {
    if (!player) {
        return;
    }
    if (b2Body* body = player->getB2Body()) {
        // The impulse adds to the present velocity, so the vertical part is zeroed first: a cat
        // falling at 5 would otherwise leave at 3 instead of 8. Applying it at the centre of mass
        // adds no spin.
        body->SetLinearVelocity({body->GetLinearVelocity().x, 0.0f});
        body->ApplyLinearImpulse({0.0f, kBounceSpeed * body->GetMass()}, body->GetWorldCenter(), true);
    }
    player->run();
    object->RunBounceAction();
    engine::AudioEngine::getInstance().playEffect(kBounceSound);
}

void KBObjectContact::FinishContact(IPlayer*, IKBObject* object) {
    object->setIsDead(true);
}

} // namespace Koboru
