#pragma once

#include "OutputTree.h"
#include "Report.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Generates the pack's sounds from manifest/sounds.txt: effects as 16-bit mono PCM WAV, and ".mp3" files as
// MPEG-1 layer I streams. The MPEG encoder needs no filter bank: it writes each note straight into the subband
// whose frequency range holds it (a cosine at the note's offset within the band), which the decoder's
// synthesis turns into that note. Noise comes from a fixed-seed generator, so every build writes the same bytes.
class SoundSynth {
public:
    static constexpr int kWavRate = 22050;
    static constexpr int kMpegRate = 32000;

    SoundSynth(OutputTree& out, Report& report) : _out(out), _report(report) {}

    void build(const std::string& manifestFile);

    // Frequency of a note name such as "A4" (440 Hz) or "F#3"; 0 when the name is not a note.
    static double noteFrequency(const std::string& name);
    static std::vector<uint8_t> wav(const std::vector<float>& samples, int rate);
    // One chord per step, each step the given length; an empty chord is a rest.
    static std::vector<uint8_t> mpeg(const std::vector<std::vector<double>>& steps, double stepSeconds,
                                     const std::string& title);

private:
    OutputTree& _out;
    Report& _report;
};

} // namespace content
