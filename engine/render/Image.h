#pragma once

#include "engine/base/MemoryCounters.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded pixels: RGBA8888, rows from the top of the picture down, straight (not premultiplied) alpha unless
// isPremultiplied() says otherwise. Decodes PNG of any bit depth or colour type and encodes PNG with alpha.
class Image : public Ref {
public:
    // Images are also plain values (on the stack) where nothing needs to hold them.
    Image() = default;
    static Image* create();

    bool initWithImageFile(std::string_view filename);
    // PNG bytes; false (and an empty image) for anything else.
    bool initWithImageData(const uint8_t* data, size_t length);
    // Takes width * height * 4 bytes, top row first.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied = false);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _data; }
    std::vector<uint8_t>& getData() { return _data; }
    bool isPremultiplied() const { return _premultiplied; }
    bool isEmpty() const { return _data.empty(); }
    // Hands the pixels over (to a texture, without a copy) and leaves the image empty.
    std::vector<uint8_t> takeData();

    void premultiplyAlpha();
    void unpremultiplyAlpha();
    // Keeps the top-left width x height pixels; a side of 0, or one not smaller than the picture's, is kept whole.
    void cropToTopLeft(int width, int height);
    // Reverses the order of the rows (GL reads framebuffers bottom row first).
    void flipVertically();

    // PNG bytes of the picture with straight alpha (premultiplied pixels are converted back); with isRGBA
    // false the alpha channel is dropped. Empty on failure.
    std::vector<uint8_t> encodePNG(bool isRGBA = true) const;
    // Writes a PNG to an absolute path (atomically, through FileUtils).
    bool saveToFile(const std::string& path, bool isRGBA = true) const;

    static bool isPNG(const uint8_t* data, size_t length);

private:
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    std::vector<uint8_t> _data;
    MemoryCharge _charge{MemoryOwner::Images};
};

} // namespace engine
