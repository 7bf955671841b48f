/*
 * Synthesizes the game's sound effects and two looping music tracks from arithmetic, so no audio
 * data is read. A static table pairs each clip's description with a function that renders it;
 * looking at the catalogue or searching it renders nothing. Rendering a clip creates a silent
 * buffer at the requested sample rate, mixes notes and noise into it by addition, then scales and
 * softly limits the result once at the end. Amplitudes inside one clip are therefore only relative
 * to each other. Noise comes from fixed seeds, so a clip sounds the same on every rendering.
 */
#include "app/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace wp::app::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Equal temperament: note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and
// 72 about 523 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A buffer with helpers to add notes and noise into it.
struct Track {
  int rate;
  // One float per sample. Overlapping sounds are summed here and may exceed 1 until Done scales
  // them.
  std::vector<float> s;

  // The extra sample makes up for the fraction dropped by the cast, so a sound as long as the
  // track still fits.
  Track(int r, double seconds) : rate(r), s(static_cast<std::size_t>(seconds * r) + 1, 0.0f) {}

  // The phase counts cycles, not radians, and only its fraction matters: 2.25 reads the wave a
  // quarter of the way through. Triangle starts at its peak of 1 and reaches -1 at half a cycle,
  // so it relies on the attack ramp in Note to begin quietly.
  static double Osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
      case Wave::Sine: return std::sin(2 * kPi * p);
      case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
      case Wave::Square: return std::tanh(4 * std::sin(2 * kPi * p)) * 0.8;  // rounded edges
      case Wave::Saw: return (2 * p - 1) * 0.7;
      case Wave::Bell:
        return std::sin(2 * kPi * p) + 0.4 * std::sin(2 * kPi * p * 2.76) + 0.2 * std::sin(2 * kPi * p * 5.4);
    }
    return 0;
  }

  // A note from f0 sliding to f1, with a quick attack and an exponential fade.
  void Note(double at, double dur, double f0, double f1, Wave w, double amp, double attack = 0.004, double decay = 0) {
    // Start and length become sample counts, so both must be zero or more. Whatever runs past the
    // end of the buffer is cut off by the loop condition rather than growing the buffer.
    const std::size_t a = static_cast<std::size_t>(at * rate);
    const std::size_t n = static_cast<std::size_t>(dur * rate);
    // With the default, the fade has fallen to roughly e^-4, about 2 percent, when the note ends.
    if (decay <= 0) decay = dur / 4;
    double phase = 0;
    for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double k = t / dur;
      const double f = f0 + (f1 - f0) * k;
      // Adding up the phase sample by sample keeps the wave continuous while the pitch slides;
      // multiplying the current frequency by the time would bend the pitch too far.
      phase += f / rate;
      // A linear rise, then the fade measured from the end of the rise, so both halves meet at 1.
      // An attack of 0 never reaches the division.
      double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
      const double tail = dur - t;
      if (tail < 0.01) env *= tail / 0.01;  // no click at the end
      s[a + i] += static_cast<float>(amp * env * Osc(w, phase));
    }
  }

  // Filtered noise burst (a whoosh or a crackle).
  void Noise(double at, double dur, double amp, double smooth, std::uint32_t seed, double decay = 0) {
    const std::size_t a = static_cast<std::size_t>(at * rate);
    const std::size_t n = static_cast<std::size_t>(dur * rate);
    if (decay <= 0) decay = dur / 3;
    double low = 0;
    for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
      // The unsigned arithmetic wraps by design and the same seed repeats the same noise. Layered
      // or repeated bursts need different seeds to sound different.
      seed = seed * 1664525u + 1013904223u;
      // The low 8 bits are the least random ones in this kind of generator, so they are dropped;
      // the other 24 map to -1 up to just below 1.
      const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
      // A one-pole low-pass filter: a smooth value of 1 would pass the noise unchanged, while 0.12
      // follows it slowly and sounds duller and quieter.
      low += (white - low) * smooth;
      const double t = static_cast<double>(i) / rate;
      double env = std::min(1.0, t / 0.01) * std::exp(-t / decay);
      const double tail = dur - t;
      if (tail < 0.01) env *= tail / 0.01;
      s[a + i] += static_cast<float>(amp * env * low);
    }
  }

  // Several notes one after another.
  void Arpeggio(double at, const std::vector<double>& notes, double step, double dur, Wave w, double amp) {
    // A step shorter than the duration lets notes ring into each other. The last one ends at
    // (count - 1) * step + dur: four notes with step 0.07 and length 0.25 need 0.46 seconds of
    // track.
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const double f = Midi(notes[i]);
      Note(at + step * static_cast<double>(i), dur, f, f, w, amp);
    }
  }

  // Finishes the clip and gives the buffer away, so the track must not be used afterwards. The
  // soft curve maps 1 to 1 but lifts lower levels, so the loudest sample ends above the given
  // peak: 0.8 comes out near 0.88 and 0.55 near 0.68.
  std::vector<float> Done(double peak = 0.8) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent track has no loudest sample to scale by; it is returned as it is instead of
    // dividing by zero.
    if (m > 0) {
      const float k = static_cast<float>(peak) / m;
      for (float& v : s) v = std::tanh(v * k * 1.1f) / std::tanh(1.1f);
    }
    // The buffer is a member, so without the move it would be copied.
    return std::move(s);
  }
};

using Maker = std::function<std::vector<float>(int rate)>;

struct Entry {
  ClipInfo info;
  Maker make;
};

std::vector<float> Letter(int rate, int index) {
  // A rising pentatonic pluck per letter position.
  static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26};
  Track t(rate, 0.16);
  // Index 0 gives note 72 and index 5 gives 84, an octave higher. The modulo wraps indexes from 12
  // up; a negative one would read outside the table.
  const double f = Midi(72 + kSteps[index % 12]);
  t.Note(0, 0.16, f, f, Wave::Triangle, 0.6, 0.002, 0.04);
  // A shorter, weaker octave above the main note brightens only the onset, which makes it sound
  // plucked.
  t.Note(0, 0.08, f * 2, f * 2, Wave::Sine, 0.2, 0.002, 0.02);
  return t.Done(0.6);
}

// One bar of chords and a melody line, looped; `bright` picks the home or the game feel.
std::vector<float> Music(int rate, bool bright) {
  const double bpm = bright ? 104 : 118;
  const double beat = 60.0 / bpm;
  const int bars = 8;
  // Eight bars of four beats: about 18.46 seconds at 104 beats a minute and 16.27 at 118. Entries
  // repeats these numbers for the catalogue.
  Track t(rate, beat * 4 * bars);
  // I - vi - IV - V (home) or i - VI - III - VII (game), twice.
  const std::vector<std::vector<double>> home = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const std::vector<std::vector<double>> game = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
  const auto& chords = bright ? home : game;
  for (int bar = 0; bar < bars; ++bar) {
    const auto& ch = chords[static_cast<std::size_t>(bar) % chords.size()];
    const double at = bar * 4 * beat;
    // The bass plays the chord's first note two octaves down: 60 becomes 36, about 65 Hz.
    const double root = Midi(ch[0] - 24);
    for (int b = 0; b < 4; ++b) t.Note(at + b * beat, beat * 0.9, root, root, Wave::Triangle, 0.45, 0.005, beat * 0.5);
    for (int step = 0; step < 8; ++step) {
      // Eight half-beat steps cycle through the chord, with steps 3 to 5 an octave up. The chord
      // 60, 64, 67 gives 60, 64, 67, 72, 76, 79, 60, 64.
      const double n = ch[static_cast<std::size_t>(step) % 3] + (step >= 3 && step < 6 ? 12 : 0);
      const double f = Midi(n);
      t.Note(at + step * beat / 2, beat / 2, f, f, bright ? Wave::Sine : Wave::Triangle, 0.16, 0.004, beat * 0.25);
    }
    // The whole chord is held quietly under the bar with a slow attack. It fades out by the bar
    // line, so the end of the last bar meets the start of the loop near silence.
    for (double n : ch) t.Note(at, beat * 4, Midi(n), Midi(n), Wave::Sine, 0.06, 0.08, beat * 3);
    // A soft off-beat tick keeps the pulse.
    for (int b = 0; b < 4; ++b)
      t.Noise(at + (b + 0.5) * beat, 0.04, bright ? 0.05 : 0.08, 0.9, 77u + bar * 4 + b, 0.01);
  }
  return t.Done(0.55);
}

// The table is built on the first call and stays unchanged for the rest of the run, so references
// into it remain valid.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    // The length given here is what the catalogue reports, and nothing checks it against the
    // rendered track; change it together with the Track length in the maker.
    auto add = [&](std::string_view name, double seconds, Maker make) {
      e.push_back({{name, seconds, false}, std::move(make)});
    };
    add("tap", 0.06, [](int r) {
      Track t(r, 0.06);
      t.Note(0, 0.06, 1400, 900, Wave::Sine, 0.8, 0.001, 0.012);
      return t.Done(0.55);
    });
    add("coin_add", 0.30, [](int r) {
      Track t(r, 0.30);
      t.Note(0, 0.08, Midi(83), Midi(83), Wave::Square, 0.5, 0.002, 0.04);
      t.Note(0.07, 0.23, Midi(88), Midi(88), Wave::Square, 0.5, 0.002, 0.08);
      return t.Done(0.6);
    });
    add("answer_wrong", 0.40, [](int r) {
      Track t(r, 0.40);
      t.Note(0, 0.40, 180, 120, Wave::Saw, 0.8, 0.005, 0.15);
      // Slightly detuned from the note above, 184 against 180 Hz at the start, so the two beat
      // against each other and sound rough.
      t.Note(0, 0.40, 184, 122, Wave::Saw, 0.6, 0.005, 0.15);
      return t.Done(0.7);
    });
    add("right_flip", 0.45, [](int r) {
      Track t(r, 0.45);
      t.Noise(0, 0.12, 0.4, 0.3, 11u, 0.05);
      t.Note(0.02, 0.12, 500, 1000, Wave::Sine, 0.4, 0.005, 0.06);
      t.Note(0.10, 0.35, Midi(84), Midi(84), Wave::Bell, 0.5, 0.002, 0.12);
      return t.Done(0.7);
    });
    add("word_right", 0.50, [](int r) {
      Track t(r, 0.50);
      t.Arpeggio(0, {72, 76, 79, 84}, 0.07, 0.25, Wave::Bell, 0.5);
      return t.Done(0.7);
    });
    add("word_wrong", 0.35, [](int r) {
      Track t(r, 0.35);
      t.Note(0, 0.15, 220, 200, Wave::Square, 0.6, 0.003, 0.08);
      t.Note(0.16, 0.19, 185, 160, Wave::Square, 0.6, 0.003, 0.1);
      return t.Done(0.6);
    });
    add("question_switch", 0.40, [](int r) {
      Track t(r, 0.40);
      t.Noise(0, 0.40, 0.7, 0.12, 5u, 0.15);
      t.Note(0, 0.35, 300, 900, Wave::Sine, 0.25, 0.05, 0.2);
      return t.Done(0.6);
    });
    add("input_delete", 0.08, [](int r) {
      Track t(r, 0.08);
      t.Note(0, 0.08, 520, 380, Wave::Triangle, 0.8, 0.001, 0.02);
      return t.Done(0.5);
    });
    for (int i = 0; i < 12; ++i) {
      // Static, so that views of these names stay valid after the lambda that fills the table has
      // returned.
      static const std::string kNames[12] = {"letter_0", "letter_1", "letter_2", "letter_3", "letter_4",  "letter_5",
                                             "letter_6", "letter_7", "letter_8", "letter_9", "letter_10", "letter_11"};
      // The index is captured by value because the maker runs long after the loop has ended.
      add(kNames[i], 0.16, [i](int r) { return Letter(r, i); });
    }
    add("letter_hint_show", 0.45, [](int r) {
      Track t(r, 0.45);
      t.Arpeggio(0, {88, 91, 96}, 0.06, 0.3, Wave::Sine, 0.4);
      return t.Done(0.5);
    });
    add("letter_hint_fly", 0.30, [](int r) {
      Track t(r, 0.30);
      t.Note(0, 0.3, 400, 1600, Wave::Sine, 0.5, 0.01, 0.15);
      t.Noise(0, 0.3, 0.2, 0.2, 9u);
      return t.Done(0.5);
    });
    add("letter_hint_down", 0.20, [](int r) {
      Track t(r, 0.20);
      t.Note(0, 0.2, 220, 110, Wave::Sine, 0.9, 0.002, 0.05);
      return t.Done(0.6);
    });
    add("letter_tap", 0.07, [](int r) {
      Track t(r, 0.07);
      t.Note(0, 0.07, 1000, 700, Wave::Triangle, 0.8, 0.001, 0.015);
      return t.Done(0.5);
    });
    add("prop_tap", 0.10, [](int r) {
      Track t(r, 0.10);
      t.Note(0, 0.1, 800, 1100, Wave::Sine, 0.8, 0.002, 0.03);
      return t.Done(0.5);
    });
    add("prop_lock", 0.25, [](int r) {
      Track t(r, 0.25);
      t.Note(0, 0.12, 300, 260, Wave::Square, 0.5, 0.001, 0.03);
      t.Note(0.1, 0.15, 200, 180, Wave::Square, 0.5, 0.001, 0.04);
      return t.Done(0.55);
    });
    add("prop_unlock", 0.35, [](int r) {
      Track t(r, 0.35);
      t.Arpeggio(0, {76, 83}, 0.09, 0.25, Wave::Bell, 0.5);
      return t.Done(0.6);
    });
    add("prop_tips", 0.40, [](int r) {
      Track t(r, 0.40);
      t.Note(0, 0.4, Midi(91), Midi(91), Wave::Bell, 0.5, 0.002, 0.12);
      return t.Done(0.55);
    });
    add("prop_appear", 0.45, [](int r) {
      Track t(r, 0.45);
      t.Arpeggio(0, {79, 84, 88, 91}, 0.05, 0.25, Wave::Sine, 0.4);
      return t.Done(0.55);
    });
    add("prop_collect", 0.35, [](int r) {
      Track t(r, 0.35);
      t.Arpeggio(0, {84, 91}, 0.06, 0.28, Wave::Square, 0.35);
      return t.Done(0.55);
    });
    add("prop_fly", 0.35, [](int r) {
      Track t(r, 0.35);
      t.Noise(0, 0.35, 0.6, 0.15, 21u, 0.12);
      t.Note(0, 0.3, 600, 1200, Wave::Sine, 0.2);
      return t.Done(0.5);
    });
    add("show_new_prop", 0.70, [](int r) {
      Track t(r, 0.70);
      t.Arpeggio(0, {72, 76, 79}, 0.09, 0.3, Wave::Saw, 0.3);
      // The closing notes start at 0.27, the next 0.09 step after the three arpeggio notes, and
      // last exactly to the end of the track.
      t.Note(0.27, 0.43, Midi(84), Midi(84), Wave::Saw, 0.35, 0.01, 0.2);
      t.Note(0.27, 0.43, Midi(88), Midi(88), Wave::Sine, 0.2, 0.01, 0.2);
      return t.Done(0.6);
    });
    add("new_prop_other", 0.40, [](int r) {
      Track t(r, 0.40);
      t.Arpeggio(0, {81, 88}, 0.08, 0.3, Wave::Bell, 0.45);
      return t.Done(0.55);
    });
    add("prop_hint_tap", 0.10, [](int r) {
      Track t(r, 0.10);
      t.Note(0, 0.1, 1200, 1500, Wave::Sine, 0.7, 0.002, 0.03);
      return t.Done(0.5);
    });
    add("fireworks", 1.20, [](int r) {
      Track t(r, 1.20);
      // Bursts start at 0.05, 0.31, 0.57 and 0.83 seconds; the last ends at 1.18, just inside the
      // track. Each gets six short crackles, and the seeds (100 to 103, and from 200 in tens per
      // burst) never coincide.
      for (int i = 0; i < 4; ++i) {
        const double at = 0.05 + i * 0.26;
        t.Noise(at, 0.35, 0.9, 0.5, 100u + i, 0.08);
        for (int k = 0; k < 6; ++k) t.Noise(at + 0.08 + k * 0.03, 0.03, 0.3, 0.9, 200u + i * 10 + k, 0.01);
      }
      return t.Done(0.65);
    });
    add("popup_success", 0.95, [](int r) {
      // A short brass fanfare.
      Track t(r, 0.95);
      t.Note(0.00, 0.14, Midi(67), Midi(67), Wave::Saw, 0.35, 0.01, 0.1);
      // Starting 10 ms after the first note ends makes the same pitch heard as two separate
      // strikes.
      t.Note(0.15, 0.14, Midi(67), Midi(67), Wave::Saw, 0.35, 0.01, 0.1);
      t.Note(0.30, 0.65, Midi(72), Midi(72), Wave::Saw, 0.40, 0.02, 0.35);
      t.Note(0.30, 0.65, Midi(76), Midi(76), Wave::Saw, 0.25, 0.02, 0.35);
      t.Note(0.30, 0.65, Midi(79), Midi(79), Wave::Sine, 0.25, 0.02, 0.35);
      return t.Done(0.7);
    });
    add("slider_add", 0.08, [](int r) {
      Track t(r, 0.08);
      t.Note(0, 0.08, 1500, 1800, Wave::Sine, 0.6, 0.001, 0.02);
      return t.Done(0.45);
    });
    add("gift_open", 0.80, [](int r) {
      Track t(r, 0.80);
      t.Noise(0, 0.15, 0.4, 0.3, 31u, 0.05);
      t.Arpeggio(0.1, {79, 83, 86, 91, 95}, 0.06, 0.4, Wave::Bell, 0.35);
      return t.Done(0.6);
    });
    add("story_open", 0.60, [](int r) {
      Track t(r, 0.60);
      t.Arpeggio(0, {67, 72, 76}, 0.1, 0.4, Wave::Bell, 0.4);
      return t.Done(0.55);
    });
    add("story_popup", 0.40, [](int r) {
      Track t(r, 0.40);
      t.Note(0, 0.4, 300, 700, Wave::Sine, 0.5, 0.02, 0.15);
      return t.Done(0.5);
    });
    add("story_unlock", 0.60, [](int r) {
      Track t(r, 0.60);
      t.Arpeggio(0, {72, 79, 84}, 0.08, 0.4, Wave::Bell, 0.45);
      return t.Done(0.6);
    });
    add("gold_level_fly_coin", 0.60, [](int r) {
      Track t(r, 0.60);
      for (int i = 0; i < 5; ++i) t.Note(i * 0.09, 0.2, Midi(86 + i), Midi(86 + i), Wave::Square, 0.3, 0.002, 0.05);
      return t.Done(0.55);
    });
    add("check", 0.30, [](int r) {
      Track t(r, 0.30);
      t.Arpeggio(0, {81, 88}, 0.07, 0.22, Wave::Sine, 0.6);
      return t.Done(0.55);
    });
    add("star", 0.50, [](int r) {
      Track t(r, 0.50);
      t.Arpeggio(0, {96, 100, 103}, 0.05, 0.35, Wave::Sine, 0.35);
      t.Note(0, 0.5, Midi(84), Midi(84), Wave::Bell, 0.3, 0.002, 0.15);
      return t.Done(0.55);
    });
    // These must follow the tempo and bar count in Music, since they are worked out here without
    // rendering the track.
    const double homeLen = 60.0 / 104 * 4 * 8, gameLen = 60.0 / 118 * 4 * 8;
    e.push_back({{"music_home", homeLen, true}, [](int r) { return Music(r, true); }});
    e.push_back({{"music_game", gameLen, true}, [](int r) { return Music(r, false); }});
    return e;
  }();
  return entries;
}

}  // namespace

// Copies just the descriptions out of the table, once, so callers never see the makers.
const std::vector<ClipInfo>& Catalogue() {
  static const std::vector<ClipInfo> list = [] {
    std::vector<ClipInfo> out;
    for (const Entry& e : Entries()) out.push_back(e.info);
    return out;
  }();
  return list;
}

// Returns null for an unknown name. The pointer refers to the static list, so it stays valid and
// must not be deleted.
const ClipInfo* Find(std::string_view name) {
  for (const ClipInfo& c : Catalogue())
    if (c.name == name) return &c;
  return nullptr;
}

// Synthesizes the clip anew on each call, which is costly for the music, so a caller that plays a
// clip repeatedly should keep the samples. The rate must be positive; an unknown name gives an
// empty vector.
std::vector<float> Render(std::string_view name, int rate) {
  for (const Entry& e : Entries())
    if (e.info.name == name) return e.make(rate);
  return {};
}

}  // namespace wp::app::synth
