#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>

// The talk layer's fixed numbers and names: layout in design units (origin bottom left), timing in seconds,
// the text keys, sounds and pictures it uses, and its script numbers.
namespace talk_scene {

// ---- Layout ----
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr engine::Color3B kTextColor{124, 115, 127};
// Centre rectangle of both nine-slice frames, inside the 180 x 180 picture.
constexpr engine::Rect kFrameCapInsets{15, 15, 150, 150};

constexpr const char* kTextBoxFrame = "frame-gray.png";
constexpr engine::Vec2 kTextBoxPosition{7.5f, 7.5f};
constexpr engine::Size kTextBoxSize{625, 125};

constexpr float kTextFontSize = 20;
constexpr engine::Vec2 kTextPosition{20, 100}; // in the text box
constexpr engine::Vec2 kTextAnchor{0, 1};
constexpr float kTextWrapWidth = 570;

constexpr const char* kNextArrowFrame = "talk-next.png";
constexpr engine::Vec2 kNextArrowAnchor{1, 0};
// The arrow sits this far in from the text box's right edge, at this height in the box.
constexpr float kNextArrowRightInset = 30;
constexpr float kNextArrowY = 20;

// Where the two portraits are created, before a line moves them to a place.
constexpr engine::Vec2 kPortrait1Position{195, 100};
constexpr engine::Vec2 kPortrait1Anchor{1, 0};
constexpr engine::Vec2 kPortrait2Position{455, 100};
constexpr engine::Vec2 kPortrait2Anchor{0, 0};

// A portrait place, chosen by a line's location1 or location2.
struct PortraitPlace {
    engine::Vec2 position;
    engine::Vec2 anchor;
    bool mirrored;
};
constexpr std::array<PortraitPlace, 4> kPortraitPlaces{{
    {{0, 0}, {0, 0}, false},
    {{195, 100}, {1, 0}, true},
    {{455, 100}, {0, 0}, false},
    {{350, 100}, {0, 0}, false},
}};

// One menu option: a light frame holding its label.
constexpr const char* kOptionFrame = "frame-light.png";
constexpr engine::Size kOptionSize{300, 60};
constexpr float kOptionFontSize = 30;
constexpr engine::Vec2 kOptionLabelPosition{150, 30}; // in the option
// Gap between two stacked options.
constexpr float kOptionSpacing = 20;

// Drawing order inside the layer.
constexpr int kPortraitZ = 0;
constexpr int kTextBoxZ = 1;
constexpr int kMenuZ = 2;
constexpr int kPopupZ = 3;
// Inside the option container.
constexpr int kMenuMaskZ = 0;
constexpr int kMenuItemsZ = 1;

// ---- Typewriter ----
// One letter per tick: 20 letters a second.
constexpr float kTypewriterInterval = 0.05f;
constexpr uint8_t kHiddenOpacity = 0;
constexpr uint8_t kRevealedOpacity = 255;
// The tick's argument that asks for a silent fast-forward step.
constexpr float kFastForward = -1.0f;
// letterIndex of a line that is completely shown.
constexpr int kLineComplete = -1;
constexpr const char* kTypewriterTimerKey = "typewriter";

// ---- Texts, sounds and pictures ----
constexpr const char* kInitialTextKey = "story";
constexpr const char* kNormalDialogKey = "normal_dialog";
constexpr const char* kCancelDialogKey = "cancel_dialog";
constexpr const char* kEnterNameKey = "enter_name";
constexpr const char* kDefaultNameKey = "default_name";
constexpr const char* kEnterTextKey = "enter_text";

constexpr const char* kUserNameMarker = "%USER_NAME%";
// Text-table keys of fixed texts, and their Chinese texts should a table lack them.
constexpr const char* kGotItemPrefixKey = "got_item_prefix";
constexpr const char* kGotItemPrefix = "得到";
constexpr const char* kNameStoredKey = "name_stored";
constexpr const char* kNameStoredText = "名字已登入！";

constexpr const char* kTypewriterSound = "sounds/typewriter1.wav";
constexpr const char* kRewardSound = "sounds/get_item3.wav";

constexpr const char* kPhotoFramePicture = "images/picture/photo-frame.png";
constexpr engine::Vec2 kPhotoFramePosition{320, 180};
constexpr float kPhotoPopupScale = 0.8f;

// ---- Talks and options ----
constexpr const char* kDefaultTalkId = "default-1";
constexpr const char* kCancelOption = "cancel";
// The option key that tries to pay the quest's goal.
constexpr const char* kPayOptionKey = "A";
// Branch suffixes of script 10: the cat unhurt, or hurt.
constexpr const char* kUnhurtSuffix = "-A";
constexpr const char* kHurtSuffix = "-B";
constexpr char kOptionSeparator = ',';
constexpr char kOptionFieldSeparator = ':';
constexpr char kScript8Separator = ',';
// Script 1's argument that only names catalogue entry "0".
constexpr const char* kNoItemId = "0";

// ---- Scripts ----
namespace script {
constexpr int kNone = 0;
constexpr int kGiveItem = 1;
constexpr int kEnterName = 2;
constexpr int kOptions = 3;
constexpr int kPhoto = 4;
constexpr int kShop = 5;
constexpr int kWorkshop = 6;
constexpr int kOpenUrl = 7;
constexpr int kStoryStep = 8;
constexpr int kCountedOptions = 9;
constexpr int kLevelBranch = 10;
constexpr int kClearGhost = 11;
constexpr int kAskText = 12;
} // namespace script

} // namespace talk_scene
