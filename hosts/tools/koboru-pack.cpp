// koboru-pack: makes a ".pvr.ccz" texture archive from a PNG for the content pipeline (and turns one back into
// a PNG to check it). The key is the build's texture-archive key, four 32-bit words.

#include "engine/render/Image.h"
#include "engine/render/TextureArchive.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: koboru-pack --key K0,K1,K2,K3 INPUT.png OUTPUT.pvr.ccz\n"
    "       koboru-pack --key K0,K1,K2,K3 --unpack INPUT.pvr.ccz OUTPUT.png\n"
    "  K0..K3  the 128-bit texture-archive key as four 32-bit words (decimal or 0x hexadecimal)\n";

// False means the file could not be opened. An empty file still gives true with no bytes, so
// callers must check what they make of the contents.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

// Reads every argument first, then converts in memory and opens the output last, so a failed
// conversion leaves an existing output file untouched. Bad arguments exit with 2, failed work with
// 1.
int main(int argc, char** argv) {
    engine::xxtea::Key key{};
    bool haveKey = false;
    bool unpack = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --key in last place has no value, fails this test and ends in the unknown-option
        // branch below.
        if (arg == "--key" && i + 1 < argc) {
            if (!engine::TextureArchive::parseKey(argv[++i], key)) {
                std::fprintf(stderr, "koboru-pack: the key must be four 32-bit words separated by commas\n");
                return kUsage;
            }
            haveKey = true;
        } else if (arg == "--unpack") {
            unpack = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsageText, stdout);
            return kOk;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "koboru-pack: unknown option %s\n%s", arg.c_str(), kUsageText);
            return kUsage;
        } else {
            // Order gives the paths their roles: the first is the input, the second the output, in
            // both directions.
            paths.push_back(arg);
        }
    }
    // Unpacking needs the key as much as packing does. For example, "--key 1,2,3,4 a.png" leaves
    // one path and stops here.
    if (!haveKey || paths.size() != 2) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    std::vector<uint8_t> input;
    if (!readFile(paths[0], input)) {
        std::fprintf(stderr, "koboru-pack: cannot read %s\n", paths[0].c_str());
        return kFailed;
    }
    std::vector<uint8_t> output;
    if (unpack) {
        std::string error;
        output = engine::TextureArchive::unpack(input.data(), input.size(), key, error);
        // An empty result is the sign of failure, and error then carries the reason that is
        // printed.
        if (output.empty()) {
            std::fprintf(stderr, "koboru-pack: %s: %s\n", paths[0].c_str(), error.c_str());
            return kFailed;
        }
    } else {
        // The image is decoded only to check the input. pack below receives the original file
        // bytes, not the decoded pixels, so the archive is made from the PNG itself.
        engine::Image image;
        if (!image.initWithImageData(input.data(), input.size())) {
            std::fprintf(stderr, "koboru-pack: %s is not a readable PNG\n", paths[0].c_str());
            return kFailed;
        }
        output = engine::TextureArchive::pack(input, key);
        if (output.empty()) {
            std::fprintf(stderr, "koboru-pack: %s is too large to pack\n", paths[0].c_str());
            return kFailed;
        }
    }
    if (!writeFile(paths[1], output)) {
        std::fprintf(stderr, "koboru-pack: cannot write %s\n", paths[1].c_str());
        return kFailed;
    }
    return kOk;
}
