#pragma once

#include "lint/ContentPack.h"
#include "lint/LintReport.h"
#include "lint/RequiredContent.h"
#include "lint/SpriteFrameIndex.h"

#include <rapidjson/document.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TextMeasure;
struct TextFrame;

// Checks a content pack against the rules the game relies on and reports every broken one as file, place and
// rule. Tables are loaded through the game's own loaders (so the lint agrees with what the game reads) and also
// read raw, for what the loaders do not keep (member types, repeated ids, the full list of ids). Run() points the
// engine's file access at the pack and replaces the game's catalogue tables and quest manager with the pack's;
// the previous search paths are restored afterwards.
class ContentLinter {
public:
    // The game's content scale factor: object coordinates of a map times this are map pixels.
    static constexpr float kContentScale = 2.0f;

    struct Summary {
        size_t tables = 0;
        size_t maps = 0;
        size_t sheets = 0;
        size_t frames = 0;
        size_t talks = 0;
        size_t quests = 0;
    };

    static constexpr const char* kItemFile = "misc/item.json";
    static constexpr const char* kLevelFile = "misc/level.json";
    static constexpr const char* kPhysicalFile = "misc/physical.json";
    static constexpr const char* kVisitFile = "misc/visit.json";
    static constexpr const char* kPropertyFile = "story/chapter1_property.json";
    static constexpr const char* kStoryFile = "story/chapter1.json";
    static constexpr const char* kQuestFile = "story/quest.json";

    explicit ContentLinter(std::string packDir, RequiredContent required = RequiredContent::Builtin());

    // Runs every check once; later calls give the same report.
    const LintReport& Run();
    const LintReport& report() const { return _report; }
    Summary summary() const;

    // What the checks share, valid while a run loads the pack.
    LintReport& report() { return _report; }
    // Lookups in a table that did not load answer true: that table's problem is reported once, not at every
    // reference into it.
    bool hasItem(const std::string& id) const { return !loaded(kItemFile) || _itemIds.count(id) != 0; }
    bool hasKind(int kbid) const { return !loaded(kPhysicalFile) || _kinds.count(kbid) != 0; }
    bool hasLevel(const std::string& id) const { return !loaded(kLevelFile) || _levelIds.count(id) != 0; }
    bool hasQuest(const std::string& missionId) const { return !loaded(kQuestFile) || _questIds.count(missionId) != 0; }
    bool hasTalk(const std::string& talkId) const;
    bool hasQuestTalk(const std::string& talkId) const;
    bool hasFrame(std::string_view name) const { return _frames.hasFrame(name); }
    bool hasFile(std::string_view name) const { return _pack.exists(name); }
    // Every "tmx_layer" the dialog properties name: the layers a level may show besides its standard ones.
    const std::set<std::string>& dialogLayers() const { return _dialogLayers; }
    // The physics category bits of a kind (0 for a kind the table does not hold).
    int kindCategory(int kbid) const;

    // Reports a malformed condition or cost string, item ids the catalogue lacks and counters of things that do
    // not exist; true when the string is well formed.
    bool CheckCondition(const std::string& condition, const std::string& file, const std::string& place);
    void RequireFrame(const std::string& frame, const std::string& file, const std::string& place,
                      const std::string& what);
    // A picture must also decode; a picture that does not is reported once, at its own name.
    void RequirePicture(const std::string& path, const std::string& file, const std::string& place,
                        const std::string& what);
    void RequireSound(const std::string& path, const std::string& owner);
    void RequireFont(const std::string& path, const std::string& owner);
    void RequireProgram(const std::string& path, const std::string& owner);
    void RequireTalk(const std::string& talkId, const std::string& file, const std::string& place,
                     const std::string& what);
    void RequireQuestTalk(const std::string& talkId, const std::string& file, const std::string& place,
                          const std::string& what);
    // An NPC whose story talk the game opens; its dialogs must not run out of stages.
    void AddStoryNpc(const std::string& npcId, const std::string& file, const std::string& place);

private:
    struct NpcUse {
        std::string file;
        std::string place;
    };

    bool loaded(const char* file) const { return _loaded.count(file) != 0; }
    void LoadPack();
    bool LoadTable(const char* file, rapidjson::Document& document);
    void CollectIds();

    void CheckTextTables();
    void CheckItems();
    void CheckLevels();
    void CheckPhysical();
    void CheckVisits();
    void CheckPlotProperties();
    void CheckSkeleton();
    void CheckTalks(const rapidjson::Value& talks, const std::string& file, bool questTalks);
    void CheckTalkLine(const rapidjson::Value& line, const std::string& file, const std::string& place,
                       const std::string& talkId, bool questTalk);
    void CheckRedirections();
    void CheckQuests();
    void CheckMaps();
    void CheckStoryDialogs();
    void CheckRequired();
    // Texts the screens show on one line in a frame, measured in the shipped font against that frame's width.
    void CheckTextFit();
    // Item, visit and level names in the cells and dialogs that show them, in every language.
    void CheckTableTextFit(TextMeasure& measure);
    // Reports a text that overflows its frame; true when it fits.
    bool CheckFit(TextMeasure& measure, const TextFrame& frame, const std::string& text, const std::string& file,
                  const std::string& place);
    void CheckDuplicateMembers(const rapidjson::Value& object, const std::string& file);

    ContentPack _pack;
    RequiredContent _required;
    LintReport _report;
    SpriteFrameIndex _frames;
    bool _ran = false;
    // The photo frame every photo script shows is checked at the first one.
    bool _photoFrameChecked = false;

    std::array<rapidjson::Document, 2> _lang;
    rapidjson::Document _items, _levels, _physical, _visits, _story, _meta, _properties, _quest;
    size_t _tableCount = 0;
    size_t _mapCount = 0;

    // Tables that parsed; checks of a missing table's content would only repeat that it is missing.
    std::set<std::string> _loaded;
    // Pictures whose bytes have been checked.
    std::set<std::string> _decoded;
    std::set<std::string> _itemIds, _levelIds, _questIds, _questTalkIds, _dialogLayers;
    std::map<int, int> _kindCategories;
    std::set<int> _kinds;
    // NPC id -> where the game first meets it.
    std::map<std::string, NpcUse> _storyNpcs;
};
