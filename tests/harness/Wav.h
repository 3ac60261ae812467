// A small WAV writer for tests: real sound files of a known length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_harness {

/// Sample encoding of a written WAV file.
enum class WavFormat { U8, S16, F32 };

/// A sine tone, interleaved: frames × channels values in -1..1.
std::vector<float> Tone(int frames, int channels, int rate, float hz = 440.0f,
                        float amplitude = 0.5f);

/// The bytes of a PCM WAV file holding the interleaved samples (-1..1).
std::vector<uint8_t> MakeWav(const std::vector<float>& interleaved, int channels, int rate,
                             WavFormat format = WavFormat::S16);

/// Writes MakeWav(...) to a file; fails the current test when it cannot.
void WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, WavFormat format = WavFormat::S16);

/// Writes bytes to a file; fails the current test when it cannot.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace testing_harness
