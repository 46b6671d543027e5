#pragma once

#include "app/GameApplication.h"

#include <string>

namespace preview {

// A developer's look at one of the game's screens on its own: the game's start-up, then, in place of the title,
// the scene of the named preview (PreviewMakers.cpp holds them, one row a name). Names: "talk:<talk id>" (a quest
// talk when the quest table has one by that id, else a story talk "<first>-<second>" of the chapter file),
// "dialog:<kind>" with kind plain, dress, craft, level, bag or edit, "hint", "starmap" (the star map over an empty
// scene), "room" or "room-editor" (the home room, furnished, in viewing or editing mode), "collection" (the
// collection book over an empty scene; closing it writes "collection:finished"), "dressroom" and "mall" (the
// fitting room and the clothes mall over an empty scene; leaving records "dressroom:finished" or
// "mall:finished"), "daily" (the daily quests screen as the room opens it once the clock answered, with
// one quest to collect, "daily:finished" when it closes), "planet:<planet id>" (the planet map of a random trip,
// for a player past the tutorial), and "shop:<id>" and "craft:<id>" (a shop or a workshop as inside a level run,
// "shop:left" or "craft:left" when left). What a dialog's buttons, the hint or a level point did is written to the
// store's plain key "preview"
// ("dialog:dress:try", "dialog:edit:yes:<text>", "hint:finished", "planet:level:<level key>"), so a scripted run
// can be checked afterwards; talks write only what the talk itself writes.
class PreviewApplication : public Koboru::GameApplication {
public:
    explicit PreviewApplication(std::string name) : _name(std::move(name)) {}

    // True for a name applicationDidFinishLaunching can show.
    static bool isKnownName(const std::string& name);
    // The names there are, for an error about an unknown one: "talk:KEY, dialog:plain|dress|..., hint, ...".
    static std::string knownNames();

protected:
    bool RunFirstScene() override;

private:
    std::string _name;
};

} // namespace preview
