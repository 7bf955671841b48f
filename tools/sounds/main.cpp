// wordpoll-sounds OUTDIR: renders every synthesised clip once, at build time, into OUTDIR/NAME.wav
// (16-bit mono PCM), so the game only loads them at start.
#include "app/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

void Put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
// Sends the low half first, and Put16 the low byte first, which gives the little-endian order WAV
// needs on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::ofstream& f, std::uint32_t v) {
  Put16(f, static_cast<std::uint16_t>(v & 0xffff));
  Put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& mono) {
  // Written under a temporary name and renamed at the end, so a failed write does not leave a
  // half-written clip under the final name.
  const auto tmp = std::filesystem::path(path.string() + ".part");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    const auto bytes = static_cast<std::uint32_t>(mono.size() * 2);
    f.write("RIFF", 4);
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (float s : mono) {
      // Clamping first keeps the product within 16 bits: 1.0 and 1.5 both give 32000.
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
      Put16(f, static_cast<std::uint16_t>(v));
    }
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wordpoll-sounds OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // The error is not read here; if the folder is missing, the first WriteWav fails and reports it.
  std::filesystem::create_directories(out, ec);
  for (const wp::app::synth::ClipInfo& clip : wp::app::synth::Catalogue()) {
    const auto path = out / (std::string(clip.name) + ".wav");
    if (!WriteWav(path, wp::app::synth::Render(clip.name, kRate))) {
      std::fprintf(stderr, "wordpoll-sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
