#pragma once

#include "LevelMap.h"
#include "Report.h"

#include <map>
#include <string>

namespace content {

// Reads the compact text form of a level map (assets/manifest/levels/<level key>.txt):
//   tile 32x32                          tile size in pixels (default 32 x 32)
//   include <file>                      reads another file of the folder here (legends, shared properties)
//   property <name> <type> <value>      a map property (type string, int, float or bool)
//   legend <char> <kind> [flip]         what a character of the grids stands for
//   layer <name> [key=value...]         a tile layer; the following "|...|" rows are its grid, top row first
//   object <name> <col> <row> [<w> <h>] [key=value...]
//                                       an object of the "event" group; col and row count tiles from the map's
//                                       bottom-left corner (fractions allowed); values are typed by their text:
//                                       true/false bool, whole numbers int, other numbers float, else string
//                                       ("quotes" keep a number a string)
// In a grid, '.' and ' ' are empty cells. Every layer must have the same size, which is the map's size.
class LevelDescription {
public:
    explicit LevelDescription(std::string folder) : _folder(std::move(folder)) {}

    // Parses text (the named file's contents) into map; false after reporting what is wrong.
    bool parse(const std::string& text, const std::string& displayName, LevelMap& map, Report& report);
    bool parseFile(const std::string& file, const std::string& displayName, LevelMap& map, Report& report);

    // The type a bare value gets: "bool", "int", "float" or "string".
    static std::string typeOf(const std::string& value, bool quoted);

private:
    struct Legend {
        uint32_t kind = 0;
        bool flip = false;
    };
    bool parseLines(const std::string& text, const std::string& displayName, LevelMap& map, Report& report, int depth);
    bool finishLayer(LevelMap& map, std::vector<std::string>& rows, const std::string& where, Report& report);

    std::string _folder;
    std::map<char, Legend> _legend;
    int _openLayer = -1;
};

} // namespace content
