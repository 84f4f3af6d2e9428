#pragma once
// The ranges of the controls that show an arrangement's values: a value read from a file beyond
// its range is brought to the nearest edge before it reaches the engine or a window (a master
// transposition of 2147483647 would otherwise overflow at the first note).
namespace sv {

struct TArrRange {
  double Low, High;
  // The nearest value inside (NaN, which no field parses to, gives Low).
  template <typename T>
  T Clamp(T v) const {
    if (!(static_cast<double>(v) >= Low)) return static_cast<T>(Low);
    return static_cast<double>(v) > High ? static_cast<T>(High) : v;
  }
  template <typename T>
  bool Holds(T v) const {
    return static_cast<double>(v) >= Low && static_cast<double>(v) <= High;
  }
};

namespace arr_range {
inline constexpr TArrRange MasterPitch{-12, 12};  // semitones, the transposition buttons
inline constexpr TArrRange TempoFactor{0.5, 2};   // the tempo knob
inline constexpr TArrRange Volume{0, 2};          // the master and strip faders
inline constexpr TArrRange MasterPan{-2, 2};      // the balance bar
inline constexpr TArrRange StripPan{-50, 50};     // a strip's pan bar
inline constexpr TArrRange StripPitch{-12, 12};   // a strip's transposition
inline constexpr TArrRange Loudness{-1, 1};       // the sign switches, the magnitude is the amount
inline constexpr TArrRange ReverbMix{0, 0.5};
inline constexpr TArrRange ChorusMix{0, 1};
inline constexpr TArrRange ChorusRate{0, 10};    // Hz
inline constexpr TArrRange PreGain{0, 10};       // dB
inline constexpr TArrRange Threshold{-50, 10};   // dB
inline constexpr TArrRange Knee{0, 40};          // dB
inline constexpr TArrRange Ratio{0, 20};
inline constexpr TArrRange AttackRelease{0, 1};  // seconds
inline constexpr TArrRange EqGain{-15, 15};      // dB
inline constexpr TArrRange LyricsSync{-1000, 1000};  // seconds, the karaoke window's sync box
}  // namespace arr_range

}  // namespace sv
