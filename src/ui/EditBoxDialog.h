#pragma once

#include "ui/Dialog.h"

namespace engine::ui {
class EditBox;
}

namespace edit_box_layout {
inline constexpr engine::Size kFrameSize{240, 180};
inline constexpr engine::Vec2 kYesPosition{138, 25};
inline constexpr engine::Vec2 kNoPosition{32, 25};
inline constexpr engine::Vec2 kInfoPosition{120, 150};
inline constexpr engine::Size kBoxSize{200, 40};
inline constexpr engine::Vec2 kBoxPosition{120, 100};
constexpr const char* kBoxBackground = "name.png";
constexpr const char* kBoxFont = "Arial";
constexpr float kBoxFontSize = 24.0f;
constexpr int kMaxLength = 10; // characters
constexpr const char* kInitialPlaceholder = "enter text";
constexpr const char* kInitialPreset = "default text";
} // namespace edit_box_layout

// The text-entry box (the player's name, a text a talk asks for): a title, a one-line box of at most 10
// characters, yes and no. Yes does nothing while the box is empty; no puts the preset text back before closing.
// Only its buttons close it: a touch outside the frame is taken and does nothing.
class EditBoxDialog : public Dialog {
public:
    static EditBoxDialog* create();

    void YesButtonOnCallBack(engine::Ref* sender) override;
    void NoButtonOnCallBack(engine::Ref* sender) override;

    // The info label shows the title; the box shows the placeholder while empty and starts with the preset.
    void SetDefaultValue(const std::string& title, const std::string& placeholder, const std::string& preset);
    std::string GetString() const;

    engine::ui::EditBox* getEditBox() const { return _editBox; }
    const std::string& getPreset() const { return _preset; }

protected:
    EditBoxDialog() = default;
    bool init() override;

private:
    engine::ui::EditBox* _editBox = nullptr; // child of the frame
    std::string _preset = edit_box_layout::kInitialPreset;
};
