#pragma once

#include <string>
#include <vector>

// Names the game's code asks the pack for whatever the tables say: talks it opens by id, text keys its screens
// look up, sprite frames and picture files its screens create sprites from, the sounds it plays, quests it names,
// its font, its fragment programs and the items it pays out. The lint checks each one exists, and that each file
// decodes as what it is read as.
//
// This is the extension point for the screens: a screen that creates a sprite from a fixed frame name or picture
// path adds that name to Builtin() (RequiredContent.cpp) when it is written, so the shipped pack is checked
// against it. Tools and tests can add more to an instance.
class RequiredContent {
public:
    enum class Kind {
        Frame,   // a sprite frame of some sheet under images/
        Picture, // a picture file, by its pack path
        Talk,    // a talk of "story/chapter1.json"
        TextKey, // a key of both text tables
        Sound,   // a sound effect or music file, by its pack path
        Quest,   // a quest of "story/quest.json", by its mission id
        Font,    // a TrueType font file, by its pack path
        Program, // a fragment program source, by its pack path
        Item,    // an item of "misc/item.json", by its id
    };

    struct Name {
        Kind kind;
        std::string name;
        // Who asks for it, for the report ("talk scene", "home room").
        std::string owner;
    };

    // The names the game's code fixes.
    static RequiredContent Builtin();

    void add(Kind kind, std::string name, std::string owner);
    void addAll(Kind kind, const std::vector<std::string>& names, const std::string& owner);
    const std::vector<Name>& names() const { return _names; }

private:
    std::vector<Name> _names;
};
