#include "model/shapes/chord_shape.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <numeric>
#include <tuple>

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

// A fretted note while fingers are handed out.
struct Note {
  int string;
  int fret;
};

// At most one note per string, so a fixed array holds them without allocating at every shape.
struct Notes {
  std::array<Note, kMaxStrings> items{};
  std::size_t size = 0;

  const Note& operator[](std::size_t j) const { return items[j]; }
  const Note& front() const { return items[0]; }
  bool empty() const { return size == 0; }
};

// Fretted notes by fret upwards; on a shared fret the lower string (higher index) first, since
// it takes the lower finger.
Notes FrettedNotes(const ChordShape& shape) {
  Notes notes;
  for (int string = shape.stringCount - 1; string >= 0; --string) {
    if (shape.frets[At(string)] > kOpen)
      notes.items[notes.size++] = {string, shape.frets[At(string)]};
  }
  // Insertion sort by fret: stable, so the string order above survives on a shared fret.
  for (std::size_t j = 1; j < notes.size; ++j) {
    for (std::size_t k = j; k > 0 && notes.items[k - 1].fret > notes.items[k].fret; --k)
      std::swap(notes.items[k - 1], notes.items[k]);
  }
  return notes;
}

// One finger per fret upwards from the shape's lowest fret as far as the fingers left allow;
// never a finger lower than the one before, so no finger crosses another.
void HandOut(ChordShape& shape, const Notes& notes, std::size_t from, int previous) {
  const int base = notes.front().fret;
  for (std::size_t j = from; j < notes.size; ++j) {
    const int left = static_cast<int>(notes.size - j - 1);
    const int byFret = std::min(notes[j].fret - base + 1, kFingers - left);
    previous = std::max(previous + 1, byFret);
    shape.fingers[At(notes[j].string)] = previous;
  }
}

// A barre lies across every string between the outermost notes of the lowest fret, so each of
// them must be fretted.
bool CanBarre(const ChordShape& shape, int first, int last) {
  for (int string = first; string <= last; ++string) {
    if (shape.frets[At(string)] <= kOpen)
      return false;
  }
  return true;
}

// Fills fingers and barre; false when four fingers cannot hold the shape.
bool AssignFingers(ChordShape& shape) {
  shape.fingers.fill(kNoFinger);
  shape.barre = {};
  const Notes notes = FrettedNotes(shape);
  if (notes.empty())
    return true;
  if (notes.size <= static_cast<std::size_t>(kFingers)) {
    HandOut(shape, notes, 0, 0);
    return true;
  }
  const int base = notes.front().fret;
  std::size_t atBase = 0;
  int first = notes.front().string;
  int last = first;
  while (atBase < notes.size && notes[atBase].fret == base) {
    first = std::min(first, notes[atBase].string);
    last = std::max(last, notes[atBase].string);
    ++atBase;
  }
  const std::size_t above = notes.size - atBase;
  if (atBase < 2 || above >= static_cast<std::size_t>(kFingers) || !CanBarre(shape, first, last))
    return false;
  for (std::size_t j = 0; j < atBase; ++j)
    shape.fingers[At(notes[j].string)] = 1;
  shape.barre = {base, first, last};
  HandOut(shape, notes, atBase, 1);
  return true;
}

// The measures the ranking compares, in its order.
struct RankKey {
  int highestFret = 0;
  int muted = 0;
  int notOpen = 0;
  int span = 0;
  int fingers = 0;
  int barre = 0;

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
  key.barre = shape.HasBarre() ? 1 : 0;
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
// the shapes whose lowest fretted fret is `base` (0: no fretted note at all). Only cheap
// necessary conditions prune here; AssignFingers has the last word on every complete shape.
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
    shape_.stringCount = neck.strings;
  }

  void Run(int base, std::vector<ChordShape>& out) {
    base_ = base;
    top_ = base == 0 ? 0 : std::min(base + span_ - 1, neck_.frets - 1);
    out_ = &out;
    Visit(neck_.strings - 1, State{});
  }

 private:
  struct State {
    PitchClassSet covered = 0;
    int sounding = 0;
    int atBase = 0;
    int above = 0;
    bool ended = false;    // a muted string followed the sounding ones: only mutes may follow
    bool gap = false;      // an unfretted string since the first note at the base fret
    bool noBarre = false;  // the notes at the base fret cannot share a barre
  };

  bool Sounds(int string, int fret) const {
    return allowed_ >> PitchClass(neck_.tuning[At(string)] + fret) & 1;
  }

  bool Hopeless(int string, const State& state) const {
    const int left = state.ended ? 0 : string + 1;
    const int missing = std::popcount(static_cast<unsigned>(required_ & ~state.covered));
    return missing > left || state.sounding + left < minSounding_;
  }

  void Visit(int string, const State& state) {
    if (string < 0) {
      Finish(state);
      return;
    }
    if (Hopeless(string, state))
      return;
    TryMuted(string, state);
    if (state.ended)
      return;
    if (Sounds(string, kOpen))
      TryNote(string, kOpen, state);
    if (base_ == 0)
      return;
    for (int fret = base_; fret <= top_; ++fret) {
      if (Sounds(string, fret))
        TryNote(string, fret, state);
    }
  }

  void TryMuted(int string, State state) {
    shape_.frets[At(string)] = kMuted;
    if (state.sounding > 0 && !options_.innerMutes)
      state.ended = true;
    state.gap = state.gap || state.atBase > 0;
    Visit(string - 1, state);
  }

  void TryNote(int string, int fret, State state) {
    const int pitch = PitchClass(neck_.tuning[At(string)] + fret);
    if (state.sounding == 0 && bassRule_ && pitch != root_)
      return;
    if (fret == kOpen) {
      state.gap = state.gap || state.atBase > 0;
    } else if (fret == base_) {
      state.noBarre = state.noBarre || state.gap;
      ++state.atBase;
    } else if (++state.above >= kFingers) {
      return;  // the lowest fret needs a finger of its own
    }
    if (state.atBase + state.above > kFingers && state.noBarre)
      return;
    state.covered |= static_cast<PitchClassSet>(1u << pitch);
    ++state.sounding;
    shape_.frets[At(string)] = fret;
    Visit(string - 1, state);
  }

  void Finish(const State& state) {
    if ((state.covered & required_) != required_ || state.sounding < minSounding_)
      return;
    if (base_ != 0 && state.atBase == 0)
      return;  // belongs to a higher base fret
    if (AssignFingers(shape_))
      out_->push_back(shape_);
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
  ChordShape shape_;
  std::vector<ChordShape>* out_ = nullptr;
};

void Rank(std::vector<ChordShape>& found) {
  std::vector<std::pair<RankKey, std::size_t>> keys;
  keys.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i)
    keys.emplace_back(KeyOf(found[i]), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first.Tied() != b.first.Tied())
      return a.first.Tied() < b.first.Tied();
    return FretsBefore(found[a.second], found[b.second]);
  });
  std::vector<ChordShape> ranked;
  ranked.reserve(found.size());
  for (const auto& [key, index] : keys)
    ranked.push_back(found[index]);
  found = std::move(ranked);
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
  std::vector<ChordShape> found;
  if ((intervals & 0xFFF) == 0)
    return found;
  const Neck neck = NeckOf(material);
  Search search(neck, PitchClass(root), intervals & 0xFFF, options);
  for (int base = 0; base < neck.frets; ++base)
    search.Run(base, found);
  Rank(found);
  return found;
}

bool RanksBefore(const ChordShape& a, const ChordShape& b) {
  const RankKey keyA = KeyOf(a);
  const RankKey keyB = KeyOf(b);
  if (keyA.Tied() != keyB.Tied())
    return keyA.Tied() < keyB.Tied();
  return FretsBefore(a, b);
}

}  // namespace shapes
