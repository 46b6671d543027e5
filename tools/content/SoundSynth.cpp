/*
 * Turns the usable lines of a sound manifest into audio files and hands their bytes to the output
 * tree. build splits a line and takes one of two paths: a melody becomes a list of chords that
 * mpeg encodes frame by frame, while tones, notes and noise become float samples that wav packs.
 * The helpers keep no state between sounds, so a result depends only on its own line and, for
 * noise, on its line number. A bad line does not stop the ones after it.
 */
#include "SoundSynth.h"

#include "ArtManifest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Layer I at 32 kHz and 128 kbit/s: 48 four-byte slots per frame, never padded.
constexpr int kFrameBytes = 192;
constexpr int kSubbands = 32;
constexpr int kSamplesPerBand = 12;
constexpr int kSampleBits = 8;                                 // allocation code 7
constexpr double kSubbandWidth = SoundSynth::kMpegRate / 64.0; // 500 Hz
constexpr double kSubbandRate = SoundSynth::kMpegRate / 32.0;  // 1000 samples per second in each band

// Packs bits into bytes from the highest bit down, the order in which an MPEG stream is read.
// _count is the number of bits written so far; its remainder by 8 tells where in the last byte the
// next bit goes.
class BitWriter {
public:
    // Opens a new zero byte at each multiple of eight bits, so only the one bits have to be set.
    // On an empty writer put(0xFFF, 12) leaves FF F0, and the next four bits fill the rest of the
    // second byte.
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (_count % 8 == 0) {
                _bytes.push_back(0);
            }
            if ((value >> i) & 1u) {
                _bytes.back() = static_cast<uint8_t>(_bytes.back() | (0x80u >> (_count % 8)));
            }
            ++_count;
        }
    }
    // Only ever grows the buffer, so the caller has to keep its content within the given size.
    void padTo(int bytes) {
        while (static_cast<int>(_bytes.size()) < bytes) {
            _bytes.push_back(0);
        }
        _count = bytes * 8;
    }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
    int _count = 0;
};

// Low byte first: putLE(out, 44100, 4) appends 44 AC 00 00.
void putLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// An ID3v2.3 tag with the title, so that players which sniff contents see an MPEG file.
std::vector<uint8_t> id3Tag(const std::string& title) {
    std::vector<uint8_t> frame = {'T', 'I', 'T', '2'};
    // The extra one counts the encoding byte ahead of the text. ID3v2.3 stores a frame size as a
    // plain big-endian number, unlike the tag size below.
    const uint32_t size = static_cast<uint32_t>(title.size() + 1);
    for (int i = 3; i >= 0; --i) {
        frame.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
    frame.push_back(0);
    frame.push_back(0);
    frame.push_back(0); // ISO-8859-1 text
    frame.insert(frame.end(), title.begin(), title.end());
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
    const uint32_t body = static_cast<uint32_t>(frame.size());
    for (int i = 3; i >= 0; --i) {
        // Seven bits per byte keep the top bit clear, so a size can never look like an MPEG sync
        // pattern. A body of 200 bytes is stored as 00 00 01 48, since 1 * 128 + 72 = 200.
        tag.push_back(static_cast<uint8_t>((body >> (7 * i)) & 0x7f)); // sync-safe
    }
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

// 16.16 fixed-point generator; fixed seed per sound.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed) {}
    // The state wraps at 32 bits. Sixteen of its bits are mapped to the range from -1 up to just
    // below 1: 0 gives -1 and 32768 gives 0.
    float next() {
        _state = _state * 1103515245u + 12345u;
        return static_cast<float>((_state >> 9) & 0xffff) / 32768.0f - 1.0f;
    }

private:
    uint32_t _state;
};

// Loudness from 0 to 1 at time t, so that a sound starts and ends at silence without a click. The
// ramps last 10 ms and 50 ms but shrink for short sounds: at 0.1 s the release is 0.1 / 3, about
// 33 ms. They cannot overlap, as 1/4 + 1/3 is below 1. The length has to be above zero, because
// the ramps are divisors. Past the end the result is 0, which mpeg relies on.
float envelope(double t, double length) {
    const double attack = std::min(0.01, length / 4);
    const double release = std::min(0.05, length / 3);
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    if (t > length - release) {
        return static_cast<float>(std::max(0.0, (length - t) / release));
    }
    return 1.0f;
}

// Takes the phase in cycles, not radians, and uses only its fraction. The triangle runs from -1 at
// 0 through 0 at 0.25 to 1 at 0.5 and back. A shape that is neither square nor triangle plays as a
// sine.
float wave(const std::string& shape, double phase) {
    const double p = phase - std::floor(phase);
    if (shape == "square") {
        return p < 0.5 ? 0.6f : -0.6f;
    }
    if (shape == "triangle") {
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    return static_cast<float>(std::sin(2 * kPi * p));
}

} // namespace

// The letter and accidental give a semitone counted from C, and the octave digit lifts it to a
// MIDI number, where 69 is 440 Hz and twelve steps double the frequency. A4 gives 12 * 5 + 9 = 69;
// Bb3 gives 12 * 4 + 11 - 1 = 58, about 233 Hz. An accidental may cross the octave, so Cb4 equals
// B3.
double SoundSynth::noteFrequency(const std::string& name) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return 0;
    }
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one character must be left, and it must be a digit. "A#" already fails on its
    // length.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return 0;
    }
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Writes a 44-byte header and then the samples. One second at 22050 Hz has 44100 data bytes and a
// RIFF size of 44136, because that size leaves out itself and the four letters before it.
std::vector<uint8_t> SoundSynth::wav(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    putLE(out, 36 + dataBytes, 4);
    const char* fmt = "WAVEfmt ";
    out.insert(out.end(), fmt, fmt + 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2); // PCM
    putLE(out, 1, 2); // mono
    putLE(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, bytes per sample and bits per sample all follow from 16-bit mono and have
    // to change together.
    putLE(out, static_cast<uint32_t>(rate * 2), 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    const char* data = "data";
    out.insert(out.end(), data, data + 4);
    putLE(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 maps -1 to -32767, so neither end overflows 16 bits. The casts below
        // keep the two's-complement pattern, in which -1 is written as FF FF.
        const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        putLE(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return out;
}

// Returns the tag followed by frames of 12 ms, each with 12 samples for every band in use. The
// band signals of a frame are computed first and then written in the order the format fixes:
// header, allocations, scale factors, samples. Time counts from the start of the melody rather
// than of the frame, so a note's cosine runs on smoothly across frames. stepSeconds has to be
// above zero.
std::vector<uint8_t> SoundSynth::mpeg(const std::vector<std::vector<double>>& steps, double stepSeconds,
                                      const std::string& title) {
    std::vector<uint8_t> out = id3Tag(title);
    const double seconds = stepSeconds * static_cast<double>(steps.size());
    // Rounds up: three steps of 0.25 s are 750 samples per band and take 63 frames, with six
    // samples left over. With no steps the count is 0, so steps.size() - 1 in the loop is never
    // evaluated.
    const int frames = static_cast<int>(std::ceil(seconds * kSubbandRate / kSamplesPerBand));
    const int maxCode = (1 << kSampleBits) - 2; // the all-ones code is forbidden
    for (int f = 0; f < frames; ++f) {
        std::vector<std::vector<double>> band(kSubbands, std::vector<double>(kSamplesPerBand, 0.0));
        std::vector<bool> used(kSubbands, false);
        for (int i = 0; i < kSamplesPerBand; ++i) {
            const int n = f * kSamplesPerBand + i;
            const double t = n / kSubbandRate;
            // The samples left over in the last frame are held in the last step. Their time lies
            // past its end, where envelope gives 0.
            const size_t step = std::min(steps.size() - 1, static_cast<size_t>(t / stepSeconds));
            const double inStep = t - static_cast<double>(step) * stepSeconds;
            // Each note peaks at 0.3, so a chord of three reaches at most 0.9.
            const double level = envelope(inStep, stepSeconds) * 0.3;
            for (double frequency : steps[step]) {
                // A4 at 440 Hz falls in band 0 with offset 440. C5 at about 523 Hz falls in band
                // 1, which is odd, with offset 1000 - 523 = 477.
                const int k = std::clamp(static_cast<int>(frequency / kSubbandWidth), 0, kSubbands - 1);
                // Odd bands come out mirrored: the offset counts down from the band's top.
                const double offset = k % 2 == 0 ? frequency - k * kSubbandWidth : (k + 1) * kSubbandWidth - frequency;
                band[static_cast<size_t>(k)][static_cast<size_t>(i)] += level * std::cos(2 * kPi * offset * t);
                used[static_cast<size_t>(k)] = true;
            }
        }
        BitWriter bits;
        // The header fields add up to 32 bits and give the same four bytes in each frame: FF FF 48
        // C4.
        bits.put(0xFFF, 12); // sync
        bits.put(1, 1);      // MPEG-1
        bits.put(3, 2);      // layer I
        bits.put(1, 1);      // no CRC
        bits.put(4, 4);      // 128 kbit/s
        bits.put(2, 2);      // 32 kHz
        bits.put(0, 1);      // no padding
        bits.put(0, 1);
        bits.put(3, 2); // mono
        bits.put(0, 2);
        bits.put(0, 1);
        bits.put(1, 1); // original
        bits.put(0, 2);
        std::vector<int> scale(kSubbands, 0);
        // The decoder learns from these codes which bands have a scale factor and samples, so the
        // loops below must skip exactly the bands that got 0 here.
        for (int k = 0; k < kSubbands; ++k) {
            bits.put(used[static_cast<size_t>(k)] ? kSampleBits - 1 : 0, 4);
        }
        for (int k = 0; k < kSubbands; ++k) {
            if (!used[static_cast<size_t>(k)]) {
                continue;
            }
            double peak = 1e-9;
            for (double v : band[static_cast<size_t>(k)]) {
                peak = std::max(peak, std::abs(v));
            }
            // Scale factors are 2 * 2^(-index / 3); take the smallest one that still holds the peak.
            int index = 0;
            // A peak of 0.3 gives index 8, as 2 * 2^(-8/3) is 0.315 while index 9 would give only
            // 0.25. A band whose samples are all zero ends at 62.
            while (index < 62 && 2.0 * std::pow(2.0, -(index + 1) / 3.0) >= peak) {
                ++index;
            }
            scale[static_cast<size_t>(k)] = index;
            bits.put(static_cast<uint32_t>(index), 6);
        }
        for (int i = 0; i < kSamplesPerBand; ++i) {
            for (int k = 0; k < kSubbands; ++k) {
                if (!used[static_cast<size_t>(k)]) {
                    continue;
                }
                const double factor = 2.0 * std::pow(2.0, -scale[static_cast<size_t>(k)] / 3.0);
                const double x = band[static_cast<size_t>(k)][static_cast<size_t>(i)] / factor;
                // Levels are (2c - (2^nb - 2)) / (2^nb - 1) for codes c = 0 .. 2^nb - 2.
                const double code = (x * (maxCode + 1) + maxCode) / 2.0;
                // Zero gives code 127, the middle. A value of 1 gives 254.5, which rounds to the
                // forbidden 255, so the clamp to 254 is needed.
                bits.put(static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(code)), 0, maxCode)),
                         kSampleBits);
            }
        }
        // The header and allocations take 160 bits and each used band 6 + 12 * 8 = 102. A frame
        // therefore holds at most 13 used bands: 1486 of its 1536 bits.
        bits.padTo(kFrameBytes);
        out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
    }
    return out;
}

// A line holds a file name, a kind, a length in seconds and values that depend on the kind. The
// length is that of one step or note for melody and notes, and of the whole sound for tone and
// noise. Melodies need a name ending in .mp3, and the other kinds must not have one.
void SoundSynth::build(const std::string& manifestFile) {
    std::ifstream in(manifestFile);
    if (!in) {
        _report.error("manifest/sounds.txt", "cannot read");
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = "manifest/sounds.txt:" + std::to_string(lineNumber);
        const std::vector<std::string> w = splitManifestLine(line);
        if (w.empty()) {
            continue;
        }
        if (w.size() < 3) {
            _report.error(where, "expected \"<file> <kind> ...\"");
            continue;
        }
        const std::string& file = w[0];
        const std::string& kind = w[1];
        const bool isMpeg = file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0;
        if (kind == "melody") {
            const double step = std::atof(w[2].c_str());
            std::vector<std::vector<double>> steps;
            bool ok = step > 0;
            // One word is one step: "C4+E4+G4" sounds three notes together and "-" is a rest. A
            // bad note clears ok, which ends the loop and drops the whole melody.
            for (size_t i = 3; i < w.size() && ok; ++i) {
                std::vector<double> chord;
                if (w[i] != "-") {
                    size_t from = 0;
                    // With <= a word ending in '+' still yields a last, empty note, which
                    // noteFrequency rejects.
                    while (from <= w[i].size()) {
                        const size_t plus = w[i].find('+', from);
                        const std::string note =
                            w[i].substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                        const double hz = noteFrequency(note);
                        if (hz <= 0) {
                            _report.error(where, "\"" + note + "\" is not a note");
                            ok = false;
                            break;
                        }
                        chord.push_back(hz);
                        if (plus == std::string::npos) {
                            break;
                        }
                        from = plus + 1;
                    }
                }
                steps.push_back(chord);
            }
            if (!ok || steps.empty()) {
                continue;
            }
            if (!isMpeg) {
                _report.error(where, "melodies are written as MPEG (.mp3) only");
                continue;
            }
            _out.write(file, mpeg(steps, step, ArtManifest::defaultLabel(file)));
            continue;
        }
        if (isMpeg) {
            _report.error(where, "only melodies can be written as MPEG");
            continue;
        }
        std::vector<float> samples;
        const double seconds = std::atof(w[2].c_str());
        if (kind == "tone" && w.size() >= 5 && seconds > 0) {
            const double from = std::atof(w[3].c_str());
            const double to = std::atof(w[4].c_str());
            const std::string shape = w.size() > 5 ? w[5] : "sine";
            double phase = 0;
            const int n = static_cast<int>(seconds * kWavRate);
            for (int i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / kWavRate;
                // The phase is summed sample by sample because the pitch moves. Multiplying the
                // current frequency by t would overshoot: a sweep from 400 to 800 Hz would end at
                // 1200.
                phase += (from + (to - from) * t / seconds) / kWavRate;
                samples.push_back(0.7f * envelope(t, seconds) * wave(shape, phase));
            }
        } else if (kind == "notes" && seconds > 0) {
            for (size_t k = 3; k < w.size(); ++k) {
                const double hz = noteFrequency(w[k]);
                if (hz <= 0) {
                    _report.error(where, "\"" + w[k] + "\" is not a note");
                    break;
                }
                const int n = static_cast<int>(seconds * kWavRate);
                for (int i = 0; i < n; ++i) {
                    // Each note restarts at phase 0 and has its own envelope, so neighbours join
                    // at silence. The pitch is constant, so hz * t is enough here.
                    const double t = static_cast<double>(i) / kWavRate;
                    samples.push_back(0.6f * envelope(t, seconds) * wave("triangle", hz * t));
                }
            }
        } else if (kind == "noise" && seconds > 0 && w.size() >= 4) {
            // The seed comes from the line number, so moving a noise line within the manifest
            // changes its bytes.
            Noise noise(static_cast<uint32_t>(lineNumber) * 2654435761u);
            const int n = static_cast<int>(seconds * kWavRate);
            float smooth = 0;
            for (int i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / kWavRate;
                const double u = t / seconds;
                // u runs from 0 to 1: "rise" swells, "fall" fades, and another word keeps the
                // level even.
                const double shape = w[3] == "rise" ? u : w[3] == "fall" ? 1.0 - u : 1.0;
                smooth += 0.15f * (noise.next() - smooth); // a low rumble rather than hiss
                samples.push_back(static_cast<float>(1.6 * smooth * shape) * envelope(t, seconds));
            }
        } else {
            _report.error(where, "unknown sound \"" + kind + "\" or missing values");
            continue;
        }
        _out.write(file, wav(samples, kWavRate));
    }
}

} // namespace content
