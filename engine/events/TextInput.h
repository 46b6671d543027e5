#pragma once

#include <string>

namespace engine {

// Receives typed text while it has the keyboard focus (an edit box being edited).
class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    // UTF-8 text as the user typed it.
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // The user confirmed (Enter) or the focus moved away.
    virtual void finishEditing() = 0;
};

// Routes host text input to the one receiver that holds the focus. Hosts call the input functions; widgets attach
// and detach themselves. With no receiver, input is dropped.
class TextInput {
public:
    static void attach(TextInputReceiver* receiver);
    // Detaches only if the receiver is the one attached.
    static void detach(TextInputReceiver* receiver);
    static TextInputReceiver* getReceiver();
    static bool isActive() { return getReceiver() != nullptr; }

    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void finishEditing();
};

} // namespace engine
