/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it out in one
 * go. The sizes in the header come from the sample count, so nothing is patched afterwards.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace audio {

namespace {

void PutLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The array of five is four letters and the terminator, which stays out of the file.
void PutTag(std::vector<char>& bytes, const char (&tag)[5]) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

WavWriteResult WriteWav16(const std::string& path, std::span<const float> interleaved, int channels,
                          int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLittleEndian(bytes, 16, 4);  // size of the format block
    PutLittleEndian(bytes, 1, 2);   // integer PCM
    PutLittleEndian(bytes, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 16, 2);  // bits per sample
    PutTag(bytes, "data");
    PutLittleEndian(bytes, dataBytes, 4);
    for (const float sample : interleaved) {
        // Scaling by 32767 keeps 1.0 within 16 bits; -1.0 becomes -32767.
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return {path + ": cannot be opened for writing"};
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    file.close();
    if (!file) return {path + ": writing failed"};
    return {};
}

}  // namespace audio
