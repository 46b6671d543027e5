/*
 * Builds particle emitters from plists and draws each live particle as a rotated quad. create()
 * reads the plist and finds its directory, createWithDictionary() turns the settings into an
 * emitter and attaches the texture, and loadTexture() tries the named file before the image
 * embedded in the plist. An embedded image passes through base64 decoding and inflating as needed
 * and ends up in the texture cache. draw() takes the particles as the last update left them and
 * changes none of them.
 */
#include "engine/sprites/ParticleSystemQuad.h"

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <zlib.h>

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// An embedded particle image is small; this bounds what a damaged one can inflate to.
constexpr size_t kMaxEmbeddedImage = 16u << 20;

std::string stringMember(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// Inflates gzip or zlib data (the header tells which); empty on any error.
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& input) {
    // 15 asks for the largest window, and adding 32 makes zlib detect a gzip or zlib header by
    // itself.
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return {};
    }
    std::vector<uint8_t> output;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        output.insert(output.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        // Stops on output above the limit, and on input that has run out without filling the
        // chunk, which means the stream is truncated.
        if (output.size() > kMaxEmbeddedImage || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
            status = Z_DATA_ERROR;
        }
    }
    inflateEnd(&stream);
    // Only a stream that reached its end mark counts; partial output is thrown away.
    return status == Z_STREAM_END ? output : std::vector<uint8_t>{};
}

std::vector<uint8_t> embeddedImage(const std::string& data) {
    std::vector<uint8_t> bytes(data.begin(), data.end());
    const auto compressed = [](const std::vector<uint8_t>& b) {
        // Gzip starts with 1F 8B. A zlib header read as a big-endian number is a multiple of 31:
        // 78 9C is 30876, or 31 * 996.
        return b.size() >= 2 && ((b[0] == 0x1F && b[1] == 0x8B) || (b[0] == 0x78 && (b[0] * 256 + b[1]) % 31 == 0));
    };
    // A <string> holds base64 text; a <data> element arrives already decoded.
    if (!compressed(bytes) && !Image::isPNG(bytes.data(), bytes.size())) {
        std::string text;
        // Text in a plist may be wrapped and indented, so white space is stripped before decoding.
        for (char c : data) {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                text.push_back(c);
            }
        }
        bytes = base64::decode(text);
    }
    // Tested again because the base64 text may itself hold compressed bytes; a bare PNG passes
    // through unchanged.
    if (compressed(bytes)) {
        bytes = inflateAny(bytes);
    }
    return bytes;
}

} // namespace

Texture2D* ParticleSystemQuad::loadTexture(const ValueMap& dictionary, const std::string& directory) {
    const std::string name = stringMember(dictionary, "textureFileName");
    FileUtils& files = FileUtils::getInstance();
    if (!name.empty()) {
        // The file beside the plist wins over one found by the bare name; a file that exists but
        // does not load falls through to the next choice.
        for (const std::string& candidate : {directory + name, name}) {
            if (files.isFileExist(candidate)) {
                if (Texture2D* texture = TextureCache::getInstance().addImage(candidate)) {
                    return texture;
                }
            }
        }
    }
    const std::string data = stringMember(dictionary, "textureImageData");
    if (data.empty()) {
        return nullptr;
    }
    const std::string key = "particle:" + directory + (name.empty() ? std::string("embedded") : name);
    // Looked up before decoding, so later emitters with the same key skip the inflating.
    if (Texture2D* cached = TextureCache::getInstance().getTextureForKey(key)) {
        return cached;
    }
    const std::vector<uint8_t> png = embeddedImage(data);
    Image image;
    if (!image.initWithImageData(png.data(), png.size())) {
        logAt(LogLevel::Warning, "particles: the embedded texture of \"%s\" is not a readable image", name.c_str());
        return nullptr;
    }
    return TextureCache::getInstance().addImage(image, key);
}

ParticleSystemQuad* ParticleSystemQuad::create(std::string_view plist) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plist);
    const ValueMap dictionary = path.empty() ? ValueMap{} : PlistReader::readMapFromFile(path);
    if (dictionary.empty()) {
        logAt(LogLevel::Warning, "particles: cannot read \"%.*s\"", static_cast<int>(plist.size()), plist.data());
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    // The slash is kept because loadTexture() appends the file name directly: "fx/fire.plist"
    // gives "fx/".
    return createWithDictionary(dictionary, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const ValueMap& dictionary, const std::string& directory) {
    ParticleSystemQuad* system = createWithConfig(readConfig(dictionary));
    Texture2D* texture = loadTexture(dictionary, directory);
    if (!texture) {
        logAt(LogLevel::Warning, "particles: no texture for \"%s\"; drawing plain squares",
              stringMember(dictionary, "textureFileName").c_str());
    }
    system->setTexture(texture);
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const Config& config) {
    auto* system = new ParticleSystemQuad();
    system->initWithConfig(config);
    // The caller gets an autoreleased emitter and must retain it or add it to a parent to keep it.
    system->autorelease();
    return system;
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_particles.empty()) {
        return;
    }
    QuadCommand command;
    command.texture = _texture;
    command.blend = _config.blend;
    // Textures (and the plain white of untextured squares) are premultiplied, so the colour is premultiplied and
    // a source factor of source-alpha becomes one.
    if (command.blend.src == 0x0302) {
        command.blend.src = 1;
    }
    // Only FREE particles need the inverse; in the other modes particlePosition() ignores this
    // argument, so the inversion is saved.
    const AffineTransform worldToNode = _config.positionType == PositionType::FREE ? transform.invert() : transform;
    const float v0 = _config.flipTextureY ? 1.0f : 0.0f;
    const float v1 = 1.0f - v0;
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    for (const Particle& p : _particles) {
        const Vec2 centre = particlePosition(p, worldToNode);
        const float half = p.size * 0.5f;
        // Spin is clockwise.
        const float c = std::cos(-p.rotation * kRadians), s = std::sin(-p.rotation * kRadians);
        // The simulation keeps channels within 0 to 1, so the products fit a byte: red 1 at alpha
        // 0.5 gives lround(127.5) = 128.
        const Color4B color{static_cast<uint8_t>(std::lround(p.color.r * p.color.a * 255)),
                            static_cast<uint8_t>(std::lround(p.color.g * p.color.a * 255)),
                            static_cast<uint8_t>(std::lround(p.color.b * p.color.a * 255)),
                            static_cast<uint8_t>(std::lround(p.color.a * 255))};
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i selects right and bit 1 selects top, giving the order bottom left, bottom
            // right, top left, top right.
            const float dx = (i & 1) ? half : -half;
            const float dy = (i >> 1) ? half : -half;
            const Vec2 local{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
            const Vec2 world = transform.apply(local);
            command.quad[i] = QuadVertex{world.x, world.y, color, (i & 1) ? 1.0f : 0.0f, (i >> 1) ? v0 : v1};
        }
        renderer.submit(command);
    }
}

} // namespace engine
