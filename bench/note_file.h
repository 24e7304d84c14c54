#pragma once
// The chord file the note benchmarks work on: the shipped library and 254 notes of 509 bytes,
// code page 932 text with double-byte characters and "~" line separators.
#include <fstream>
#include <sstream>
#include <string>

#include "model/chord_library.h"

namespace bench_files {

inline constexpr int kNoteCount = 254;
inline constexpr std::size_t kNoteSize = 509;

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Note text of exactly `size` bytes of code page 932.
inline std::string NoteText(int seed, std::size_t size) {
  const std::string pieces[] = {"\x83\x52\x81\x5b\x83\x68",
                                " Am7 ",
                                "~",
                                "\x89\xb9",
                                "\x8e\x77",
                                std::string("(").append(std::to_string(seed)).append(") ")};
  std::string text;
  for (std::size_t i = 0; text.size() + pieces[i % 6].size() <= size; ++i)
    text += pieces[i % 6];
  text.append(size - text.size(), '.');
  return text;
}

// The key of note i: the chord name of record i, or a made-up one past the library's end.
inline std::string NoteKey(const ChordLibrary& library, int i) {
  if (library[static_cast<std::size_t>(i)].name[0] != '\0')
    return library[static_cast<std::size_t>(i)].name;
  return std::string("chord").append(std::to_string(i));
}

// The shipped TAVLO.INI with a [NOTE] section of kNoteCount notes appended.
inline std::string ChordFileWithNotes(const std::string& shippedChordFile) {
  ChordLibrary library{};
  LoadChordLibrary(library, shippedChordFile);
  std::string chords = ReadBytes(shippedChordFile);
  chords += "\r\n[NOTE]\r\n";
  for (int i = 0; i < kNoteCount; ++i) {
    chords += NoteKey(library, i) + "=" + NoteText(i, kNoteSize) + "\r\n";
  }
  return chords;
}

}  // namespace bench_files
