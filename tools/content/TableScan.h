#pragma once

#include "Report.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace content {

// What the art and map builds need to know from the data tables (item, physical, level, visit, story and quest
// files, and the tables' own list of picture names): every picture they name, with the kind of thing it shows,
// the clothes the cat's skeleton must dress in, the physical kinds a map may use and every level that needs a
// map. A table that is missing or does not parse leaves its part empty with a warning.
class TableScan {
public:
    struct Kind {
        int kbid = 0;
        std::string picture;
        std::string physicalName;
        bool customShape = false;
        int categoryBits = 0;
        std::string animationName;
        int animationFrames = 0;
    };
    struct Clothes {
        int id = 0;
        int typeCode = 0; // 6 hat, 7 foot, 8 neck
        std::string picture;
    };
    // A line of the tables' own picture list: name, size in texture pixels, and where it goes.
    struct ListedPicture {
        std::string name;
        int pixelWidth = 0;
        int pixelHeight = 0;
        enum class Place { Sheet, File, Attachment } place = Place::Sheet;
        std::string target; // the sheet, or the skeleton an attachment belongs to
        std::string note;
        std::string where;
    };
    struct Level {
        std::string key;
        std::string section;
        std::string type;
        std::vector<std::string> npcs; // npcid, npc1..npc3 that are not empty
    };

    void scan(const std::string& assetsDir, Report& report);

    // Frame name -> category ("item", "object", "visit", "portrait", "other"); files under "images/" are in
    // pictureFiles instead.
    const std::map<std::string, std::string>& frames() const { return _frames; }
    const std::set<std::string>& pictureFiles() const { return _pictureFiles; }
    const std::map<int, Kind>& kinds() const { return _kinds; }
    const std::vector<Clothes>& clothes() const { return _clothes; }
    const std::vector<Level>& levels() const { return _levels; }
    // Dialog id -> extra map layer ("tmx_layer" of the plot-dialog properties), only the non-empty ones.
    const std::map<std::string, std::string>& dialogLayers() const { return _dialogLayers; }
    const std::vector<ListedPicture>& listedPictures() const { return _listed; }

private:
    void addPicture(const std::string& name, const std::string& category);
    void scanItems(const std::string& file, Report& report);
    void scanPhysical(const std::string& file, Report& report);
    void scanLevels(const std::string& file, Report& report);
    void scanVisits(const std::string& file, Report& report);
    void scanTalks(const std::string& file, Report& report);
    void scanProperties(const std::string& file, Report& report);
    void scanPictureList(const std::string& file, Report& report);

    std::map<std::string, std::string> _frames;
    std::set<std::string> _pictureFiles;
    std::map<int, Kind> _kinds;
    std::vector<Clothes> _clothes;
    std::vector<Level> _levels;
    std::map<std::string, std::string> _dialogLayers;
    std::vector<ListedPicture> _listed;
};

} // namespace content
