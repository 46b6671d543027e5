/*
 * Keeps a picture in up to two places, a memory copy and a GL texture, and brings the GL side up
 * to date only when getGLName is called. The init methods end in adoptPixels, which resets the old
 * state and takes the new pixels. Later changes are just recorded, as a dirty flag for filters and
 * a span of rows for pixels. A GL name counts only in the context generation that made it; after
 * that the texture is uploaded anew from memory, from its source file, or as blank pixels.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

namespace {

// A scale of 0 or less means "use the Director's factor", with 1 as the last resort, so the result
// is always positive and can be divided by.
float resolveScale(float contentScale) {
    if (contentScale > 0.0f) {
        return contentScale;
    }
    const float factor = Director::getInstance().getContentScaleFactor();
    return factor > 0.0f ? factor : 1.0f;
}

void premultiply(std::vector<uint8_t>& pixels) {
    // Sheets are mostly opaque or empty pixels; only the edges in between need the arithmetic.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) {
            continue;
        }
        if (a == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            // Rounds to nearest: 100 at alpha 64 gives 6527 / 255 = 25.
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
        }
    }
}

// Also keeps byte counts in range: 16384 x 16384 x 4 is 2^30, which fits even a 32-bit size_t.
constexpr int kMaxSide = 16384;

} // namespace

Texture2D* Texture2D::create() {
    auto* texture = new Texture2D();
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    releaseGLName();
}

// Must be called after the pixels are set, because adoptPixels clears the path. With a path known,
// the memory copy of an uploaded texture is dropped, as the file can supply it again; before the
// upload it is kept, and upload() drops it.
void Texture2D::setSourceFile(const std::string& fullPath) {
    _sourceFile = fullPath;
    if (!_sourceFile.empty() && hasGLName() && !_gpuAuthoritative) {
        releasePixels();
    }
}

void Texture2D::setMemoryOwner(MemoryOwner owner) {
    _pixelCharge.setOwner(owner);
}

void Texture2D::releasePixels() {
    // Swapping with an empty vector frees the allocation, which clear() would keep.
    std::vector<uint8_t>().swap(_pixels);
    chargePixels();
}

// For textures whose GL content has moved on from the memory copy. Once the context is lost the
// picture cannot be restored, and upload() then starts from blank pixels.
void Texture2D::markGPUAuthoritative() {
    _gpuAuthoritative = true;
    // Only the GL copy holds the picture now; the memory copy is never used again.
    releasePixels();
}

void Texture2D::pixelRowsChanged(int top, int count) {
    const int bottom = std::min(_pixelsHigh, top + count);
    top = std::max(0, top);
    if (bottom <= top) {
        return;
    }
    if (_changedBottom <= _changedTop) {
        _changedTop = top;
        _changedBottom = bottom;
    } else {
        _changedTop = std::min(_changedTop, top);
        _changedBottom = std::max(_changedBottom, bottom);
    }
}

bool Texture2D::initWithImage(const Image& image, float contentScale) {
    return initWithData(image.getData().data(), image.getWidth(), image.getHeight(), image.isPremultiplied(),
                        contentScale);
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied, float contentScale) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        // Passes on an empty picture instead of returning at once, so that a bad input also clears
        // what the texture held before.
        return initWithPixels({}, 0, 0, true, contentScale);
    }
    return initWithPixels(std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4), width, height,
                          premultiplied, contentScale);
}

bool Texture2D::initWithPixels(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied,
                               float contentScale) {
    return adoptPixels(std::move(rgba), width, height, PixelFormat::RGBA8888, premultiplied, contentScale);
}

// Everything old is dropped before the new input is checked, so a failure leaves an empty texture
// of size zero. The buffer must match width, height and format exactly. The filter choice in
// _antialias survives.
bool Texture2D::adoptPixels(std::vector<uint8_t>&& pixels, int width, int height, PixelFormat format,
                            bool premultiplied, float contentScale) {
    releaseGLName();
    releasePixels();
    _pixelsWide = _pixelsHigh = 0;
    _contentSize = Size::ZERO;
    _sourceFile.clear();
    // Set before the size check, because getBytesPerPixel() takes no argument and has to go by the
    // stored format.
    _format = format;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        pixels.size() != static_cast<size_t>(width) * height * getBytesPerPixel()) {
        return false;
    }
    _pixels = std::move(pixels);
    chargePixels();
    // premultiply() walks four-byte pixels, so two-byte formats are kept as given.
    if (!premultiplied && format == PixelFormat::RGBA8888) {
        premultiply(_pixels);
    }
    _pixelsWide = width;
    _pixelsHigh = height;
    _contentScale = resolveScale(contentScale);
    // The size in design units: 300 pixels at scale 2 are 150 units.
    _contentSize = Size{width / _contentScale, height / _contentScale};
    _gpuAuthoritative = false;
    // Nothing is pending for a fresh texture: its first upload sets the filters and sends all
    // rows.
    _parametersDirty = false;
    _changedTop = _changedBottom = 0;
    return true;
}

// Unlike initWithData, a bad size returns before anything is touched, and the texture keeps its
// earlier content.
bool Texture2D::initEmpty(int width, int height, float contentScale, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    // Worked out from the parameter, since the stored format is still the old one until
    // adoptPixels runs.
    const int bytesPerPixel = format == PixelFormat::LuminanceAlpha ? 2 : 4;
    return adoptPixels(std::vector<uint8_t>(static_cast<size_t>(width) * height * bytesPerPixel, 0), width, height,
                       format, true, contentScale);
}

void Texture2D::setAliasTexParameters() {
    // The flag is only ever raised here, so switching to alias and back before the next getGLName
    // costs one redundant filter update but cannot lose a change.
    _parametersDirty = _parametersDirty || _antialias;
    _antialias = false;
}

void Texture2D::setAntiAliasTexParameters() {
    _parametersDirty = _parametersDirty || !_antialias;
    _antialias = true;
}

// Also false while no context is current, even if the name would still be good in its own.
bool Texture2D::hasGLName() const {
    return _glName != 0 && _glGeneration == gl::generation() && gl::current();
}

// The point where pending work reaches GL, so it must run with the context current before the
// texture is drawn. It binds the texture only when it has something to update; callers have to
// bind it themselves.
uint32_t Texture2D::getGLName(const gl::Functions& gl) {
    if (!isValid()) {
        return 0;
    }
    if (!hasGLName()) {
        // A name from an earlier context is forgotten, not deleted, as the number may mean
        // something else in the present one.
        _glName = 0;
        upload(gl);
    } else {
        if (_parametersDirty) {
            gl.BindTexture(gl::TEXTURE_2D, _glName);
            const gl::GLint filter = _antialias ? gl::LINEAR : gl::NEAREST;
            gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
            gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
        }
        uploadChangedRows(gl);
    }
    _parametersDirty = false;
    return _glName;
}

void Texture2D::uploadChangedRows(const gl::Functions& gl) {
    if (_changedBottom <= _changedTop) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(_pixelsWide) * getBytesPerPixel();
    // The memory copy may have been released, in which case the span is discarded without an
    // upload. For 100 RGBA pixels per row and rows 10..20, rowBytes is 400: at least 8000 bytes
    // must be there, and 10 rows are sent from offset 4000.
    if (!_gpuAuthoritative && _pixels.size() >= rowBytes * _changedBottom) {
        gl.BindTexture(gl::TEXTURE_2D, _glName);
        // GL assumes rows padded to 4 bytes by default; three two-byte pixels take 6 bytes and
        // would be read as 8.
        gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(gl::TEXTURE_2D, 0, 0, _changedTop, _pixelsWide, _changedBottom - _changedTop, glFormat(),
                         gl::UNSIGNED_BYTE, _pixels.data() + rowBytes * _changedTop);
    }
    _changedTop = _changedBottom = 0;
}

unsigned Texture2D::glFormat() const {
    return _format == PixelFormat::LuminanceAlpha ? gl::LUMINANCE_ALPHA : gl::RGBA;
}

// Creates the GL texture and fills it from the first source that fits: the memory copy, the reread
// file, or zeros. The storage is thus defined even when no picture can be found.
void Texture2D::upload(const gl::Functions& gl) {
    const size_t bytes = static_cast<size_t>(_pixelsWide) * _pixelsHigh * getBytesPerPixel();
    // A file's texture whose memory copy went with an earlier context reads its file again.
    std::vector<uint8_t> reread;
    if (!_gpuAuthoritative && _pixels.size() != bytes && !_sourceFile.empty()) {
        Image image;
        // The texture may keep only the top-left part of its file (a sheet cut to its frames).
        if (TextureCache::decodeTextureFile(_sourceFile, image)) {
            image.cropToTopLeft(_pixelsWide, _pixelsHigh);
        }
        // A file that no longer yields the expected size is ignored, since the texture's size and
        // its users' coordinates are already fixed.
        if (image.getWidth() == _pixelsWide && image.getHeight() == _pixelsHigh) {
            // Read before takeData, which empties the image.
            const bool premultiplied = image.isPremultiplied();
            reread = image.takeData();
            if (!premultiplied) {
                premultiply(reread);
            }
        }
    }
    gl.GenTextures(1, &_glName);
    _glGeneration = gl::generation();
    gl.BindTexture(gl::TEXTURE_2D, _glName);
    const gl::GLint filter = _antialias ? gl::LINEAR : gl::NEAREST;
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so texture coordinate v = 0 is the top of the picture.
    const uint8_t* source = nullptr;
    std::vector<uint8_t> blank;
    if (!_gpuAuthoritative && _pixels.size() == bytes) {
        source = _pixels.data();
    } else if (reread.size() == bytes) {
        source = reread.data();
    } else {
        blank.assign(bytes, 0);
        source = blank.data();
    }
    // OpenGL ES 2.0 requires the internal format to equal the pixel format, so one value serves
    // both.
    const auto format = static_cast<gl::GLenum>(glFormat());
    gl.TexImage2D(gl::TEXTURE_2D, 0, static_cast<gl::GLint>(format), _pixelsWide, _pixelsHigh, 0, format,
                  gl::UNSIGNED_BYTE, source);
    _uploadCharge.set(bytes);
    // The full upload included any changed rows, so none are left to send.
    _changedTop = _changedBottom = 0;
    // From here the file stands in for the memory copy, which saves holding the pixels twice.
    if (!_sourceFile.empty()) {
        releasePixels();
    }
}

// Safe to call repeatedly and without a context: the GL delete happens only for a name that is
// valid now, while the name and the upload charge are reset in either case.
void Texture2D::releaseGLName() {
    if (hasGLName()) {
        gl::current()->DeleteTextures(1, &_glName);
    }
    _glName = 0;
    _glGeneration = 0;
    _uploadCharge.set(0);
}

} // namespace engine
