/*
 * Holds a picture as one tightly packed block of four-byte pixels and moves it between PNG bytes,
 * raw memory and files. Loading and saving files are thin layers over the in-memory decoder and
 * encoder, and a failed load leaves the image without pixels. The premultiplied flag travels with
 * the pixels and turns a repeated alpha conversion into a no-op. Methods that replace or shrink
 * the buffer set the memory charge again from its capacity.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// Pictures larger than this on a side are refused: no texture of ours comes near it, and it bounds the memory a
// damaged or hostile header can ask for.
constexpr int kMaxSide = 16384;

} // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

bool Image::isPNG(const uint8_t* data, size_t length) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data && length >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

// A failed read must clear the old picture here; a failed decode needs no such step, because
// initWithImageData empties the image before it looks at the bytes.
bool Image::initWithImageFile(std::string_view filename) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(filename);
    if (bytes.empty()) {
        logAt(LogLevel::Warning, "image: cannot read \"%.*s\"", static_cast<int>(filename.size()), filename.data());
        _data.clear();
        _width = _height = 0;
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        logAt(LogLevel::Warning, "image: \"%.*s\" is not a readable PNG", static_cast<int>(filename.size()),
              filename.data());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    _data.clear();
    _width = _height = 0;
    _premultiplied = false;
    if (!isPNG(data, length)) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        return false;
    }
    // The size is checked between reading the header and allocating, so the header alone cannot
    // cause a huge allocation. Leaving at this point needs png_image_free, since the read was
    // begun but not finished.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // Asking for this format makes libpng expand palette, grey and 16-bit pictures to four bytes
    // per pixel. A row stride of 0 in the read below means rows without padding, top row first.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _data = std::move(pixels);
    _charge.set(_data.capacity());
    return true;
}

// Copies the pixels and takes the caller's word for premultiplied. The old buffer is cleared
// first, so rgba must not point into this image's own data.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    _data.clear();
    _width = _height = 0;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    _data.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    _charge.set(_data.capacity());
    return true;
}

// The flag of isPremultiplied() is not reset here, but a caller does best to read it before taking
// the pixels, as Texture2D::upload does.
std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> data = std::move(_data);
    _data.clear();
    _width = _height = 0;
    _charge.set(0);
    return data;
}

void Image::cropToTopLeft(int width, int height) {
    width = width > 0 && width < _width ? width : _width;
    height = height > 0 && height < _height ? height : _height;
    if (width == _width && height == _height) {
        return;
    }
    // Cropping 4 x 3 to 3 x 2 gives from = 16 and to = 12: row 1 moves from bytes 16..27 to
    // 12..23. These ranges overlap, hence memmove. Row 0 is already in place.
    const size_t from = static_cast<size_t>(_width) * 4, to = static_cast<size_t>(width) * 4;
    // Row by row towards the front: a row never lands on one not yet moved.
    for (size_t row = 1; row < static_cast<size_t>(height); ++row) {
        std::memmove(_data.data() + row * to, _data.data() + row * from, to);
    }
    _data.resize(to * height);
    // Without this the vector would keep its old allocation, and the charge, which counts
    // capacity, would not fall.
    _data.shrink_to_fit();
    _charge.set(_data.capacity());
    _width = width;
    _height = height;
}

void Image::premultiplyAlpha() {
    if (_premultiplied) {
        return;
    }
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        const unsigned a = _data[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 =
            // 100.
            _data[i + c] = static_cast<uint8_t>((_data[i + c] * a + 127) / 255);
        }
    }
    _premultiplied = true;
}

// The inverse of premultiplyAlpha only up to rounding: 100 at alpha 128 gives 25564 / 128 = 199,
// where the colour had been 200. Fully transparent pixels have lost their colour and become black.
void Image::unpremultiplyAlpha() {
    if (!_premultiplied) {
        return;
    }
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        const unsigned a = _data[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            if (a == 0) {
                _data[i + c] = 0;
            } else {
                const unsigned v = (_data[i + c] * 255u + a / 2) / a;
                // A colour greater than its alpha would exceed a byte: 200 at alpha 100 gives 510,
                // stored as 255.
                _data[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
    }
    _premultiplied = false;
}

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends inwards; the middle row of an odd height stays put, and an empty
    // image never enters the loop.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = _data.data() + top * stride;
        uint8_t* b = _data.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

std::vector<uint8_t> Image::encodePNG(bool isRGBA) const {
    if (_data.empty()) {
        return {};
    }
    // Works on a copy, so the image keeps its own pixels and alpha form. The conversion back to
    // straight alpha must come before alpha is dropped, as it divides by it.
    std::vector<uint8_t> pixels = _data;
    if (_premultiplied) {
        Image straight;
        straight.initWithRawData(pixels.data(), _width, _height, true);
        straight.unpremultiplyAlpha();
        pixels = std::move(straight._data);
    }
    if (!isRGBA) {
        size_t out = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            // Packing in place is sound because out never passes i: the second pixel is read from
            // bytes 4..6 and written to 3..5.
            pixels[out++] = pixels[i];
            pixels[out++] = pixels[i + 1];
            pixels[out++] = pixels[i + 2];
        }
        pixels.resize(out);
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = isRGBA ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first pass only computes the encoded size, the second writes into a buffer of that size.
    // The second call also sets size to the bytes written, to which the result is trimmed.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    encoded.resize(size);
    return encoded;
}

bool Image::saveToFile(const std::string& path, bool isRGBA) const {
    const std::vector<uint8_t> png = encodePNG(isRGBA);
    if (png.empty()) {
        logAt(LogLevel::Warning, "image: cannot encode \"%s\"", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance().writeDataToFile(png, path)) {
        logAt(LogLevel::Warning, "image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
