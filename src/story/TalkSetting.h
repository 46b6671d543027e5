#pragma once

#include <string>

// One line of a talk: the portraits to show and where, the text, its font size and the script it runs.
struct TalkSetting {
    // Carried from the story file; the talk scene does not read it.
    bool visble = false;
    // Sprite-frame names of the two portraits; empty clears the portrait.
    std::string tachie1;
    std::string tachie2;
    // Place indices (0 to 3) of the two portraits.
    int location1 = 0;
    int location2 = 0;
    // Script number run when the line is shown; 0 runs nothing.
    int script = 0;
    int font_size = 0;
    // The line's text, or the script's argument.
    std::string text;
};
