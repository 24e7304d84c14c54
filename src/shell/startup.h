#pragma once
// The steps of start-up, in the order the application object takes them. The program, the tests
// and the benchmarks all start through these, so start-up is written once.
#include <optional>

#include "framework/document.h"
#include "model/chord_library.h"

class CMainFrame;
class CWinApp;
class ChordBars;
class TvlAppData;
class TvlStrips;

// Clears away the temporary files that killed writers left, then loads the settings: the chord
// library, then the instrument named in the settings file, then the point mode.
void LoadSettings(TvlAppData& data);

// The chord-window template: a chord document on `data` and `bars`, in a chord-window frame, with
// the view `makeView` makes.
void AddChordTemplate(CWinApp& app, TvlAppData& data, ChordBars& bars,
                      CDocTemplate::ViewFactory makeView);

// The fretboard view of a chord window, drawing `data`'s instrument from `strips`, with its zoom
// and hand, which it keeps in `data`.
CDocTemplate::ViewFactory ChordViews(TvlAppData& data, const TvlStrips& strips);

// Makes the image strips every picture of the board is drawn from. They need no font, so the
// program makes them before its dialog font is set: the message for a bitmap that exists but
// cannot be used, or for memory running out, is kept in `message` for TellStripsFailure.
bool MakeImageStrips(TvlStrips& strips, std::optional<unsigned>& message);
// Shows that message in a message box.
void TellStripsFailure(unsigned message);

// Creates the hidden main frame with its status bar and bars (which show the splash screen) and
// makes it the application's main window. Null when it cannot be created.
CMainFrame* CreateMainFrame(CWinApp& app, ChordBars& bars);

// Fills the chord bar's list from the library. False when there is no chord list or the list
// refuses a chord.
bool FillChordBar(const ChordBars& bars, const ChordLibrary& library);

// Shows the main window in the show state the program was started with, painted at once. A chord
// or material file of `data` that exists but cannot be read loads like a missing one; the status
// bar says which and why.
void ShowMainFrame(CMainFrame& frame, int showCommand, const TvlAppData& data);
