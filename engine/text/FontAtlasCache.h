#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class FontAtlas;

// The font atlases of the process, one per font file and pixel size, so glyphs are rasterised once however many
// labels show them. Fonts are found through FileUtils at each request (search paths may change); a missing name
// is logged once, and a file that exists but is no font is logged and not tried again. Also names the file that stands
// in for system font names ("Arial"), which the content does not ship.
class FontAtlasCache {
public:
    static constexpr const char* kDefaultSystemFontFile = "fonts/default.ttf";

    static FontAtlasCache& getInstance();
    // Drops every atlas the cache holds (labels keep theirs alive) and the singleton (tests, shutdown).
    static void destroyInstance();
    ~FontAtlasCache();
    FontAtlasCache(const FontAtlasCache&) = delete;
    FontAtlasCache& operator=(const FontAtlasCache&) = delete;

    // The atlas of the font at fontSize design units and the Director's content scale factor; null when the
    // file is missing or not a font, or the size is not positive.
    FontAtlas* getFontAtlasTTF(std::string_view fontFile, float fontSize);
    // A font name that is no file resolves to the system font file.
    std::string resolveSystemFont(std::string_view fontName) const;
    void setSystemFontFile(const std::string& file) { _systemFontFile = file; }
    const std::string& getSystemFontFile() const { return _systemFontFile; }

    size_t getAtlasCount() const { return _atlases.size(); }
    // Bytes of every cached atlas's pages, in memory and as uploaded to GL.
    size_t bytesHeld() const;
    void removeAllAtlases();

private:
    FontAtlasCache() = default;

    std::map<std::string, FontAtlas*, std::less<>> _atlases; // one reference each
    std::set<std::string, std::less<>> _unreadable;          // full paths
    std::set<std::string, std::less<>> _reported;            // names already logged as missing
    std::string _systemFontFile = kDefaultSystemFontFile;
};

} // namespace engine
