#pragma once
// Sound in the chord windows. The play commands sound the active window's chord strummed or as a
// block, one board position, or the keyboard bar's tones; Shift with a click on a board position
// plays it, a click on the keyboard bar plays what its dots show, and a right click on the board
// chooses the position that the right-click menu's item plays.
//
// The player is made at the first play and kept for the run. When it cannot sound (no player
// module, no soundfont, no audio device), the play commands do nothing and the status bar says why,
// once.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/live_player.h"
#include "drawing/tvl_view.h"
#include "framework/command.h"
#include "model/sound/note_events.h"

class CWinApp;
class CTvlDoc;
class ChordBars;
class TvlAppData;

// What the player was last given and what it answered.
struct SoundPlayed {
  int program = 0;
  std::vector<sound::NoteEvent> notes;
  audio::Problem problem = audio::Problem::kNone;
};

class ChordSound : public CCmdTarget {
 public:
  // On `app`'s main window and bars, whichever they are at the time of playing, and its
  // instrument and chord library.
  ChordSound(const CWinApp& app, const TvlAppData& data, const ChordBars& bars)
      : app_(app), data_(data), bars_(bars) {}
  ~ChordSound() override;
  ChordSound(const ChordSound&) = delete;
  ChordSound& operator=(const ChordSound&) = delete;

  // The player made at the first play uses these; the tests choose the device.
  void SetPlayerOptions(audio::PlayerOptions options) { options_ = std::move(options); }

  // A look at every input event before its widget: true when it was a click that played.
  bool PreTranslateInput(QObject* receiver, QEvent* event);

  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  // Null until the first play.
  const audio::LivePlayer* player() const { return player_.get(); }
  const std::optional<SoundPlayed>& lastPlay() const { return lastPlay_; }

  void OnPlayStrum() { PlayChord(sound::Stroke::kLowToHigh); }
  void OnPlayBlock() { PlayChord(sound::Stroke::kBlock); }
  void OnPlayPosition();
  void OnPlayKeyboard();
  void OnUpdatePlayChord(CCmdUI* ui);
  void OnUpdatePlayPosition(CCmdUI* ui);

 private:
  CTvlDoc* ActiveChordDocument() const;
  CTvlView* ViewOfClientArea(const QObject* widget) const;
  bool OnBoardPress(CTvlView& view, const QEvent& event);
  bool IsOnKeyboard(const QObject* receiver, const QEvent& event) const;
  std::vector<int> OpenNotes() const;
  void PlayChord(sound::Stroke stroke);
  void PlayPosition(BoardPosition position);
  void Play(int program, std::vector<sound::NoteEvent> notes);
  void Report(audio::Problem problem, unsigned textId);

  const CWinApp& app_;
  const TvlAppData& data_;
  const ChordBars& bars_;
  audio::PlayerOptions options_;
  std::unique_ptr<audio::LivePlayer> player_;
  bool noModule_ = false;
  bool reported_ = false;
  std::optional<SoundPlayed> lastPlay_;
  // The board position of the last right click, for the menu's item, and the board it was on.
  std::optional<BoardPosition> menuPosition_;
  QPointer<QWidget> menuBoard_;
};
