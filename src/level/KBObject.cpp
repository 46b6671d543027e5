/*
 * Builds map objects from a catalogue kind, gives them a Box2D body while shown and makes the
 * sprite follow it. SetID comes first: it sets the look, and with it the content size that SetXYSA
 * and the box fixture use, plus the filter bits and contact behaviour. It also clears the movement
 * behaviour, so SetUpdateAction belongs after it. ShowOnMap then creates the body from the stored
 * position, speed, direction and filter. The updates pass the behaviour's velocity to the body and
 * copy the body's position back to the sprite. RemoveFromMap destroys the body, marks the object
 * dead and detaches the sprite.
 */
#include "level/KBObject.h"

#include "data/PhysicalHelper.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "level/IPlayer.h"
#include "level/KBBodyUserData.h"
#include "level/KBWorld.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace Koboru {

using namespace KBObjectConfig;
using KBPhysics::kPtmRatio;

namespace {

constexpr float kDegreesPerRadian = 57.295779513f;

KBObject::ContactFactory& contactFactory() {
    static KBObject::ContactFactory factory;
    return factory;
}

engine::Node*& dialogTouchNode() {
    static engine::Node* node = nullptr;
    return node;
}

// A kind the catalogue does not hold reads as the default record.
bool isDefaultSetting(const PhysicalSetting& s) {
    return s.picture.empty() && s.physical_name.empty() && s.animation_name.empty() && s.animation_max_index == 0 &&
           s.animation_interval == 0.0f && s.physics_category_bits == 0 && s.physics_mask_bits == 0 &&
           !s.physics_customize;
}

} // namespace

KBObject* KBObject::create() {
    auto* object = new KBObject();
    object->init();
    object->autorelease();
    return object;
}

bool KBObject::init() {
    Sprite::init();
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return true;
}

KBObject::~KBObject() {
    // The listener may be bound to another node and would call back into this object; the Director may already
    // be gone in tests, and with it the dispatcher.
    if (_touchListener) {
        if (engine::Director* director = engine::Director::peekInstance();
            director && director->getEventDispatcher() == _eventDispatcher) {
            _eventDispatcher->removeEventListener(_touchListener.get());
        }
    }
}

void KBObject::setContactFactory(ContactFactory factory) {
    contactFactory() = std::move(factory);
}

void KBObject::setDialogTouchNode(engine::Node* node) {
    dialogTouchNode() = node;
}

engine::Node* KBObject::getDialogTouchNode() {
    return dialogTouchNode();
}

IKBObjectContact* KBObject::makeContact(KBObjectContactType type) {
    const ContactFactory& factory = contactFactory();
    return factory ? factory(type) : nullptr;
}

engine::Vec2 KBObject::getWorldPosition() const {
    const engine::Vec2 parent = _parent ? _parent->getPosition() : engine::Vec2{};
    return getPosition() + parent;
}

// x and y are the bottom-left corner, and half the unscaled content size is added: a 40 x 60
// object at (100, 200) gets the centre (120, 230). A body that already exists is not moved, and
// the next updateObject puts the sprite back on it.
void KBObject::SetXYSA(float x, float y, float speed, float angle) {
    const engine::Size& size = getContentSize();
    const engine::Vec2 centre{x + size.width / 2.0f, y + size.height / 2.0f};
    setPosition(centre);
    _oriPosition = centre;
    _speed = speed;
    _direction = angle;
}

void KBObject::SetID(int kbid) {
    _kbid = kbid;
    const PhysicalSetting setting = PhysicalHelper::getPhysicalSetting(kbid);
    if (isDefaultSetting(setting)) {
        engine::logAt(engine::LogLevel::Warning, "KBObject: kind %d has no catalogue entry", kbid);
    }
    setOpacity(255);
    // Old actions stop before the new look starts its animation; a pending removal from the parent
    // is cancelled with them.
    stopAllActions();
    // The tap listener may be bound to the shared dialog node, where removing this object's own
    // listeners would not find it.
    removeDialogTouchListener();
    _eventDispatcher->removeEventListenersForTarget(this);
    showCatalogueLook(kbid, setting);
    updateCustomObject();
    // The bits must be in place before updateContact, which chooses the behaviour from them. A
    // body that already exists keeps its old fixtures.
    _categoryBits = setting.physics_category_bits;
    _maskBits = setting.physics_mask_bits;
    SetUpdateAction(nullptr);
    updateContact();
    _flipOffset = kbid >= kFirstFlipOffsetKind && kbid <= kLastFlipOffsetKind ? kFlipOffset : 0.0f;
}

void KBObject::SetID(int kbid, float width, float height, int categoryBits, int maskBits) {
    setOpacity(0);
    _kbid = kbid;
    setContentSize({width, height});
    _categoryBits = categoryBits;
    _maskBits = maskBits;
    SetUpdateAction(nullptr);
    updateContact();
}

void KBObject::showCatalogueLook(int kbid, const PhysicalSetting& setting) {
    if (!setting.animation_name.empty()) {
        runForever(cachedAnimation(setting.animation_name, kAnimationFramePattern, 1, setting.animation_max_index,
                                   setting.animation_interval));
    }
    if (!setting.picture.empty()) {
        showFrame(setting.picture);
    } else if (!isDefaultSetting(setting)) {
        // SetID has already warned about a kind with a default record, so only a real entry
        // without a picture is logged here.
        engine::logAt(engine::LogLevel::Warning, "KBObject: kind %d has no picture", kbid);
    }
}

void KBObject::showFrame(const std::string& frameName) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName)) {
        setSpriteFrame(frame);
    } else {
        engine::logAt(engine::LogLevel::Warning, "KBObject: kind %d: no sprite frame \"%s\"", _kbid, frameName.c_str());
    }
}

// The name alone is the cache key: on a hit the pattern, range and interval are ignored, so
// different frame sets need different names. With the catalogue pattern, the name "coin" and the
// range 1 to 3 it looks up coin1.png, coin2.png and coin3.png. An animation with missing frames is
// cached too, and later calls get it without another warning.
engine::Animation* KBObject::cachedAnimation(const std::string& name, const char* pattern, int first, int last,
                                             float interval) {
    engine::AnimationCache& cache = engine::AnimationCache::getInstance();
    if (engine::Animation* cached = cache.getAnimation(name)) {
        return cached;
    }
    engine::Animation* animation = engine::Animation::create();
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    int missing = 0;
    for (int i = first; i <= last; ++i) {
        char frameName[256];
        std::snprintf(frameName, sizeof frameName, pattern, name.c_str(), i);
        if (engine::SpriteFrame* frame = frames.getSpriteFrameByName(frameName)) {
            animation->addSpriteFrame(frame);
        } else {
            ++missing;
        }
    }
    if (missing > 0) {
        engine::logAt(engine::LogLevel::Warning, "KBObject: animation \"%s\" lacks %d of its %d frames", name.c_str(),
                      missing, last - first + 1);
    }
    animation->setDelayPerUnit(interval);
    cache.addAnimation(animation, name);
    return animation;
}

void KBObject::runForever(engine::Animation* animation) {
    runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

void KBObject::updateCustomObject() {
    // Removed first, so an object given a new kind neither keeps the old picture nor collects a
    // second one.
    removeChildByName(kBillboardName);
    if (_kbid != kBillboardKind) {
        return;
    }
    const auto choice = static_cast<size_t>(engine::Random::shared().next()) % std::size(kBillboardPictures);
    engine::Sprite* picture = engine::Sprite::create(kBillboardPictures[choice]);
    if (!picture) {
        engine::logAt(engine::LogLevel::Warning, "KBObject: billboard picture \"%s\" is missing",
                      kBillboardPictures[choice]);
        return;
    }
    picture->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    picture->setPosition(kBillboardX, kBillboardY);
    addChild(picture, kBillboardZOrder, kBillboardName);
}

// The bits are compared as a whole, so a combination of categories gets no behaviour, and neither
// does a dialog object; doContact handles that category itself.
void KBObject::updateContact() {
    switch (_categoryBits) {
    case KBCategory::kTreasure:
        _contact = makeContact(KBObjectContactTreasure);
        break;
    case KBCategory::kTrap:
        _contact = makeContact(KBObjectContactTrap);
        break;
    case KBCategory::kBounce:
        _contact = makeContact(KBObjectContactBounce);
        break;
    case KBCategory::kFinish:
        _contact = makeContact(KBObjectContactFinish);
        break;
    default:
        _contact = nullptr;
        break;
    }
}

// _direction counts turns, not degrees: 0.25 becomes pi / 2 radians, so the speed goes fully into
// y. Pixels become metres through kPtmRatio, for the position as well as the speed.
b2BodyDef KBObject::getb2BodyDef() const {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    const engine::Vec2& position = Node::getPosition();
    def.position.Set(position.x / kPtmRatio, position.y / kPtmRatio);
    const float radians = _direction * 2.0f * std::numbers::pi_v<float>;
    const float speed = _speed / kPtmRatio;
    def.linearVelocity.Set(speed * std::cos(radians), speed * std::sin(radians));
    def.userData = toBodyUserData(const_cast<KBObject*>(this));
    return def;
}

b2PolygonShape KBObject::getPolygonShape() const {
    const engine::Size& size = getContentSize();
    b2PolygonShape box;
    // SetAsBox takes half extents: a width of 60 pixels at scale 0.5 gives 15 pixels, still to be
    // divided by kPtmRatio.
    box.SetAsBox(size.width / kPtmRatio * 0.5f * getScaleX(), size.height / kPtmRatio * 0.5f * getScaleY());
    box.m_radius = kPolygonRadius;
    return box;
}

void KBObject::AddPhysicsBody() {
    if (_body) {
        return;
    }
    b2Body* body = KBWorld::getInstance().CreateBody(getb2BodyDef());
    // Without a body the object stays not shown, and a later ShowOnMap tries again.
    if (!body) {
        engine::logAt(engine::LogLevel::Warning, "KBObject: kind %d got no body", _kbid);
        return;
    }
    _body = body;
    const PhysicalSetting setting = PhysicalHelper::getPhysicalSetting(_kbid);
    if (setting.physics_customize) {
        // The shapes' own filters and materials; the category bits only chose the contact behaviour.
        if (engine::BodyShapeCache::getInstance().addFixturesToBody(body, setting.physical_name) == 0) {
            engine::logAt(engine::LogLevel::Warning,
                          "KBObject: kind %d: no body shape \"%s\", the body has no fixtures", _kbid,
                          setting.physical_name.c_str());
        }
    } else {
        // The box can live on the stack because CreateFixture clones the shape.
        const b2PolygonShape box = getPolygonShape();
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 0.0f;
        fixture.restitution = 0.0f;
        fixture.density = 0.0f;
        fixture.isSensor = false;
        fixture.filter.categoryBits = static_cast<uint16_t>(_categoryBits);
        fixture.filter.maskBits = static_cast<uint16_t>(_maskBits);
        fixture.filter.groupIndex = 0;
        body->CreateFixture(&fixture);
    }
    _shown = true;
    _dead = false;
}

// Does nothing without a body, so a second call plays no second coin sound.
void KBObject::RemovePhysicsBody() {
    if (!_body) {
        return;
    }
    KBWorld::getInstance().DestroyBody(_body);
    _body = nullptr;
    _shown = false;
    _dead = true;
    if (_kbid >= kFirstCoinKind && _kbid <= kLastCoinKind) {
        engine::AudioEngine::getInstance().playEffect(kCoinSound);
    }
}

void KBObject::ShowOnMap() {
    setVisible(true);
    AddPhysicsBody();
}

void KBObject::RemoveFromMap() {
    setVisible(false);
    RemovePhysicsBody();
    removeDialogTouchListener();
    // The tag marks a removal already under way, so repeated calls do not queue another.
    if (!_parent || getActionByTag(kRemoveActionTag)) {
        return;
    }
    if (isRunning()) {
        // Leaves at the next action update, so a caller walking the parent's children is not disturbed.
        engine::Action* removal = engine::RemoveSelf::create();
        removal->setTag(kRemoveActionTag);
        runAction(removal);
    } else {
        // Actions of a node outside the running scene never step.
        removeFromParentAndCleanup(true);
    }
}

void KBObject::updateObject() {
    if (!_body) {
        return;
    }
    const b2Vec2& position = _body->GetPosition();
    // The offset moves only the sprite, not the body: a flipped object of kind 534 with its body
    // at x = 300 pixels is drawn at 275. getPosition, which the behaviours read, includes it.
    const float offset = isFlippedX() ? _flipOffset : 0.0f;
    setPosition(position.x * kPtmRatio + offset, position.y * kPtmRatio);
    // Box2D angles are radians counted anticlockwise and the sprite's are degrees the other way: a
    // body at pi / 2 gives -90.
    setRotation(-_body->GetAngle() * kDegreesPerRadian);
}

void KBObject::updateObject(const engine::Vec2& playerPosition, float time) {
    if (_action && _body) {
        const engine::RefPtr<IKBObjectAction> action = _action;
        const b2Vec2 velocity = action->doAction(this, playerPosition, static_cast<int>(time));
        _body->SetLinearVelocity(velocity);
        // Set before updateObject, which applies the flip offset. Only motion to the right flips;
        // standing still or moving left shows the picture unflipped.
        setFlippedX(velocity.x > 0.001f);
    }
    updateObject();
}

bool KBObject::CheckInMap() const {
    // Dead objects count as outside wherever they stand, until AddPhysicsBody or setIsDead clears
    // the mark.
    if (_dead) {
        return false;
    }
    const float parentX = _parent ? _parent->getPositionX() : 0.0f;
    const engine::Vec2& position = Node::getPosition();
    const float left = parentX + position.x;
    return left + getContentSize().width > kMapLeft && left < kMapRight && position.y > kMapBottom &&
           position.y < kMapTop;
}

// Each step scales to an absolute value, so the sprite ends at 1.0 after about 0.21 seconds
// whatever scale it had. The fixture keeps the size it was created with.
void KBObject::RunBounceAction() {
    std::vector<engine::FiniteTimeAction*> steps;
    for (float scale : kBounceScales) {
        steps.push_back(engine::EaseBounceOut::create(engine::ScaleTo::create(kBounceStepSeconds, scale)));
    }
    runAction(engine::Sequence::create(steps));
}

void KBObject::doContact(IPlayer* player) {
    if (_contact) {
        // The behaviour may replace itself on this object.
        const engine::RefPtr<IKBObjectContact> contact = _contact;
        contact->doContact(player, this);
    }
    if (_categoryBits == KBCategory::kDialog) {
        // A one-shot trigger: from now on it collides with nothing.
        if (_body) {
            for (b2Fixture* fixture = _body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
                b2Filter filter = fixture->GetFilterData();
                // Box2D lets two fixtures of no common group meet only if each one's category is
                // in the other's mask, and zero is in none. _categoryBits keeps its value, so a
                // box fixture created again later has the dialog filter back.
                filter.categoryBits = 0;
                fixture->SetFilterData(filter);
            }
        }
        _contact = nullptr;
    }
}

} // namespace Koboru
