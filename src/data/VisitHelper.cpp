/*
 * Loads the visit catalogue from JSON into two parallel tables: a map for lookup by id and a list
 * that keeps the file's order, which the sorted map would lose. The constructor loads both through
 * LoadFromString, and the static getters return copies, so callers create an instance first and
 * cannot alter the shared tables.
 */
#include "data/VisitHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <utility>

namespace {
constexpr const char* kVisitFile = "misc/visit.json";
} // namespace

std::map<std::string, VisitSetting> VisitHelper::visitSettingMap;
std::vector<std::string> VisitHelper::visitList;

VisitHelper::VisitHelper() {
    // The map alone decides whether to load; a failed or empty load leaves it empty, so the next
    // construction tries again.
    if (!visitSettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kVisitFile));
}

std::vector<std::string> VisitHelper::getVisitList() {
    return visitList;
}

VisitSetting VisitHelper::getVisitSetting(const std::string& visitId) {
    const auto it = visitSettingMap.find(visitId);
    return it == visitSettingMap.end() ? VisitSetting{} : it->second;
}

bool VisitHelper::LoadFromString(std::string_view text) {
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kVisitFile)) {
        return false;
    }
    // A text that parses to something other than an object is accepted and adds nothing.
    if (!document.IsObject()) {
        return true;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        const std::string id(entry.name.GetString(), entry.name.GetStringLength());
        const rapidjson::Value& v = entry.value;
        VisitSetting s;
        s.name = getString(v, "name");
        s.picture = getString(v, "picture");
        s.desc = getString(v, "desc");
        s.visit_1 = getString(v, "visit_1");
        s.visit_2 = getString(v, "visit_2");
        s.visit_3 = getString(v, "visit_3");
        s.collection_condition = getString(v, "collection_condition");
        // For an id seen before, the later settings replace the earlier ones while the list gains
        // a second entry, so both entries resolve to the same settings.
        visitSettingMap[id] = std::move(s);
        visitList.push_back(id);
    }
    return true;
}

void VisitHelper::Reset() {
    visitSettingMap.clear();
    visitList.clear();
}
