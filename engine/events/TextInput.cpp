/*
 * Keeps one file-wide pointer to the receiver with the focus and forwards text, deletions and the
 * end of editing to it. The pointer is not owned, so a receiver must detach before it is
 * destroyed.
 */
#include "engine/events/TextInput.h"

namespace engine {

namespace {
TextInputReceiver* gReceiver = nullptr;
}

void TextInput::attach(TextInputReceiver* receiver) {
    if (gReceiver && gReceiver != receiver) {
        // The previous receiver loses the focus before the new one takes it.
        TextInputReceiver* previous = gReceiver;
        gReceiver = nullptr;
        previous->finishEditing();
    }
    gReceiver = receiver;
}

void TextInput::detach(TextInputReceiver* receiver) {
    if (gReceiver == receiver) {
        gReceiver = nullptr;
    }
}

TextInputReceiver* TextInput::getReceiver() {
    return gReceiver;
}

void TextInput::insertText(const std::string& utf8) {
    if (gReceiver) {
        gReceiver->insertText(utf8);
    }
}

void TextInput::deleteBackward() {
    if (gReceiver) {
        gReceiver->deleteBackward();
    }
}

void TextInput::finishEditing() {
    if (TextInputReceiver* receiver = gReceiver) {
        // Cleared before the call, so a receiver that attaches another one from finishEditing()
        // does not have that undone here.
        gReceiver = nullptr;
        receiver->finishEditing();
    }
}

} // namespace engine
