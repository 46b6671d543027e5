/*
 * Picks which dialog and which stage of it an NPC gives, and which planets are open, from story
 * tables and progress counters in the game record. GetCurrentDialogId settles the dialog id, which
 * then selects the repeat count and map layer in the plot-dialog properties. Progress is counted
 * under the NPC id, not under the redirected dialog id.
 */
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "engine/base/Random.h"
#include "record/GameRecord.h"
#include "story/StoryHelper.h"

#include <cstdint>

namespace {

// Redirections are followed at most this often, so a cycle whose conditions all hold still ends.
constexpr int kMaxRedirections = 16;
constexpr const char* kRepeatablePrefix = "r";

constexpr const char* kHomePlanet = "tapir";
constexpr const char* kJapandesu = "japandesu";
constexpr const char* kJapandesuMarker = "mission10-2";
constexpr const char* kPrairie = "prairie";
constexpr const char* kPrairieMarker = "japanmission14-2";

} // namespace

std::string Util::GetCurrentDialogId(const std::string& npcId) {
    StoryHelper story;
    std::string dialogId = npcId;
    // Each hop looks up the id reached so far, so redirections chain: "a" may lead to "b" and "b"
    // to "c", each under its own condition. The first missing or failing one leaves the current id
    // as the answer.
    for (int hop = 0; hop < kMaxRedirections; ++hop) {
        const TalkConditionSetting redirection = StoryHelper::getTalkCondtionSetting(dialogId);
        if (redirection.check_npc_normal_dialog.empty() || !CheckCondition(redirection.condition)) {
            break;
        }
        dialogId = redirection.goto_dialog;
    }
    return dialogId;
}

std::string Util::GetDialogStage(const std::string& npcId, const std::string& dialogId) {
    StoryHelper story;
    // Creating the helper fills the property table if it is still empty; the static lookup below
    // does not load it.
    PlotDialogHelper properties;
    // With a count of 2 for NPC "bob", the talk tried is "bob-3". The sum is made in 64 bits so
    // that the largest count cannot overflow.
    const int64_t next = static_cast<int64_t>(Koboru::GameRecord::getInstance().GetSystemItemCount(npcId)) + 1;
    if (StoryHelper::hasTalkSetting(npcId + "-" + std::to_string(next))) {
        return std::to_string(next);
    }
    const int repeatMax = PlotDialogHelper::getPlotDialogSetting(dialogId).repeat_max;
    // The number is drawn even when there are no repeatable talks, so the shared generator
    // advances once on this path regardless. A draw of 7 with a maximum of 3 gives 7 % 3 + 1 = 2,
    // hence "r2".
    const int32_t draw = engine::Random::shared().next();
    // Without repeatable talks there is nothing to draw from; "r1" then normally names no talk either, and the
    // talk scene falls back to its default talk.
    const int stage = repeatMax > 0 ? draw % repeatMax + 1 : 1;
    return kRepeatablePrefix + std::to_string(stage);
}

std::string Util::GetDialogTmxLayer(const std::string& dialogId) {
    PlotDialogHelper properties;
    return PlotDialogHelper::getPlotDialogSetting(dialogId).tmx_layer;
}

// Home is always open, two planets open once their marker has been counted at least once, and any
// other name is refused.
bool Util::CheckPlanetCanTrip(const std::string& planet) {
    if (planet == kHomePlanet) {
        return true;
    }
    const auto& record = Koboru::GameRecord::getInstance();
    if (planet == kJapandesu) {
        return record.GetSystemItemCount(kJapandesuMarker) > 0;
    }
    if (planet == kPrairie) {
        return record.GetSystemItemCount(kPrairieMarker) > 0;
    }
    return false;
}
