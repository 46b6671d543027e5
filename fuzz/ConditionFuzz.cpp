#include "DataFuzzSupport.h"
#include "data/ItemHelper.h"
#include "data/Util.h"
#include "record/GameRecord.h"

// Checks, shows and pays arbitrary condition strings against a small record that is restored for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    data_fuzz::usePrivateWritableDirectory();
    ItemHelper::LoadFromString(R"({"1": {"name": "One"}, "7": {"name": "Seven"}, "301": {"name": "Wool"}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string condition(reinterpret_cast<const char*>(data), size);
    auto& record = Koboru::GameRecord::getInstance();
    record.money = 120;
    record.bag.clear();
    record.bag[7] = {7, 3, 1};
    record.bag[301] = {301, 2, 0};
    record.systemItem.clear();
    record.SetSystemItemCount("a", 1);

    const bool holds = Util::CheckCondition(condition);
    Util::GetConditionString(condition, "、", true);
    Util::GetConditionString(condition, "\n", false);
    Util::PayCondition(condition);
    // Paying never credits, and never takes a placed piece.
    if (record.money > 120 || record.money < 0 || record.GetItemCount(7) > 3 || record.GetItemCount(301) > 2 ||
        record.GetItemUsedInRoomCount(7) != 1 || record.GetUsableItemCount(7) < 0) {
        __builtin_trap();
    }
    (void)holds;
    return 0;
}
