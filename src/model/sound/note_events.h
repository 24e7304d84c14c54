#pragma once
// What sounds when a chord is played: MIDI notes with start times, worked out from the
// instrument's strings alone. The synthesizer turns them into sound; nothing here knows one.
//
// Tunings hold pitch classes only, so each string's octave comes from the kind of instrument,
// told by its General MIDI program and its string count (MIDI note 60 = middle C = C4):
//
//   bass (programs 33-40)      string 1 in D2-C#3, each lower string the nearest pitch at or
//                              below the string above: E1 A1 D2 G2; B0 E1 A1 D2 G2 (C3)
//   five-string banjo (106)    strings 4 to 1 rise from string 4 in B2-A#3 (D3 G3 B3 D4); the
//                              short fifth string is the drone, the nearest pitch above string 1
//   five strings or more       string 1 in B3-A#4, each lower string the nearest pitch at or
//                              below: guitar E2 A2 D3 G3 B3 E4, drop D from D2, seven strings
//                              from B1
//   ukulele (25, four strings) every string in the octave from middle C, as the re-entrant
//                              ukulele is strung: G4 C4 E4 A4
//   other one to four strings  the lowest string in B2-A#3, each higher string the nearest
//                              pitch at or above: mandolin G3 D4 A4 E5, tenor guitar C3,
//                              baritone ukulele (on a steel-string program) D3 G3 B3 E4
//
// A string tuned like its neighbour sounds in unison with it, as a course of two strings does.
#include <cstdint>
#include <span>
#include <vector>

namespace sound {

// General MIDI programs as the General MIDI list numbers them, 1 to 128.
inline constexpr int kFirstProgram = 1;
inline constexpr int kLastProgram = 128;
inline constexpr int kNylonGuitar = 25;
inline constexpr int kSteelGuitar = 26;
inline constexpr int kAcousticBass = 33;
inline constexpr int kFingeredBass = 34;
inline constexpr int kBanjo = 106;
inline constexpr int kShamisen = 107;

bool IsProgram(int program);

// The program of an instrument whose preset names none: three strings or fewer a shamisen, four
// a bass, five a banjo, more a steel-string guitar.
int ProgramForStrings(int stringCount);

// MIDI note numbers of the open strings, string 1 (the highest) first, for the tunings of the
// strings in use.
std::vector<int> OpenStringNotes(int program, std::span<const std::int32_t> tuning);

struct NoteEvent {
  int note = 0;      // MIDI note number
  int startMs = 0;   // after the play command
  int lengthMs = 0;  // until the key is let go; the sound then fades
  int string = 0;    // 1 = the highest string; 0 for a chord tone played on no string
  friend bool operator==(const NoteEvent&, const NoteEvent&) = default;
};

// How the notes of a chord follow each other. A strum goes string by string: low to high is
// the downstroke, from the last string (the low side of the neck) to string 1, so a re-entrant
// string sounds where the pick meets it. A block sounds every note at once.
enum class Stroke { kLowToHigh, kHighToLow, kBlock };

inline constexpr int kStrumSpacingMs = 30;
inline constexpr int kNoteLengthMs = 2000;
inline constexpr int kMuted = -1;

// A shape: frets[i] is the fret stopped on string i + 1 (0 = open), kMuted where the string does
// not sound. Muted strings take no time in a strum.
std::vector<NoteEvent> ShapeNotes(std::span<const int> openNotes, std::span<const int> frets,
                                  Stroke stroke);

// The chord's tones from the root upward, one octave, each pitch class once: degrees as a chord
// type holds them (degree[k] nonzero: a tone k semitones above the root). The root is the lowest
// of its pitch class at or above the lowest open string. Low to high is rising pitch.
std::vector<NoteEvent> ChordToneNotes(int root, std::span<const std::int32_t> degrees,
                                      std::span<const int> openNotes, Stroke stroke);

// The keyboard bar's lowest C as a MIDI note: its three octaves run from C3 to B5, middle C
// being key 12.
inline constexpr int kKeyboardLowestC = 48;
inline constexpr int kKeyboardKeys = 36;

// The notes of keyboard keys (k semitones above the keyboard's lowest C), each key once; low to
// high is rising pitch. Keys off the keyboard are left out.
std::vector<NoteEvent> KeyboardNotes(std::span<const int> keys, Stroke stroke);

// The note of one board position, string 1 to the string count; none for a string not there.
std::vector<NoteEvent> PositionNote(std::span<const int> openNotes, int string, int fret);

}  // namespace sound
