// The WAV file of a rendering. Kept apart from the renderer, so that a tool writing files that the
// player module rendered links nothing of the synthesizer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/offline.h"

namespace audio {

namespace {

std::int16_t ToSample(float value) {
  const float scaled = std::round(std::clamp(value, -1.0F, 1.0F) * 32767.0F);
  return static_cast<std::int16_t>(scaled);
}

void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFU));
}

void PutTag(std::vector<unsigned char>& bytes, const char (&tag)[5]) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

// The RIFF header of a PCM file holding `dataBytes` of 16-bit stereo samples.
std::vector<unsigned char> WavHeader(std::uint32_t dataBytes) {
  constexpr std::uint32_t kChannels = 2;
  constexpr std::uint32_t kBytesPerSample = 2;
  std::vector<unsigned char> header;
  PutTag(header, "RIFF");
  PutLittleEndian(header, 36 + dataBytes, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutLittleEndian(header, 16, 4);  // size of the format chunk
  PutLittleEndian(header, 1, 2);   // PCM
  PutLittleEndian(header, kChannels, 2);
  PutLittleEndian(header, kSampleRate, 4);
  PutLittleEndian(header, kSampleRate * kChannels * kBytesPerSample, 4);
  PutLittleEndian(header, kChannels * kBytesPerSample, 2);
  PutLittleEndian(header, 8 * kBytesPerSample, 2);
  PutTag(header, "data");
  PutLittleEndian(header, dataBytes, 4);
  return header;
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const Rendering& rendering) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(2 * rendering.left.size());
  for (std::size_t i = 0; i < rendering.left.size(); ++i) {
    pcm.push_back(ToSample(rendering.left[i]));
    pcm.push_back(ToSample(rendering.right[i]));
  }
  return pcm;
}

bool WriteWav(const std::string& path, const Rendering& rendering) {
  const std::vector<std::int16_t> pcm = ToPcm16(rendering);
  std::vector<unsigned char> bytes =
      WavHeader(static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t)));
  for (const std::int16_t sample : pcm)
    PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed)
    return true;
  std::remove(path.c_str());
  return false;
}

}  // namespace audio
