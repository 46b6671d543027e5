#pragma once

#include "data/VisitSetting.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Holds the visit catalogue of the collection book: visits by id and the ids in file order. Constructing one
// loads "misc/visit.json" while the table is empty; lookups are static and never load.
class VisitHelper {
public:
    VisitHelper();

    // Visit ids in file order; an id repeated in the file is listed again.
    static std::vector<std::string> getVisitList();
    static VisitSetting getVisitSetting(const std::string& visitId);

    // Adds the visits of a catalogue text; false (tables unchanged) when it does not parse.
    static bool LoadFromString(std::string_view text);
    // Empties both tables (tests only).
    static void Reset();

private:
    static std::map<std::string, VisitSetting> visitSettingMap;
    static std::vector<std::string> visitList;
};
