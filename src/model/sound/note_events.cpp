#include "model/sound/note_events.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sound {

namespace {

constexpr int kOctave = 12;
constexpr int kLowestNote = 0;
constexpr int kHighestNote = 127;

// The lowest note of each register window; a window spans one octave.
constexpr int kBassTopString = 38;    // D2
constexpr int kGuitarTopString = 59;  // B3
constexpr int kSmallLowString = 47;   // B2
constexpr int kUkulele = 60;          // C4

bool IsBass(int program) {
  return program >= 33 && program <= 40;
}

int PitchClass(int value) {
  return ((value % kOctave) + kOctave) % kOctave;
}

// The note of `pitchClass` in the octave from `lowest` up.
int InWindow(int pitchClass, int lowest) {
  return lowest + PitchClass(pitchClass - lowest);
}

// The nearest note of `pitchClass` at or below `above`: strings tuned alike sound in unison.
int NearestBelow(int pitchClass, int above) {
  return above - PitchClass(above - pitchClass);
}

// The nearest note of `pitchClass` at or above `below`.
int NearestAbove(int pitchClass, int below) {
  return below + PitchClass(pitchClass - below);
}

// String 1 in the window, each lower string below the one above it.
void DownFromTop(std::span<const std::int32_t> tuning, int windowLow, std::vector<int>& notes) {
  notes[0] = InWindow(tuning[0], windowLow);
  for (std::size_t i = 1; i < tuning.size(); ++i)
    notes[i] = NearestBelow(tuning[i], notes[i - 1]);
}

// The last of `count` strings in the window, each higher string above the one below it.
void UpFromBottom(std::span<const std::int32_t> tuning, std::size_t count, int windowLow,
                  std::vector<int>& notes) {
  notes[count - 1] = InWindow(tuning[count - 1], windowLow);
  for (std::size_t i = count - 1; i-- > 0;)
    notes[i] = NearestAbove(tuning[i], notes[i + 1]);
}

// Notes far outside the keyboard (a dozen strings tuned alike) come back by octaves.
int IntoMidiRange(int note) {
  while (note < kLowestNote)
    note += kOctave;
  while (note > kHighestNote)
    note -= kOctave;
  return note;
}

NoteEvent Timed(int note, int order, int string, Stroke stroke) {
  const int start = stroke == Stroke::kBlock ? 0 : order * kStrumSpacingMs;
  return NoteEvent{note, start, kNoteLengthMs, string};
}

// Rising notes played on no string, in the stroke's order.
std::vector<NoteEvent> Sounded(std::vector<int> notes, Stroke stroke) {
  if (stroke == Stroke::kHighToLow)
    std::reverse(notes.begin(), notes.end());
  std::vector<NoteEvent> events;
  events.reserve(notes.size());
  for (std::size_t order = 0; order < notes.size(); ++order)
    events.push_back(Timed(notes[order], static_cast<int>(order), 0, stroke));
  return events;
}

}  // namespace

bool IsProgram(int program) {
  return program >= kFirstProgram && program <= kLastProgram;
}

int ProgramForStrings(int stringCount) {
  if (stringCount <= 3)
    return kShamisen;
  if (stringCount == 4)
    return kFingeredBass;
  if (stringCount == 5)
    return kBanjo;
  return kSteelGuitar;
}

std::vector<int> OpenStringNotes(int program, std::span<const std::int32_t> tuning) {
  std::vector<int> notes(tuning.size());
  if (tuning.empty())
    return notes;
  const std::size_t strings = tuning.size();
  if (IsBass(program)) {
    DownFromTop(tuning, kBassTopString, notes);
  } else if (program == kBanjo && strings == 5) {
    UpFromBottom(tuning, 4, kSmallLowString, notes);
    notes[4] = NearestAbove(tuning[4], notes[0]);
  } else if (strings >= 5) {
    DownFromTop(tuning, kGuitarTopString, notes);
  } else if (program == kNylonGuitar && strings == 4) {
    for (std::size_t i = 0; i < strings; ++i)
      notes[i] = InWindow(tuning[i], kUkulele);
  } else {
    UpFromBottom(tuning, strings, kSmallLowString, notes);
  }
  std::transform(notes.begin(), notes.end(), notes.begin(), IntoMidiRange);
  return notes;
}

std::vector<NoteEvent> ShapeNotes(std::span<const int> openNotes, std::span<const int> frets,
                                  Stroke stroke) {
  std::vector<int> strings;  // string numbers in the order the stroke meets them
  const int count = static_cast<int>(std::min(openNotes.size(), frets.size()));
  for (int string = count; string >= 1; --string) {
    const int fret = frets[static_cast<std::size_t>(string - 1)];
    const int note = fret + openNotes[static_cast<std::size_t>(string - 1)];
    if (fret >= 0 && note <= kHighestNote)
      strings.push_back(string);
  }
  if (stroke == Stroke::kHighToLow)
    std::reverse(strings.begin(), strings.end());
  std::vector<NoteEvent> events;
  for (std::size_t order = 0; order < strings.size(); ++order) {
    const auto index = static_cast<std::size_t>(strings[order] - 1);
    events.push_back(
        Timed(openNotes[index] + frets[index], static_cast<int>(order), strings[order], stroke));
  }
  return events;
}

std::vector<NoteEvent> ChordToneNotes(int root, std::span<const std::int32_t> degrees,
                                      std::span<const int> openNotes, Stroke stroke) {
  bool tone[kOctave] = {};
  for (std::size_t k = 0; k < degrees.size(); ++k) {
    if (degrees[k] != 0)
      tone[k % kOctave] = true;
  }
  const int lowest =
      openNotes.empty() ? kUkulele : *std::min_element(openNotes.begin(), openNotes.end());
  const int rootNote = IntoMidiRange(InWindow(root, lowest));
  std::vector<int> notes;
  for (int step = 0; step < kOctave; ++step) {
    if (tone[step] && rootNote + step <= kHighestNote)
      notes.push_back(rootNote + step);
  }
  return Sounded(std::move(notes), stroke);
}

std::vector<NoteEvent> KeyboardNotes(std::span<const int> keys, Stroke stroke) {
  std::vector<int> notes;
  for (int key : keys) {
    if (key >= 0 && key < kKeyboardKeys)
      notes.push_back(kKeyboardLowestC + key);
  }
  std::sort(notes.begin(), notes.end());
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return Sounded(std::move(notes), stroke);
}

std::vector<NoteEvent> PositionNote(std::span<const int> openNotes, int string, int fret) {
  if (string < 1 || string > static_cast<int>(openNotes.size()) || fret < 0)
    return {};
  const int note = openNotes[static_cast<std::size_t>(string - 1)] + fret;
  if (note > kHighestNote)
    return {};
  return {NoteEvent{note, 0, kNoteLengthMs, string}};
}

}  // namespace sound
