#pragma once

#include <string>

// One quest of the quest table: who offers it is the NPC lists' business; the quest itself knows its chain and
// step, the texts the talk menu and the chain hints show, the condition that makes it available and the goal
// that finishes it (also the cost paid then). Handed out by value.
struct Quest {
    std::string mission_id;
    std::string quest_chain_id;
    // Hint for the chain's next step, shown once this quest is finished.
    std::string next_quest_text;
    std::string title;
    int quest_chain_step = 0;
    // Last status read from or written to the record; -1 until first refreshed.
    int status = -1;
    std::string start_condition;
    std::string goal_condition;
    // Sprite-frame name of the quest giver's picture.
    std::string npc_picture;

    bool operator==(const Quest&) const = default;
};
