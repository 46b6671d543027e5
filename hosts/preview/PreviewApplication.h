#pragma once

#include "engine/app/Application.h"

#include <string>

namespace preview {

// A developer's look at one of the game's screens on its own, before the game's start-up exists to reach it:
// it loads the catalogues and the shared sprite sheets the screens use, opens an empty scene (or the engine's
// sample scene for the hint) and shows the named thing. Names: "talk:<talk id>" (a quest talk when the quest
// table has one by that id, else a story talk "<first>-<second>" of the chapter file), "dialog:<kind>" with kind
// plain, dress, craft, level, bag or edit, "hint", and "room" or "room-editor" (the home room, furnished, in viewing
// or editing mode). What a dialog's buttons or the hint did is written to the
// store's plain key "preview" ("dialog:dress:try", "dialog:edit:yes:<text>", "hint:finished"), so a scripted run
// can be checked afterwards; talks write only what the talk itself writes.
class PreviewApplication : public engine::Application {
public:
    explicit PreviewApplication(std::string name) : _name(std::move(name)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // True for a name applicationDidFinishLaunching can show.
    static bool isKnownName(const std::string& name);

private:
    std::string _name;
};

} // namespace preview
