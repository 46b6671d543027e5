#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Static helpers shared by the game: the condition and cost language that gates and prices content, text
// helpers, which talk an NPC gives, which planets may be travelled to, the player name and the record cipher.
//
// A condition is a list of terms kind:key:amount separated by ","; kinds I (usable items), M (money), R (items
// placed in the room) and S (system item). Amount 0 means "none", any other amount "at least".
class Util {
public:
    // True when every term holds; the empty condition holds, a malformed term fails the whole condition.
    static bool CheckCondition(const std::string& condition);
    // Readable text of a cost or requirement: one piece per well-formed term joined by `separator`; with
    // `hideUnknown`, items never owned show as "???".
    static std::string GetConditionString(const std::string& condition, const std::string& separator, bool hideUnknown);
    // Takes the cost's items from the bag and its coins from the wallet; saving is the caller's.
    static void PayCondition(const std::string& cost);

    // Cuts at every separator like reading lines: empty fields count, except one after the last separator.
    static std::vector<std::string> Split(const std::string& text, char separator);
    // Replaces every occurrence of `from`, never searching text that a replacement inserted.
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // Decimal reading in the manner of atoi (leading white space, a sign, digits up to the first other
    // character), saturated to the 32-bit range. Returns false when the text holds no digits there.
    static bool ReadInt(std::string_view text, int& value);
    // As above, 0 when there are no digits.
    static int ReadInt(std::string_view text);

    // The dialog an NPC gives now, following the redirection table while its conditions hold.
    static std::string GetCurrentDialogId(const std::string& npcId);
    // The stage of that dialog: the next story talk, or one of the repeatable talks "r1" ... "r" + repeat_max.
    static std::string GetDialogStage(const std::string& npcId, const std::string& dialogId);
    // The extra map layer shown for a dialog; empty when it has none.
    static std::string GetDialogTmxLayer(const std::string& dialogId);
    static bool CheckPlanetCanTrip(const std::string& planet);

    // The player name, cached after the first read of the store ("no name" until one is set).
    static std::string GetUserName();
    static void SetUserName(const std::string& name);
    // Forgets the cached name so the next read goes to the store (tests only).
    static void ResetUserNameCache();

    // Record cipher: JSON text to XXTEA-enciphered Base64 and back; the empty text when it does not decipher.
    static std::string EncryptString(const std::string& plain, const std::string& key);
    static std::string DecryptString(const std::string& stored, const std::string& key);

    // ---- Full-screen masks that pop-ups sit on (built in ui/UtilMask.cpp) ----
    // Each is a new, untextured black sprite covering the 640 x 360 design area, centred at (320, 180), at
    // opacity 200 (0 for the transparent one). The listening ones claim and swallow every touch that begins
    // while they are on the stage, so only nodes drawn above them (the pop-up's own controls) get touches.
    //
    // A touch inside `keep`'s bounding box (its parent's coordinates against the touch's design point) does
    // nothing; any other touch makes `target` remove itself (with clean-up) at the next action step. Without
    // `keep`, every touch removes `target`. The mask holds a reference to both until it is cleaned up.
    static engine::Sprite* GetFullMask(engine::Node* target, engine::Node* keep = nullptr);
    // Swallows every touch and does nothing else: the pop-up closes itself through its own buttons.
    static engine::Sprite* GetFullMaskNoRemoveSelf();
    // The same at opacity 0: an invisible touch blocker.
    static engine::Sprite* GetFullTransparentMaskNoRemoveSelf();
    // The dark sprite alone, without a touch listener, for pop-ups with their own touch handling.
    static engine::Sprite* GetFullMaskOnlySprite();

private:
    static std::string _username;
};

namespace condition_kind {
constexpr char kItem = 'I';
constexpr char kMoney = 'M';
constexpr char kRoom = 'R';
constexpr char kSystemItem = 'S';
} // namespace condition_kind
