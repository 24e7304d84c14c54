#pragma once
// Which chord shape a chord window shows over its marks. Off until the user asks; then one of the
// chord's shapes, stepped through one by one, or frets the user picks string by string. Pure
// state: the window draws and describes whatever Shown() gives.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/chord_library.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/shapes/chord_naming.h"
#include "model/shapes/chord_shape.h"

namespace shapes {

// What a list of shapes was found for: another chord or another instrument finds it again.
struct ShapeChord {
  int root = -1;
  int chordIndex = -1;
  int stringCount = 0;
  int fretCount = 0;
  std::array<std::int32_t, kMaxStrings> tuning{};

  static ShapeChord Of(const ChordMarks& chord, const MaterialRecord& material);
  bool operator==(const ShapeChord&) const = default;
};

class ShapeDisplay {
 public:
  enum class Mode { kOff, kShapes, kPicked };

  Mode mode() const { return mode_; }
  bool IsOn() const { return mode_ != Mode::kOff; }
  // The shape over the marks: the chosen one of the chord's shapes or the picked frets; null
  // while off, and while the chord has no shape at all.
  const ChordShape* Shown() const;
  // The chord's shapes, best first, as last found; empty until shapes are first asked for.
  const std::vector<ChordShape>& found() const { return found_; }
  int index() const { return index_; }
  // The chord's shapes, found now when they were found for another chord or not yet.
  const std::vector<ChordShape>& ShapesOf(const ChordMarks& chord, const MaterialRecord& material,
                                          const ChordLibrary& library);

  // Steps to the next (+1) or previous (-1) shape, around the ends. From off or from picked
  // frets the next is the first shape and the previous the last.
  void Step(int delta, const ChordMarks& chord, const MaterialRecord& material,
            const ChordLibrary& library);
  // Shows shape `index` (from 0); false when the chord has no such shape.
  bool Choose(int index, const ChordMarks& chord, const MaterialRecord& material,
              const ChordLibrary& library);
  void End() { mode_ = Mode::kOff; }
  // After any change of the chord or the instrument: while on, another chord shows its first
  // shape. True when what is shown changed.
  bool Follow(const ChordMarks& chord, const MaterialRecord& material, const ChordLibrary& library);
  // The chord changed to the one the picked frets name: they stay as they are.
  void Adopt(const ChordMarks& chord, const MaterialRecord& material);

  // Picks fret position `position` on string index `string`, or mutes the string when
  // `position` is empty (the nut side) or already picked there. Picking starts from the shape
  // shown, or with every string muted. A string or position off the instrument picks nothing.
  void Pick(int string, std::optional<int> position, const ChordMarks& chord,
            const MaterialRecord& material);
  // The names of the picked frets, best first; nothing named while not picking.
  FretNames PickedNames(const MaterialRecord& material, const ChordLibrary& library) const;

 private:
  void FindFor(const ChordMarks& chord, const MaterialRecord& material,
               const ChordLibrary& library);

  Mode mode_ = Mode::kOff;
  ShapeChord chord_;
  bool searched_ = false;
  std::vector<ChordShape> found_;
  int index_ = 0;
  ChordShape picked_;
};

}  // namespace shapes
