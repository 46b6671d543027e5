#pragma once

#include "engine/ui/Widget.h"

#include <string>
#include <string_view>

namespace engine {
class Label;
class Scale9Sprite;
class SpriteFrame;
} // namespace engine

namespace engine::ui {

// A push button: a normal, a pressed and a disabled picture (files or sprite frames), each drawn as a nine-slice
// sprite so a frame picture can stretch to any size with its borders kept (scale9 on, cap insets), or stretched
// whole (scale9 off). Its size is the normal picture's until a size is set. Pressed shows the pressed picture
// (the normal one when there is none); disabled shows the disabled picture, or the normal one greyed. An optional
// title label sits in the middle. Anchored at its middle; touch-enabled and swallowing.
class Button : public Widget {
public:
    static constexpr float kDefaultTitleFontSize = 14.0f;

    static Button* create();
    // Empty names leave that picture out; a name that cannot be loaded is logged and left out.
    static Button* create(std::string_view normal, std::string_view pressed = {}, std::string_view disabled = {},
                          TextureResType type = TextureResType::LOCAL);

    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::LOCAL);
    bool hasPressedPicture() const { return _hasPicture[kPressed]; }
    bool hasDisabledPicture() const { return _hasPicture[kDisabled]; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // The centre rectangle of every picture, design units inside the picture with a top-left origin.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // A set size stays whatever pictures are loaded later.
    void setContentSize(const Size& size) override;

    void setTitleText(std::string_view text);
    std::string getTitleText() const;
    // A font file, or a system font name (see Label::createWithSystemFont).
    void setTitleFontName(std::string_view fontName);
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return _titleColor; }
    // The title label, made on first use.
    Label* getTitleLabel();

    // What is drawn for each state (never null).
    Scale9Sprite* getRendererNormal() const { return _renderers[kNormal]; }
    Scale9Sprite* getRendererClicked() const { return _renderers[kPressed]; }
    Scale9Sprite* getRendererDisabled() const { return _renderers[kDisabled]; }

protected:
    Button() = default;
    bool init() override;
    void onPressStateChanged() override;

private:
    enum State { kNormal = 0, kPressed = 1, kDisabled = 2 };

    void loadPicture(State state, std::string_view name, TextureResType type);
    void updateLayout();

    Scale9Sprite* _renderers[3] = {}; // children
    bool _hasPicture[3] = {};
    bool _scale9Enabled = false;
    Rect _capInsets;
    bool _customSize = false;
    Label* _title = nullptr; // child
    std::string _titleFontName;
    float _titleFontSize = kDefaultTitleFontSize;
    Color3B _titleColor = Color3B::WHITE;
};

} // namespace engine::ui
