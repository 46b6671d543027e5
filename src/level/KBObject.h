#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/sprites/Sprite.h"
#include "level/IKBObject.h"
#include "level/IKBObjectAction.h"
#include "level/IKBObjectContact.h"
#include "level/KBObjectContactType.h"
#include "level/KBPhysicsConstants.h"

#include <box2d/box2d.h>

#include <functional>
#include <string>

namespace engine {
class Animation;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

struct PhysicalSetting;

namespace Koboru {

// Kinds, pictures and numbers that map objects treat specially.
namespace KBObjectConfig {
// Kind of the invisible event areas.
constexpr int kEventAreaKind = 10000;
// NPC speech bubble: a larger tap area and a picture that follows the NPC's quests.
constexpr int kSpeechBubbleKind = 600;
// Billboard: shows one of the billboard pictures.
constexpr int kBillboardKind = 604;
// Kinds drawn 25 px to the left of their body while flipped.
constexpr int kFirstFlipOffsetKind = 534;
constexpr int kLastFlipOffsetKind = 536;
constexpr float kFlipOffset = -25.0f;
// Kinds whose removal plays the coin sound.
constexpr int kFirstCoinKind = 300;
constexpr int kLastCoinKind = 399;
constexpr const char* kCoinSound = "sounds/coin5.mp3";
// Filter of an object before it is given a kind.
constexpr int kDefaultCategoryBits = 0x0001;
constexpr int kDefaultMaskBits = 0xFFFF;
// Box2D skin of the box fixture, metres.
constexpr float kPolygonRadius = 0.01f;
// Frame names of a catalogue animation: prefix and index 1 ... animation_max_index.
constexpr const char* kAnimationFramePattern = "%s%d.png";
// The billboard picture sits on the board at this offset (pixels from the object's bottom-left), above it.
constexpr const char* kBillboardPictures[] = {"images/picture/ad/ad-quorra.png", "images/picture/ad/ad-velbin.png"};
constexpr float kBillboardX = 12.0f;
constexpr float kBillboardY = 49.5f;
constexpr int kBillboardZOrder = 1;
constexpr const char* kBillboardName = "billboard";
// Bounce pad squash: three scale steps of this many seconds, each eased with a bounce.
constexpr float kBounceStepSeconds = 0.07f;
constexpr float kBounceScales[] = {0.8f, 1.2f, 1.0f};
// Playing area, pixels: an object is in the map while its right edge is right of kMapLeft on screen, its left
// edge left of kMapRight, and its centre's height between kMapBottom and kMapTop.
constexpr float kMapLeft = -10.0f;
constexpr float kMapRight = 900.0f;
constexpr float kMapBottom = -80.0f;
constexpr float kMapTop = 900.0f;
// A dialog object's tap area grows its content by this much on every side (pixels) ...
constexpr float kTouchMargin = 20.0f;
// ... and a speech bubble's by this much below it.
constexpr float kSpeechBubbleTouchBottom = 60.0f;
// Speech bubbles: the item and the quest bubble, frames base + "00" ... base + "12" at 0.1 s.
constexpr const char* kItemBubble = "item-click_bubble_";
constexpr const char* kQuestBubble = "quest-click_bubble_";
constexpr const char* kBubbleFramePattern = "%s%02d.png";
constexpr int kBubbleFrames = 13;
constexpr float kBubbleFrameSeconds = 0.1f;
// Action tag of the pending removal from the parent.
constexpr int kRemoveActionTag = 0x4B42;
} // namespace KBObjectConfig

// Everything the cat can touch in a level: a sprite that takes its look and its physics from the physical-object
// catalogue by its kind, owns a kinematic Box2D body in the level's world while it is shown, and may carry a
// movement behaviour, a contact behaviour and a dialog trigger. Tile objects, invisible event areas and NPC
// speech bubbles are all KBObjects, and so is the cat. Its position is its centre in the world node's space,
// in pixels; the node follows the body every frame.
class KBObject : public engine::Sprite, public IKBObject {
public:
    static KBObject* create();

    // Contact behaviours are made by type through this factory (the behaviours install KBObjectContact::create);
    // without one, objects get no contact behaviour. It returns an autoreleased behaviour or null.
    using ContactFactory = std::function<IKBObjectContact*(KBObjectContactType type)>;
    static void setContactFactory(ContactFactory factory);
    // The node dialog objects bind their tap listeners to (the level scene's empty node), so the taps are ordered
    // with the level's layers. Not owned: the level sets it and clears it before the node goes. Without one the
    // object binds the listener to itself.
    static void setDialogTouchNode(engine::Node* node);
    static engine::Node* getDialogTouchNode();

    // IReadOnlyKBObject
    b2Body* getB2Body() const override { return _body; }
    const engine::ValueMap& getActionMeta() const override { return _actionMeta; }
    const engine::ValueMap& getDialogMeta() const override { return _dialogMeta; }
    engine::Vec2 getPosition() const override { return Node::getPosition(); }
    engine::Vec2 getWorldPosition() const override;
    engine::Vec2 getOriPosition() const override { return _oriPosition; }
    int getKBID() const override { return _kbid; }

    // IKBObject
    void SetXYSA(float x, float y, float speed, float angle) override;
    void updateObject() override;
    void updateObject(const engine::Vec2& playerPosition, float time) override;
    bool CheckInMap() const override;
    void ShowOnMap() override;
    void RemoveFromMap() override;
    void SetID(int kbid) override;
    void SetDialogEvent() override;
    void SetID(int kbid, float width, float height, int categoryBits, int maskBits) override;
    void RunBounceAction() override;
    void UpdateDialogPicture() override;
    bool getIsDead() const override { return _dead; }
    void setIsDead(bool dead) override { _dead = dead; }
    void doContact(IPlayer* player) override;

    virtual void setB2Body(b2Body* body) { _body = body; }
    virtual void setActionMeta(const engine::ValueMap& meta) { _actionMeta = meta; }
    virtual void setDialogMeta(const engine::ValueMap& meta) { _dialogMeta = meta; }
    // The movement behaviour (retained), or none.
    virtual void SetUpdateAction(IKBObjectAction* action) { _action = action; }
    // The contact behaviour (retained), or none.
    virtual void SetContact(IKBObjectContact* contact) { _contact = contact; }
    // Gives the contact behaviour that the category bits call for.
    virtual void updateContact();
    // Creates the body in the level's world; an object that has one keeps it.
    virtual void AddPhysicsBody();
    // Destroys the body; the object is then dead.
    virtual void RemovePhysicsBody();
    // The box fixture's shape: the content size times the scale, in metres, centred on the body.
    virtual b2PolygonShape getPolygonShape() const;
    // A kinematic body at the centre, moving at the object's speed and direction, owned by this object.
    virtual b2BodyDef getb2BodyDef() const;
    // Extra pieces some kinds show (the billboard's picture).
    virtual void updateCustomObject();

    IKBObjectAction* getUpdateAction() const { return _action.get(); }
    IKBObjectContact* getContact() const { return _contact.get(); }
    int getCategoryBits() const { return _categoryBits; }
    int getMaskBits() const { return _maskBits; }
    // Pixels added to x while the sprite is flipped.
    float getFlipOffset() const { return _flipOffset; }
    // Pixels per second and turns: the body's initial velocity.
    float getSpeed() const { return _speed; }
    float getDirection() const { return _direction; }
    bool isShown() const { return _shown; }
    // The dialog tap listener while one is registered.
    engine::EventListenerTouchOneByOne* getDialogTouchListener() const { return _touchListener.get(); }

protected:
    KBObject() = default;
    ~KBObject() override;
    bool init() override;

    // The catalogue's animation (run forever) and picture of the kind; logged when the kind shows nothing.
    void showCatalogueLook(int kbid, const PhysicalSetting& setting);
    // Shows the named frame; logged and left as it is when the cache lacks it.
    void showFrame(const std::string& frameName);
    // The animation cached under name, else built from the frames named by pattern with the name and the numbers
    // first ... last (a missing frame is left out, logged) at interval seconds each, and cached.
    static engine::Animation* cachedAnimation(const std::string& name, const char* pattern, int first, int last,
                                              float interval);
    void runForever(engine::Animation* animation);
    void removeDialogTouchListener();
    // Whether a tap at this point (design space) opens the dialog; runs the dialog contact when it does.
    bool handleDialogTouch(const engine::Touch* touch);
    static IKBObjectContact* makeContact(KBObjectContactType type);

    int _kbid = 0;
    engine::Vec2 _oriPosition;
    float _flipOffset = 0.0f;
    float _speed = 0.0f;
    float _direction = 0.0f;
    int _categoryBits = KBObjectConfig::kDefaultCategoryBits;
    int _maskBits = KBObjectConfig::kDefaultMaskBits;
    b2Body* _body = nullptr;
    bool _shown = false;
    bool _dead = false;
    engine::ValueMap _actionMeta;
    engine::ValueMap _dialogMeta;
    engine::RefPtr<IKBObjectAction> _action;
    engine::RefPtr<IKBObjectContact> _contact;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};

} // namespace Koboru
