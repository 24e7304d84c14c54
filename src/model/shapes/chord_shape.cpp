#include "model/shapes/chord_shape.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>

namespace shapes {

namespace {

constexpr int kPerfectFifth = 7;
constexpr int kMinSpan = 3;
constexpr int kMaxSpan = 6;
constexpr int kMinBassRuleStrings = 5;  // fewer strings have no lowest string by position
constexpr int kFewestSounding = 3;      // at least min(3, string count) strings sound

int PitchClass(int value) {
  return ((value % 12) + 12) % 12;
}

std::size_t At(int string) {
  return static_cast<std::size_t>(string);
}

// The fretted strings of a shape that the search found playable, by fret: bit i of byFret[r] is
// string index i held at fret base + r.
struct FrettedStrings {
  int base = 0;
  int count = 0;
  std::array<unsigned, kMaxSpan> byFret{};
};

int HighestBit(unsigned bits) {
  return std::numeric_limits<unsigned>::digits - 1 - std::countl_zero(bits);
}

// Hands out the fingers as a player takes them: one finger per fret upwards from the lowest
// fret as far as the fingers left allow, and on a shared fret the lower string (higher index)
// first; never a finger lower than the one before, so no finger crosses another. When more than
// four strings are fretted, finger 1 lies as a barre across the lowest fret's strings, every
// string between them being fretted (the search made sure of both).
void AssignFingers(ChordShape& shape, const FrettedStrings& fretted) {
  shape.fingers.fill(kNoFinger);
  shape.barre = {};
  int previous = 0;
  int given = 0;
  std::size_t from = 0;
  if (fretted.count > kFingers) {
    const unsigned atBase = fretted.byFret[0];
    shape.barre = {fretted.base, std::countr_zero(atBase), HighestBit(atBase)};
    for (unsigned bits = atBase; bits != 0; bits &= bits - 1, ++given)
      shape.fingers[At(std::countr_zero(bits))] = 1;
    previous = 1;
    from = 1;
  }
  for (std::size_t r = from; r < fretted.byFret.size(); ++r) {
    for (unsigned bits = fretted.byFret[r]; bits != 0; ++given) {
      const int string = HighestBit(bits);
      bits &= ~(1u << string);
      const int left = fretted.count - given - 1;
      previous = std::max(previous + 1, std::min(static_cast<int>(r) + 1, kFingers - left));
      shape.fingers[At(string)] = previous;
    }
  }
}

// The measures the ranking compares, in its order.
struct RankKey {
  int highestFret = 0;
  int muted = 0;
  int notOpen = 0;
  int span = 0;
  int fingers = 0;
  bool barre = false;

  auto Tied() const { return std::tie(highestFret, muted, notOpen, span, fingers, barre); }
};

RankKey KeyOf(const ChordShape& shape) {
  RankKey key;
  int lowest = 0;
  int fingers = 0;
  for (int string = 0; string < shape.stringCount; ++string) {
    const int fret = shape.frets[At(string)];
    key.muted += fret == kMuted;
    key.notOpen += fret != kOpen;
    if (fret > kOpen) {
      key.highestFret = std::max(key.highestFret, fret);
      lowest = lowest == 0 ? fret : std::min(lowest, fret);
    }
    fingers |= 1 << shape.fingers[At(string)];
  }
  key.span = key.highestFret - lowest;
  key.fingers = std::popcount(static_cast<unsigned>(fingers & ~1));
  key.barre = shape.HasBarre();
  return key;
}

// Frets from the lowest string upwards, the ranking's last word.
bool FretsBefore(const ChordShape& a, const ChordShape& b) {
  for (int string = a.stringCount - 1; string >= 0; --string) {
    if (a.frets[At(string)] != b.frets[At(string)])
      return a.frets[At(string)] < b.frets[At(string)];
  }
  return false;
}

// Inside one search the whole ranking packs into one 64-bit number that compares the same way,
// so that sorting compares integers only. Shapes that tie on rules 1 to 6 share their highest
// fret and span, hence their lowest fret, so rule 7 can compare frets relative to that: 3 bits
// a string (0 muted, 1 open, 2 + fret - lowest fret) in the low 36 bits, the lowest string
// first; rules 1 to 6 above them.
using PackedShape = std::uint64_t;

constexpr int kCodeBits = 3;
constexpr std::uint64_t kCodeMask = (1u << kCodeBits) - 1;
constexpr int kFretCodes = kCodeBits * kMaxStrings;
constexpr int kMutedCode = 0;
constexpr int kOpenCode = 1;
constexpr int kFirstFretCode = 2;

struct MeasureField {
  int bits;
  int RankKey::*value;
};
constexpr MeasureField kMeasures[] = {{5, &RankKey::highestFret},
                                      {4, &RankKey::muted},
                                      {4, &RankKey::notOpen},
                                      {3, &RankKey::span},
                                      {3, &RankKey::fingers}};

constexpr int MeasureBits() {
  int bits = 1;  // the barre
  for (const MeasureField& field : kMeasures)
    bits += field.bits;
  return bits;
}
constexpr int kMeasureBits = MeasureBits();
static_assert(kMeasureBits + kFretCodes <= 64);

PackedShape PackMeasures(const RankKey& key) {
  std::uint64_t packed = 0;
  for (const MeasureField& field : kMeasures)
    packed = packed << field.bits | static_cast<std::uint64_t>(key.*field.value);
  return (packed << 1 | (key.barre ? 1u : 0u)) << kFretCodes;
}

RankKey UnpackMeasures(PackedShape packed) {
  RankKey key;
  packed >>= kFretCodes;
  key.barre = (packed & 1) != 0;
  packed >>= 1;
  for (auto field = std::rbegin(kMeasures); field != std::rend(kMeasures); ++field) {
    key.*field->value = static_cast<int>(packed & ((1u << field->bits) - 1));
    packed >>= field->bits;
  }
  return key;
}

// The instrument as the search sees it: counts in range and tunings as pitch classes.
struct Neck {
  int strings = 0;
  int frets = 0;  // fret positions 0 to frets - 1, as the board shows them
  std::array<int, kMaxStrings> tuning{};
};

Neck NeckOf(const MaterialRecord& material) {
  Neck neck;
  neck.strings = std::clamp(static_cast<int>(material.stringCount), 1, kMaxStrings);
  neck.frets = std::clamp(static_cast<int>(material.fretCount), 1, kMaxFrets);
  for (int string = 0; string < neck.strings; ++string)
    neck.tuning[At(string)] = PitchClass(material.tuning[At(string)]);
  return neck;
}

// Depth-first search over the strings, from the lowest string (highest index) to string 1, for
// the shapes whose lowest fretted fret is `base` (0: no fretted note at all). Each shape is found
// in exactly one window, so none is found twice. A complete shape leaves the search packed with
// its rank (PackedShape); fingers are handed out only to the shapes returned. On twelve strings a
// chord can have over a hundred thousand shapes, which is why every step here is kept small.
class Search {
 public:
  Search(const Neck& neck, int root, IntervalSet intervals, const ShapeOptions& options)
      : neck_(neck), root_(root), options_(options) {
    allowed_ = TonesOf(root, intervals);
    required_ = allowed_;
    if (options.omitFifth && std::popcount(intervals) >= 4 && (intervals >> kPerfectFifth & 1))
      required_ &= static_cast<PitchClassSet>(~(1u << PitchClass(root + kPerfectFifth)));
    span_ = std::clamp(options.span, kMinSpan, kMaxSpan);
    minSounding_ = std::min(kFewestSounding, neck.strings);
    bassRule_ = neck.strings >= kMinBassRuleStrings && !options.anyBass;
    for (int string = 0; string < neck.strings; ++string) {
      for (int fret = 0; fret < neck.frets; ++fret)
        pitch_[At(string)][static_cast<std::size_t>(fret)] =
            static_cast<std::uint8_t>(PitchClass(neck.tuning[At(string)] + fret));
    }
  }

  void Run(int base, std::vector<PackedShape>& out) {
    base_ = base;
    top_ = base == 0 ? 0 : std::min(base + span_ - 1, neck_.frets - 1);
    out_ = &out;
    bool any = false;
    for (int string = 0; string < neck_.strings; ++string) {
      Choices& choices = choices_[At(string)];
      choices.size = 0;
      if (Sounds(string, kOpen))
        choices.items[choices.size++] = {kOpen, PitchAt(string, kOpen)};
      for (int fret = base; base != 0 && fret <= top_; ++fret) {
        if (Sounds(string, fret))
          choices.items[choices.size++] = {fret, PitchAt(string, fret)};
      }
      any = any || (base != 0 && Sounds(string, base));
      baseAhead_[At(string)] = any;
    }
    State start;
    start.missing = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(required_)));
    Visit(neck_.strings - 1, start);
  }

 private:
  // What each string may play in the current window of frets: open and the chord tones.
  struct Choice {
    int fret;
    int pitch;
  };
  struct Choices {
    std::array<Choice, 1 + kMaxSpan> items;
    std::size_t size = 0;
  };

  // Small fields: a copy is made at every step of the search.
  struct State {
    std::uint64_t codes = 0;  // fret codes from the lowest string, as PackedShape holds them
    PitchClassSet covered = 0;
    std::uint8_t missing = 0;  // required tones not yet covered
    std::uint8_t sounding = 0;
    std::uint8_t muted = 0;
    std::uint8_t open = 0;
    std::uint8_t atBase = 0;
    std::uint8_t above = 0;
    std::uint8_t highest = 0;
    bool ended = false;    // a muted string followed the sounding ones: only mutes may follow
    bool gap = false;      // an unfretted string since the first note at the base fret
    bool noBarre = false;  // the notes at the base fret cannot share a barre
  };

  bool Sounds(int string, int fret) const { return allowed_ >> PitchAt(string, fret) & 1; }

  int PitchAt(int string, int fret) const {
    return pitch_[At(string)][static_cast<std::size_t>(fret)];
  }

  bool Hopeless(int string, const State& state) const {
    const int left = state.ended ? 0 : string + 1;
    if (base_ != 0 && state.atBase == 0 && !baseAhead_[At(string)])
      return true;
    return state.missing > left || state.sounding + left < minSounding_;
  }

  // The string after this one, or the end of the shape.
  void Next(int string, const State& state) {
    if (string == 0)
      Finish(state);
    else
      Visit(string - 1, state);
  }

  void Visit(int string, const State& state) {
    if (Hopeless(string, state))
      return;
    // When every string left must add a tone still missing, or sound at all, this one may not
    // be muted, and a tight count of tones admits only the missing ones.
    const int left = string + 1;
    const PitchClassSet wanted =
        state.missing == left ? static_cast<PitchClassSet>(required_ & ~state.covered) : allowed_;
    if (MayMute(left, state))
      TryMuted(string, state);
    if (state.ended)
      return;
    const Choices& choices = choices_[At(string)];
    for (std::size_t i = 0; i < choices.size; ++i) {
      if (wanted >> choices.items[i].pitch & 1)
        TryNote(string, choices.items[i], state);
    }
  }

  // Whether a shape can still be completed after muting this string, the left - 1 strings after
  // it then being all that may still sound.
  bool MayMute(int left, const State& state) const {
    const bool ends = state.ended || (state.sounding > 0 && !options_.innerMutes);
    if (ends)
      return state.missing == 0 && state.sounding >= minSounding_;
    return state.missing < left && state.sounding + left > minSounding_;
  }

  void TryMuted(int string, State state) {
    state.codes = state.codes << kCodeBits | kMutedCode;
    ++state.muted;
    if (state.sounding > 0 && !options_.innerMutes)
      state.ended = true;
    state.gap = state.gap || state.atBase > 0;
    Next(string, state);
  }

  void TryNote(int string, const Choice& choice, State state) {
    const int fret = choice.fret;
    const int pitch = choice.pitch;
    if (state.sounding == 0 && bassRule_ && pitch != root_)
      return;
    if (fret == kOpen) {
      state.gap = state.gap || state.atBase > 0;
      ++state.open;
    } else if (fret == base_) {
      state.noBarre = state.noBarre || state.gap;
      ++state.atBase;
    } else if (++state.above >= kFingers) {
      return;  // the lowest fret needs a finger of its own
    }
    if (state.atBase + state.above > kFingers && state.noBarre)
      return;
    const auto bit = static_cast<PitchClassSet>(1u << pitch);
    if ((required_ & bit & ~state.covered) != 0)
      --state.missing;
    state.covered |= bit;
    ++state.sounding;
    state.highest = static_cast<std::uint8_t>(std::max<int>(state.highest, fret));
    const int code = fret == kOpen ? kOpenCode : kFirstFretCode + fret - base_;
    state.codes = state.codes << kCodeBits | static_cast<std::uint64_t>(code);
    Next(string, state);
  }

  // The pruning above leaves only the finger rules to check: four fingers, or a barre over the
  // base fret's notes (two or more, with no unfretted string between them) and three more.
  void Finish(const State& state) {
    if (state.missing > 0 || state.sounding < minSounding_)
      return;
    if (base_ != 0 && state.atBase == 0)
      return;  // belongs to a higher base fret
    const int notes = state.atBase + state.above;
    const bool barre = notes > kFingers;
    if (barre && (state.atBase < 2 || state.noBarre))
      return;
    RankKey key;
    key.highestFret = state.highest;
    key.muted = state.muted;
    key.notOpen = neck_.strings - state.open;
    key.span = notes == 0 ? 0 : state.highest - base_;
    key.fingers = barre ? 1 + state.above : notes;
    key.barre = barre;
    out_->push_back(PackMeasures(key) | state.codes);
  }

  const Neck& neck_;
  int root_;
  ShapeOptions options_;
  PitchClassSet allowed_ = 0;
  PitchClassSet required_ = 0;
  int span_ = 4;
  int minSounding_ = 3;
  bool bassRule_ = true;
  int base_ = 0;
  int top_ = 0;
  // Whether string 1 up to each string still offers a note on the base fret: without one, a
  // shape can only belong to a higher base fret.
  std::array<bool, kMaxStrings> baseAhead_{};
  std::array<Choices, kMaxStrings> choices_{};
  // The pitch class at every position: the search asks for it at every step.
  std::array<std::array<std::uint8_t, kMaxFrets>, kMaxStrings> pitch_{};
  std::vector<PackedShape>* out_ = nullptr;
};

// Least significant digit first radix sort: linear in the number of shapes, which on twelve
// strings run to six figures for a single chord. One pass counts every digit; a digit that all
// shapes share needs no pass of its own.
void Sort(std::vector<PackedShape>& packed) {
  constexpr std::size_t kSmall = 4096;
  constexpr int kDigitBits = 11;
  constexpr int kDigits = (kMeasureBits + kFretCodes + kDigitBits - 1) / kDigitBits;
  constexpr std::size_t kRadix = std::size_t{1} << kDigitBits;
  if (packed.size() < kSmall) {
    std::sort(packed.begin(), packed.end());
    return;
  }
  std::vector<std::array<std::size_t, kRadix>> next(kDigits);
  for (const PackedShape key : packed) {
    for (int digit = 0; digit < kDigits; ++digit)
      ++next[At(digit)][key >> (digit * kDigitBits) & (kRadix - 1)];
  }
  std::vector<PackedShape> buffer(packed.size());
  for (int digit = 0; digit < kDigits; ++digit) {
    const int shift = digit * kDigitBits;
    std::array<std::size_t, kRadix>& slots = next[At(digit)];
    if (slots[packed.front() >> shift & (kRadix - 1)] == packed.size())
      continue;
    std::size_t total = 0;
    for (std::size_t& slot : slots)
      total += std::exchange(slot, total);
    for (const PackedShape key : packed)
      buffer[slots[key >> shift & (kRadix - 1)]++] = key;
    packed.swap(buffer);
  }
}

// The shape of a packed search result, with its fingers.
void Unpack(PackedShape packed, ChordShape& shape) {
  const RankKey key = UnpackMeasures(packed);
  FrettedStrings fretted;
  fretted.base = key.highestFret - key.span;
  static_assert(kMutedCode == 0 && kOpenCode == 1 && kFirstFretCode == 2 && kCodeMask == 7);
  const int base = fretted.base;
  const std::array<int, kCodeMask + 1> fretOf = {kMuted,   kOpen,    base,     base + 1,
                                                 base + 2, base + 3, base + 4, base + 5};
  std::array<unsigned, kCodeMask + 1> byCode{};
  std::fill(shape.frets.begin() + shape.stringCount, shape.frets.end(), kMuted);
  std::uint64_t codes = packed;
  for (int string = 0; string < shape.stringCount; ++string, codes >>= kCodeBits) {
    const std::size_t code = codes & kCodeMask;
    byCode[code] |= 1u << string;
    shape.frets[At(string)] = fretOf[code];
  }
  fretted.count = shape.stringCount - std::popcount(byCode[kMutedCode] | byCode[kOpenCode]);
  std::copy(byCode.begin() + kFirstFretCode, byCode.end(), fretted.byFret.begin());
  AssignFingers(shape, fretted);
}

}  // namespace

IntervalSet FoldIntervals(const std::int32_t (&degree)[kDegreeCount]) {
  IntervalSet set = 0;
  for (std::size_t k = 0; k < kDegreeCount; ++k) {
    if (degree[k] != 0)
      set |= static_cast<IntervalSet>(1u << (k % 12));
  }
  return set;
}

PitchClassSet TonesOf(int root, IntervalSet intervals) {
  PitchClassSet tones = 0;
  for (int k = 0; k < 12; ++k) {
    if (intervals >> k & 1)
      tones |= static_cast<PitchClassSet>(1u << PitchClass(root + k));
  }
  return tones;
}

std::vector<ChordShape> FindShapes(int root, IntervalSet intervals, const MaterialRecord& material,
                                   const ShapeOptions& options) {
  std::vector<ChordShape> ranked;
  if ((intervals & 0xFFF) == 0)
    return ranked;
  const Neck neck = NeckOf(material);
  Search search(neck, PitchClass(root), intervals & 0xFFF, options);
  std::vector<PackedShape> found;
  for (int base = 0; base < neck.frets; ++base)
    search.Run(base, found);
  Sort(found);
  ranked.reserve(found.size());
  for (const PackedShape packed : found) {
    ChordShape& shape = ranked.emplace_back();
    shape.stringCount = neck.strings;
    Unpack(packed, shape);
  }
  return ranked;
}

bool RanksBefore(const ChordShape& a, const ChordShape& b) {
  const RankKey keyA = KeyOf(a);
  const RankKey keyB = KeyOf(b);
  if (keyA.Tied() != keyB.Tied())
    return keyA.Tied() < keyB.Tied();
  return FretsBefore(a, b);
}

}  // namespace shapes
