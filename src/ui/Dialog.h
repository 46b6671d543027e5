#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextLayout.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

// The look every dialog box shares, and the base box's layout (design units; positions inside the frame are
// from its bottom-left corner).
namespace dialog_layout {
inline constexpr engine::Color3B kTextColor{124, 115, 127};
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr const char* kFrameImage = "frame-gray.png";
constexpr const char* kButtonImage = "frame-light.png";
inline constexpr engine::Rect kCapInsets{15, 15, 150, 150};
inline constexpr engine::Size kButtonSize{80, 40};
constexpr float kButtonTitleSize = 17.5f;
inline constexpr engine::Vec2 kFramePosition{320, 180};
constexpr int kMaskZ = 0;
constexpr int kFrameZ = 1;

inline constexpr engine::Size kFrameSize{300, 150};
constexpr const char* kInitialInfo = "test";
constexpr float kInfoFontSize = 17.5f;
inline constexpr engine::Vec2 kInfoPosition{150, 100};
constexpr float kMaxInfoWidth = 280.0f;
constexpr const char* kYesKey = "yes";
constexpr const char* kNoKey = "no";
inline constexpr engine::Vec2 kYesPosition{181.5f, 18.5f};
inline constexpr engine::Vec2 kNoPosition{46.5f, 18.5f};
// The item boxes' (dress, craft) caption of what an item takes, and the description under it.
constexpr const char* kCraftInfoKey = "craft_info";
constexpr float kSmallFontSize = 12.5f;
} // namespace dialog_layout

// The plain yes/no box, and the base of every modal question of the game: a dark full-screen mask, a grey
// nine-slice frame in the middle of the screen with an information text, an optional picture (placed by the
// subclasses) and two buttons. A button hides and removes the box and then calls its callback with the box, so
// a callback may open another dialog at once and the box lives until the end of that frame. Every touch is
// taken; one outside the frame removes the box without calling anything, so an opener must not rely on being
// called back. Missing frames or texts show as empty parts, never a failure.
class Dialog : public engine::Layer {
public:
    using CallBack = std::function<void(Dialog*)>;

    static Dialog* create();

    virtual void YesButtonOnCallBack(engine::Ref* sender);
    virtual void NoButtonOnCallBack(engine::Ref* sender);

    // The info label shows the text, scaled down to 280 wide when it is wider (scale 1 otherwise).
    void setInfo(const std::string& text);
    void setInfoScale(float scale);
    void setYesString(const std::string& text);
    void setNoString(const std::string& text);
    void setYesButtonEnable(bool enabled);
    void setYesButtonCallBack(CallBack callback) { _yesCallBack = std::move(callback); }
    void setNoButtonCallBack(CallBack callback) { _noCallBack = std::move(callback); }

    engine::Sprite* getMask() const { return _mask; }
    engine::Scale9Sprite* getFrame() const { return _frame; }
    engine::Label* getInfoLabel() const { return _infoLabel; }
    engine::ui::Button* getYesButton() const { return _yesButton; }
    engine::ui::Button* getNoButton() const { return _noButton; }
    engine::Sprite* getPicture() const { return _picture; }
    // True once a button or an outside touch has closed the box.
    bool isClosed() const { return _closed; }

    // A label in the dialogs' font and colour.
    static engine::Label* makeLabel(const std::string& text, float fontSize,
                                    engine::TextHAlignment hAlign = engine::TextHAlignment::CENTER,
                                    engine::TextVAlignment vAlign = engine::TextVAlignment::CENTER);
    // A button of the dialogs' look titled with the text of `key`.
    static engine::ui::Button* makeButton(const std::string& key);
    // Shows sprite frame `name` in `picture`, scaled uniformly to fit the box (it may grow as well as shrink).
    // An unknown name leaves the picture as it was.
    static void showFitted(engine::Sprite* picture, const std::string& name, const engine::Size& box);

protected:
    Dialog() = default;
    bool init() override;

    void setFrameSize(const engine::Size& size);
    // Hides and removes the box, then calls `callback`; only the first close does anything.
    void closeWith(const CallBack& callback);
    // Removes the box without a callback.
    void dismiss();
    // Adds to the frame the "craft_info" caption (left-aligned, anchored at its left middle) and the empty
    // description (centred, anchored at its top middle) that the item boxes share.
    void addCostLabels(const engine::Vec2& captionPosition, const engine::Vec2& descriptionPosition,
                       engine::Label*& caption, engine::Label*& description);

    engine::Sprite* _mask = nullptr;                              // child
    engine::Scale9Sprite* _frame = nullptr;                       // child
    engine::Label* _infoLabel = nullptr;                          // child of the frame
    engine::ui::Button* _yesButton = nullptr;                     // child of the frame
    engine::ui::Button* _noButton = nullptr;                      // child of the frame
    engine::Sprite* _picture = nullptr;                           // child of the frame
    engine::EventListenerTouchOneByOne* _touchListener = nullptr; // registered on the mask
    CallBack _yesCallBack;
    CallBack _noCallBack;
    bool _closed = false;

private:
    bool isInsideFrame(const engine::Vec2& screenPoint) const;
};
