// The event sounds: short, quiet tone sequences written as 16-bit mono WAV files.
#include "SystemFiles.h"

#include <QFile>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

namespace systemfiles {

namespace {

constexpr int kRate = 22050;
// About a fifth of full scale: audible, never startling.
constexpr double kVolume = 0.2;

struct RTone {
  double Hz;  // 0 = silence
  int Ms;
};

// Writes the low Bytes bytes of Value low byte first, so 0x1234 with Bytes 2 appends 0x34 then
// 0x12.
void PutLE(QByteArray& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out.append(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

QByteArray Wav(const std::vector<RTone>& Tones) {
  std::vector<int16_t> pcm;
  for (const RTone& t : Tones) {
    // Integer division truncates: a 90 ms tone gives 22050 * 90 / 1000 = 1984 samples.
    const int n = kRate * t.Ms / 1000;
    // 5 ms ramps at both ends so no tone clicks.
    const int ramp = std::min(n / 2, kRate / 200);
    for (int i = 0; i < n; ++i) {
      double env = 1.0;
      if (i < ramp) env = static_cast<double>(i) / ramp;
      else if (i >= n - ramp) env = static_cast<double>(n - 1 - i) / ramp;
      // i restarts at zero for each tone, so every tone begins at phase zero.
      const double v = t.Hz > 0 ? std::sin(2 * std::numbers::pi * t.Hz * i / kRate) : 0.0;
      // Peaks stay near 0.2 * 32767, about 6553.
      pcm.push_back(static_cast<int16_t>(std::lround(v * env * kVolume * 32767)));
    }
  }
  const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  QByteArray out("RIFF");
  // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body (8
  // + 16) and the data chunk header (8), which makes 36, plus the sample bytes.
  PutLE(out, 36 + data, 4);
  out.append("WAVEfmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, kRate, 4);
  PutLE(out, kRate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out.append("data");
  PutLE(out, data, 4);
  // The cast to uint16_t keeps the two's-complement bits of negative samples.
  for (int16_t s : pcm) PutLE(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace

bool MakeSounds(const QString& Folder) {
  const struct {
    const char* Name;
    std::vector<RTone> Tones;
  } sounds[] = {
      {"Notify.wav", {{660, 90}}},
      {"NewMessage.wav", {{880, 60}, {0, 30}, {1175, 80}}},
      {"Error.wav", {{330, 120}, {0, 40}, {262, 180}}},
      {"Done.wav", {{523, 80}, {659, 80}, {784, 140}}},
      {"Updating.wav", {{587, 60}, {0, 40}, {587, 60}}},
      {"NotFound.wav", {{440, 90}, {349, 150}}},
      {"FirstRun.wav", {{392, 110}, {523, 110}, {659, 110}, {784, 220}}},
  };
  // Stops at the first failed write; files already written stay.
  for (const auto& s : sounds)
    if (!WriteFile(Folder + QLatin1String(s.Name), Wav(s.Tones))) return false;
  return true;
}

}  // namespace systemfiles
