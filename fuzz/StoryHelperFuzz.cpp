/*
 * Splits the input into two tables, loads both into the story helper and looks up the names each
 * one holds.
 */
#include "DataFuzzSupport.h"
#include "story/StoryHelper.h"

// The input is the talk table, then a NUL byte, then the redirection table.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = data_fuzz::asText(data, size);
    const size_t cut = input.find('\0');
    const std::string_view talks = input.substr(0, cut);
    // Without a NUL the talk table takes the whole input. The test is needed because npos + 1
    // wraps to 0, which would pass the whole input as redirections too.
    const std::string_view redirections = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
    StoryHelper::Reset();
    StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, talks, redirections);
    std::vector<TalkSetting> lines;
    for (const auto& id : data_fuzz::topLevelNames(talks)) {
        if (!StoryHelper::hasTalkSetting(id) || !StoryHelper::getTalkSetting(id, lines)) {
            __builtin_trap();
        }
    }
    for (const auto& id : data_fuzz::topLevelNames(redirections)) {
        StoryHelper::getTalkCondtionSetting(id);
    }
    return 0;
}
