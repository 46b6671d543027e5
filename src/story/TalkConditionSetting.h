#pragma once

#include <string>

// One redirection of the story: while `condition` holds, the NPC or dialog `check_npc_normal_dialog` gives the
// dialog `goto_dialog` instead.
struct TalkConditionSetting {
    std::string check_npc_normal_dialog;
    std::string condition;
    std::string goto_dialog;
};
