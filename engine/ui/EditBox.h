#pragma once

#include "engine/events/TextInput.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
class Sprite;
} // namespace engine

namespace engine::ui {

// A one-line text field: a nine-slice background of a given size, the text (or, while it is empty, a placeholder
// in its own font, size and colour) left-aligned and clipped to the box, and a blinking caret while editing. A tap
// on the box starts editing: the box becomes engine::TextInput's receiver and takes the host's typed text. Enter
// (the key, or a line break in the typed text of a single-line box) or a touch anywhere outside the box finishes;
// Backspace removes the last character. The maximum length counts characters (UTF-8 code points), never bytes,
// and bounds the text however it is set; 0 means no limit. Anchored at its middle.
class EditBox : public Widget, public TextInputReceiver {
public:
    enum class InputMode { SINGLE_LINE, ANY };
    enum class EventType { EDITING_DID_BEGIN, TEXT_CHANGED, RETURN, EDITING_DID_END };
    using EventCallback = std::function<void(EditBox* sender, EventType type)>;
    static constexpr float kTextPadding = 6.0f; // design units between the box's left edge and the text
    static constexpr float kDefaultFontSize = 20.0f;
    static constexpr float kCaretBlinkSeconds = 0.5f;

    // Null background draws none.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    // The background from a file or a sprite frame; a picture that cannot be loaded is logged and left out.
    static EditBox* create(const Size& size, std::string_view background, TextureResType type = TextureResType::LOCAL);

    void setText(std::string_view text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(std::string_view text);
    const std::string& getPlaceHolder() const;

    // Font files or system font names (see Label::createWithSystemFont); sizes in design units.
    void setFont(std::string_view fontName, float fontSize);
    void setFontName(std::string_view fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(std::string_view fontName, float fontSize);
    void setPlaceholderFontName(std::string_view fontName);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);

    // Shortens the text already there when it is longer.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    // A single-line box keeps no line breaks; ANY keeps those in typed text (Enter still finishes).
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // Starts editing as a tap does.
    void openKeyboard();
    bool isEditing() const { return _editing; }

    // TextInputReceiver: what the host types while the box is editing.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    // Ends editing (the host moved the focus, or Enter).
    void finishEditing() override;

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    Scale9Sprite* getBackground() const { return _background; }
    bool isCaretShown() const;

    void setContentSize(const Size& size) override;
    void setEnabled(bool enabled) override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    EditBox() = default;
    ~EditBox() override;
    bool initWithBackground(const Size& size, Scale9Sprite* background);
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    void applyText(std::string text, bool notify);
    void updateLayout();
    void emit(EventType type);

    std::string _text;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::SINGLE_LINE;
    bool _editing = false;
    float _blink = 0.0f;
    Scale9Sprite* _background = nullptr;            // child
    Label* _textLabel = nullptr;                    // child
    Label* _placeholderLabel = nullptr;             // child
    Sprite* _caret = nullptr;                       // child
    EventListenerKeyboard* _keys = nullptr;         // one reference; registered while editing
    EventListenerTouchOneByOne* _outside = nullptr; // one reference; registered while editing
    EventCallback _eventCallback;
};

} // namespace engine::ui
