#include "model/shapes/shape_display.h"

#include <algorithm>

namespace shapes {
namespace {

int UsedStrings(const MaterialRecord& material) {
  return std::clamp(material.stringCount, 0, kMaxStrings);
}

IntervalSet IntervalsOf(const ChordMarks& chord, const ChordLibrary& library) {
  const auto index =
      std::min(static_cast<std::size_t>(std::max(chord.chordIndex, 0)), kChordSlots - 1);
  return FoldIntervals(library[index].degree);
}

}  // namespace

ShapeChord ShapeChord::Of(const ChordMarks& chord, const MaterialRecord& material) {
  return {chord.root, chord.chordIndex, material.stringCount, material.fretCount, material.tuning};
}

const ChordShape* ShapeDisplay::Shown() const {
  if (mode_ == Mode::kPicked)
    return &picked_;
  if (mode_ == Mode::kShapes && index_ >= 0 && static_cast<std::size_t>(index_) < found_.size())
    return &found_[static_cast<std::size_t>(index_)];
  return nullptr;
}

void ShapeDisplay::FindFor(const ChordMarks& chord, const MaterialRecord& material,
                           const ChordLibrary& library) {
  const ShapeChord now = ShapeChord::Of(chord, material);
  if (searched_ && now == chord_)
    return;
  chord_ = now;
  searched_ = true;
  found_ = FindShapes(chord.root, IntervalsOf(chord, library), material);
  index_ = 0;
}

const std::vector<ChordShape>& ShapeDisplay::ShapesOf(const ChordMarks& chord,
                                                      const MaterialRecord& material,
                                                      const ChordLibrary& library) {
  FindFor(chord, material, library);
  return found_;
}

void ShapeDisplay::Step(int delta, const ChordMarks& chord, const MaterialRecord& material,
                        const ChordLibrary& library) {
  FindFor(chord, material, library);
  const int count = static_cast<int>(found_.size());
  if (mode_ != Mode::kShapes)
    index_ = delta >= 0 ? 0 : count - 1;
  else if (count > 0)
    index_ = ((index_ + delta) % count + count) % count;
  index_ = std::max(index_, 0);
  mode_ = Mode::kShapes;
}

bool ShapeDisplay::Choose(int index, const ChordMarks& chord, const MaterialRecord& material,
                          const ChordLibrary& library) {
  FindFor(chord, material, library);
  if (index < 0 || static_cast<std::size_t>(index) >= found_.size())
    return false;
  index_ = index;
  mode_ = Mode::kShapes;
  return true;
}

bool ShapeDisplay::Follow(const ChordMarks& chord, const MaterialRecord& material,
                          const ChordLibrary& library) {
  if (mode_ == Mode::kOff || ShapeChord::Of(chord, material) == chord_)
    return false;
  FindFor(chord, material, library);
  mode_ = Mode::kShapes;
  index_ = 0;
  return true;
}

void ShapeDisplay::Adopt(const ChordMarks& chord, const MaterialRecord& material) {
  chord_ = ShapeChord::Of(chord, material);
  searched_ = false;
  found_.clear();
  index_ = 0;
}

void ShapeDisplay::Pick(int string, std::optional<int> position, const ChordMarks& chord,
                        const MaterialRecord& material) {
  const int strings = UsedStrings(material);
  // The board's last fret position carries no chord tone, and no shape reaches it.
  if (string < 0 || string >= strings ||
      (position && (*position < 0 || *position >= std::clamp(material.fretCount, 0, kMaxFrets))))
    return;
  if (mode_ != Mode::kPicked) {
    const ChordShape* shown = Shown();
    picked_ = {};
    picked_.stringCount = strings;
    picked_.frets.fill(kMuted);
    // Picking goes on from the shape on the board; its fingers and barre no longer hold.
    if (shown != nullptr)
      picked_.frets = shown->frets;
    if (ShapeChord::Of(chord, material) != chord_)
      Adopt(chord, material);
    mode_ = Mode::kPicked;
  }
  int& fret = picked_.frets[static_cast<std::size_t>(string)];
  fret = !position || fret == *position ? kMuted : *position;
}

FretNames ShapeDisplay::PickedNames(const MaterialRecord& material,
                                    const ChordLibrary& library) const {
  if (mode_ != Mode::kPicked)
    return {};
  return NameFrets(picked_.frets, material, library);
}

}  // namespace shapes
