#pragma once
// The application's model-level data: the chord library, the current instrument and the point
// mode given to new chord windows, with the settings that carry them from one run to the next.
// The application object owns one and hands it to the documents, views and dialogs that use it.
#include <string>
#include <string_view>

#include "model/chord_library.h"
#include "model/material.h"

class TvlAppData {
 public:
  int pointMode = 0;
  // How new chord windows show the board: 1 to 4 times its size, or kZoomToFit for the largest
  // of those at which the whole board fits the window.
  static constexpr int kZoomToFit = 0;
  static constexpr int kMaxZoom = 4;
  int zoom = 1;
  // Every board mirrored for a left hand: fret 1 at the right, the string names beside it.
  bool leftHanded = false;
  ChordLibrary chordLibrary{};
  MaterialRecord material;

  // The folder holding the chord, material and settings files. The program keeps its files in
  // the current folder; tests and tools point it elsewhere.
  std::string folder = ".";

  std::string ChordFile() const;     // chord library and chord notes
  std::string MaterialFile() const;  // instrument presets
  std::string AppFile() const;       // current instrument's name and point mode

  void LoadChordLibrary();
  void LoadMaterial(std::string_view name, MaterialRecord& record) const;

  // Load: the chord library, then the instrument named in the settings, then the point mode.
  // Save: the instrument's name and the point mode, and, when the instrument differs from the
  // preset of its name (counts or tunings set by hand), its counts and tunings, which the next
  // start then takes instead of the preset's.
  void ExchangeSettings(bool load);

  // Clears away the temporary files that writers of the three files left when they were killed.
  void RemoveStaleTemporaryFiles() const;

 private:
  std::string InFolder(std::string_view fileName) const;
  void ExchangeBoardLook(bool load);

  // As the settings file gave them: what needs no saving.
  int loadedZoom_ = 1;
  bool loadedLeftHanded_ = false;
  void SaveHandSet() const;
};
