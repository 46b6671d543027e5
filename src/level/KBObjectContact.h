#pragma once

#include "level/IKBObjectContact.h"
#include "level/KBObjectContactType.h"

#include <string>

namespace Koboru {

class IKBLevelScene;

namespace KBObjectContactConfig {
// Coin kinds and what each pays.
constexpr int kBigCoinKind = 317;
constexpr int kBigCoinAmount = 500;
constexpr int kMiddleCoinKind = 316;
constexpr int kMiddleCoinAmount = 300;
constexpr int kSmallCoinKind = 315;
constexpr int kSmallCoinAmount = 100;
// A trap hit: the injury handed to the cat and the coins it takes.
constexpr int kTrapDamage = 100;
constexpr int kTrapCoinLoss = 500;
// The trap kind that also gives the cat a ghost.
constexpr int kGhostTrapKind = 404;
constexpr int kGhostsPerTrap = 1;
// Upward speed a bounce pad gives the cat, metres per second (the impulse is this times the body's mass).
constexpr float kBounceSpeed = 8.0f;
constexpr const char* kBounceSound = "sounds/jump.wav";
// Dialog properties read by the dialog contact.
constexpr const char* kType = "TYPE";
constexpr const char* kNpcId = "NPCID";
constexpr const char* kDialogId = "DIALOG_ID";
constexpr const char* kKey = "KEY";
constexpr const char* kForceClose = "FORCE_CLOSE";
constexpr const char* kNoClose = "NO_CLOSE";
// The TYPE of an NPC that only gives quests.
constexpr const char* kTypeQuest = "Quest";
constexpr const char* kStoryFile = "story/chapter1.json";
// Running setting of a dialog shown in this level: prefix + talk key.
constexpr const char* kTriggeredPrefix = "dialog-";
// Record counter of an item a talk gave in a level: level key + infix + item id.
constexpr const char* kLevelItemInfix = "-Item";
} // namespace KBObjectContactConfig

// The six contacts of map objects: what touching a check point, a coin, a trap, a bounce pad, an NPC or the
// finish does to the cat, the wallet and the record. Each instance is made for one type and runs the one
// contact that type names. Contacts run inside the physics step (or on a tap, for dialogs, without a cat), so
// they only mark objects dead and never touch bodies' existence. The level scene is reached through the
// IKBLevelScene it registers; without one, the parts that need it are skipped.
class KBObjectContact : public IKBObjectContact {
public:
    // A new autoreleased behaviour, or null for a type outside KBObjectContactType.
    static KBObjectContact* create(int type);
    // Makes map objects get their contact behaviours from create.
    static void Install();
    // The level scene the contacts report to; not owned, null when no level is loaded.
    static void setLevelScene(IKBLevelScene* scene);
    static IKBLevelScene* getLevelScene();
    // Forgets the level scene and uninstalls the factory (tests).
    static void ResetLinks();

    // Marks the talk key as shown in this level (running setting "dialog-" + key = 1).
    static void AddTriggeredDialog(const std::string& key);
    static bool CheckIfDialogTriggered(const std::string& key);

    void doContact(IPlayer* player, IKBObject* object) override;
    // Stores the object's x as the cat's revive point, once.
    virtual void CheckPointContact(IPlayer* player, IKBObject* object);
    // Coins into the wallet with their flight to the counter, once.
    virtual void TreasureContact(IPlayer* player, IKBObject* object);
    // Hurts the cat and takes coins; ghost traps add a ghost. The trap stays.
    virtual void TrapContact(IPlayer* player, IKBObject* object);
    // Throws the cat upwards at a fixed speed, whatever its fall.
    virtual void BounceContact(IPlayer* player, IKBObject* object);
    // Opens the NPC's talk with its quests over the paused level; the talk's end updates the record and may
    // remove the NPC.
    virtual void DialogContact(IPlayer* player, IKBObject* object);
    virtual void FinishContact(IPlayer* player, IKBObject* object);

    int getType() const { return _type; }

protected:
    using Contact = void (KBObjectContact::*)(IPlayer*, IKBObject*);
    KBObjectContact(int type, Contact contact) : _type(type), _contact(contact) {}

private:
    int _type;
    Contact _contact;
};

} // namespace Koboru
