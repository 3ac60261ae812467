/*
 * Builds WAV files in memory as a 44-byte header followed by the samples, and writes them to disk.
 * MakeWav appends everything in file order through the little-endian helpers, so the sizes are
 * worked out from the sample count before the first byte goes out.
 */
#include "harness/Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace testing_harness {
namespace {

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12. Bits above the lowest 16
// are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
// The tag needs at least four characters; its terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<float> Tone(int frames, int channels, int rate, float hz, float amplitude) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // The product is a double, so dividing by the integer rate keeps the fraction. At 441 Hz
        // and a rate of 44100 one wave takes 100 frames.
        float v = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::vector<uint8_t> MakeWav(const std::vector<float>& interleaved, int channels, int rate,
                             WavFormat format) {
    const uint32_t bytesPerSample = format == WavFormat::U8 ? 1 : format == WavFormat::S16 ? 2 : 4;
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // This size leaves out the tag and the size field itself: 44 - 8 = 36. A hundred S16 samples
    // give 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, format == WavFormat::F32 ? 3 : 1);  // IEEE float or integer PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo S16 gives 44100 * 2 * 2 = 176400.
    Put32(out, static_cast<uint32_t>(rate) * channels * bytesPerSample);
    Put16(out, static_cast<uint32_t>(channels) * bytesPerSample);
    Put16(out, bytesPerSample * 8);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : interleaved) {
        // Without the clamp a sample beyond 1 would wrap around in the integer formats.
        v = std::clamp(v, -1.0f, 1.0f);
        switch (format) {
            case WavFormat::U8:
                // Eight-bit samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives
                // 255.
                out.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
                break;
            case WavFormat::S16:
                Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
                break;
            case WavFormat::F32: {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                Put32(out, bits);
                break;
            }
        }
    }
    return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check after it also catches errors that appear only then,
    // as well as a failed open.
    f.close();
    if (!f) ADD_FAILURE() << "cannot write " << path;
}

void WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, WavFormat format) {
    WriteBytes(path, MakeWav(interleaved, channels, rate, format));
}

}  // namespace testing_harness
