#pragma once

#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace ui_test {

// Dialog tests: boxes added to the running scene, taps on their parts, and what their callbacks saw.
class DialogTest : public UiTest {
protected:
    struct Call {
        std::string which;
        Dialog* dialog;
        bool hadParent;
        bool wasVisible;
    };

    // Adds the box to the scene and holds it, so a test can look at it after it has closed.
    template <typename T> T* open(T* dialog) {
        held.emplace_back(dialog);
        scene->addChild(dialog, 10);
        return dialog;
    }
    Dialog::CallBack recorder(const std::string& which) {
        return [this, which](Dialog* dialog) {
            calls.push_back(Call{which, dialog, dialog->getParent() != nullptr, dialog->isVisible()});
        };
    }
    void recordAll(Dialog* dialog) {
        dialog->setYesButtonCallBack(recorder("yes"));
        dialog->setNoButtonCallBack(recorder("no"));
    }
    // The screen point at the middle of a node.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2});
    }
    static void tapOn(const engine::Node* node) {
        const engine::Vec2 point = middleOf(node);
        tap(point.x, point.y);
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.which);
        }
        return names;
    }

    std::vector<engine::RefPtr<Dialog>> held;
    std::vector<Call> calls;
};

} // namespace ui_test
