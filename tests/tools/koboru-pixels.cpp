// koboru-pixels: the picture checks of end-to-end runs that edit a pack under a running game.
//   koboru-pixels paint IN.png OUT.png R G B        a picture of IN's size in one opaque colour
//   koboru-pixels count FILE.png X Y W H R G B      how many pixels of the rectangle (pixels, top-left origin)
//                                                   are that colour, each channel within kTolerance
//   koboru-pixels halve IN.png OUT.png              IN at half its size (each pixel the mean of four), opaque
//                                                   RGB: how the gallery's older screenshots were made small

#include "engine/render/Image.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Scaled and blended drawing moves a channel by a step or two.
constexpr int kTolerance = 8;

constexpr const char* kUsageText = "usage: koboru-pixels paint IN.png OUT.png R G B\n"
                                   "       koboru-pixels count FILE.png X Y W H R G B\n"
                                   "       koboru-pixels halve IN.png OUT.png\n";

// Accepts a whole decimal argument from 0 to 1048576 and leaves out untouched otherwise. An empty
// text stops at end == text, "12px" at the leftover 'p', and a value too big for long comes back
// from strtol as LONG_MAX, which the upper bound turns away.
bool number(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1 << 20) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Reads count arguments from args without checking that they exist; the argc tests in main
// guarantee that.
bool numbers(char** args, int count, std::vector<int>& out) {
    out.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        if (!number(args[i], out[static_cast<size_t>(i)])) {
            return false;
        }
    }
    return true;
}

bool load(const char* path, engine::Image& image) {
    if (!image.initWithImageFile(path)) {
        std::fprintf(stderr, "koboru-pixels: %s is not a readable PNG\n", path);
        return false;
    }
    // Colours are compared and averaged as straight RGB, so premultiplied channels are divided
    // back by alpha first.
    if (image.isPremultiplied()) {
        image.unpremultiplyAlpha();
    }
    return true;
}

int paint(char** args) {
    std::vector<int> rgb;
    engine::Image in;
    if (!numbers(args + 2, 3, rgb)) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    if (!load(args[0], in)) {
        return kFailed;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(in.getWidth()) * static_cast<size_t>(in.getHeight()) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(rgb[0]);
        pixels[i + 1] = static_cast<uint8_t>(rgb[1]);
        pixels[i + 2] = static_cast<uint8_t>(rgb[2]);
        pixels[i + 3] = 255;
    }
    engine::Image out;
    if (!out.initWithRawData(pixels.data(), in.getWidth(), in.getHeight()) || !out.saveToFile(args[1])) {
        std::fprintf(stderr, "koboru-pixels: cannot write %s\n", args[1]);
        return kFailed;
    }
    return kOk;
}

int count(char** args) {
    std::vector<int> v;
    engine::Image image;
    if (!numbers(args + 1, 7, v)) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    if (!load(args[0], image)) {
        return kFailed;
    }
    // v holds X Y W H R G B in that order. x1 and y1 are exclusive ends, and with both terms at
    // most 1048576 the sums fit in an int.
    const int x0 = v[0], y0 = v[1], x1 = v[0] + v[2], y1 = v[1] + v[3];
    const std::vector<uint8_t>& data = image.getData();
    long found = 0;
    // The part beyond the right or bottom edge is skipped. number() has already refused negative
    // origins, so no lower clip is needed; a rectangle wholly outside counts 0.
    for (int y = y0; y < y1 && y < image.getHeight(); ++y) {
        for (int x = x0; x < x1 && x < image.getWidth(); ++x) {
            const uint8_t* p =
                &data[(static_cast<size_t>(y) * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4];
            // Alpha is not compared. A wanted red of 200 matches 192 to 208.
            if (std::abs(p[0] - v[4]) <= kTolerance && std::abs(p[1] - v[5]) <= kTolerance &&
                std::abs(p[2] - v[6]) <= kTolerance) {
                ++found;
            }
        }
    }
    std::printf("%ld\n", found);
    return kOk;
}

int halve(char** args) {
    engine::Image in;
    if (!load(args[0], in)) {
        return kFailed;
    }
    // An odd last column or row is dropped: width 641 gives 320, and the rightmost column read is
    // 2 * 319 + 1 = 639.
    const int width = in.getWidth() / 2;
    const int height = in.getHeight() / 2;
    const std::vector<uint8_t>& data = in.getData();
    const auto at = [&](int x, int y, int c) {
        return int(data[(static_cast<size_t>(y) * static_cast<size_t>(in.getWidth()) + static_cast<size_t>(x)) * 4 +
                        static_cast<size_t>(c)]);
    };
    // The fill of 255 sets alpha, since the loop below writes just channels 0 to 2.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds the mean to nearest, halves upward: a sum of 10 gives 12 / 4 =
                // 3. Four channels of 255 give 1022 / 4 = 255, so the cast loses nothing.
                pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                       static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    engine::Image out;
    // A source one pixel wide or high halves to 0 and fails here before an image is made.
    if (width == 0 || height == 0 || !out.initWithRawData(pixels.data(), width, height) ||
        !out.saveToFile(args[1], false)) {
        std::fprintf(stderr, "koboru-pixels: cannot write %s\n", args[1]);
        return kFailed;
    }
    return kOk;
}

} // namespace

// argc counts the program and the command too, so paint's five arguments make 7, and argv + 2 puts
// the first file at args[0].
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "paint" && argc == 7) {
        return paint(argv + 2);
    }
    if (command == "count" && argc == 10) {
        return count(argv + 2);
    }
    if (command == "halve" && argc == 4) {
        return halve(argv + 2);
    }
    std::fputs(kUsageText, stderr);
    return kUsage;
}
