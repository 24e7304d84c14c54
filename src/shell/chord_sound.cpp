#include "shell/chord_sound.h"

#include <QMouseEvent>
#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/resources.h"
#include "framework/app.h"
#include "framework/frame.h"
#include "model/app_data.h"
#include "resources/resource_ids.h"
#include "shell/chord_bars.h"
#include "shell/chord_doc.h"
#include "shell/chord_view.h"

namespace {

// The frets of the shape the chord window's view shows, string 1 first; none while it shows no
// shape, and then the chord's tones are played instead. The one place that knows where a shown
// shape is.
std::optional<std::vector<int>> ShownShape(const CView* view) {
  const auto* chordView = dynamic_cast<const CChordView*>(view);
  const shapes::ChordShape* shape =
      chordView != nullptr ? chordView->shapeDisplay().Shown() : nullptr;
  if (shape == nullptr)
    return std::nullopt;
  const auto strings = static_cast<std::ptrdiff_t>(std::clamp(shape->stringCount, 0, kMaxStrings));
  return std::vector<int>(shape->frets.begin(), shape->frets.begin() + strings);
}

// The keyboard bar sounds as a piano, whatever the instrument.
constexpr int kPiano = 1;

unsigned ProblemText(audio::Problem problem) {
  switch (problem) {
    case audio::Problem::kNoSoundFont:
      return ids::kSoundNoSoundFont;
    case audio::Problem::kBadSoundFont:
      return ids::kSoundBadSoundFont;
    case audio::Problem::kNoAudioDevice:
      return ids::kSoundNoAudioDevice;
    case audio::Problem::kNone:
    case audio::Problem::kBusy:
      break;
  }
  return 0;
}

}  // namespace

ChordSound::~ChordSound() = default;

bool ChordSound::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<ChordSound> kMap[] = {
      OnCommand(ids::kPlayStrum, &ChordSound::OnPlayStrum),
      OnUpdate(ids::kPlayStrum, &ChordSound::OnUpdatePlayChord),
      OnCommand(ids::kPlayBlock, &ChordSound::OnPlayBlock),
      OnUpdate(ids::kPlayBlock, &ChordSound::OnUpdatePlayChord),
      OnCommand(ids::kPlayPosition, &ChordSound::OnPlayPosition),
      OnUpdate(ids::kPlayPosition, &ChordSound::OnUpdatePlayPosition),
      OnCommand(ids::kPlayKeyboard, &ChordSound::OnPlayKeyboard),
  };
  return Dispatch<ChordSound>(*this, kMap, id, code, ui, probe);
}

CTvlDoc* ChordSound::ActiveChordDocument() const {
  CFrameWnd* main = app_.mainWnd();
  CFrameWnd* active = main != nullptr ? main->GetActiveFrame() : nullptr;
  return active != nullptr ? dynamic_cast<CTvlDoc*>(active->GetActiveDocument()) : nullptr;
}

// The chord window's view whose client area `widget` is.
CTvlView* ChordSound::ViewOfClientArea(const QObject* widget) const {
  for (const auto& docTemplate : app_.docTemplates()) {
    for (CDocument* document : docTemplate->GetDocuments()) {
      for (CView* view : document->views()) {
        auto* board = dynamic_cast<CTvlView*>(view);
        if (board != nullptr && board->IsWindow() && board->scrollArea()->viewport() == widget)
          return board;
      }
    }
  }
  return nullptr;
}

bool ChordSound::PreTranslateInput(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress)
    return false;
  if (CTvlView* view = ViewOfClientArea(receiver))
    return OnBoardPress(*view, *event);
  if (IsOnKeyboard(receiver, *event)) {
    // Not taken: the bar goes on with the click as before.
    if (CFrameWnd* main = app_.mainWnd())
      main->RunUserCommand(ids::kPlayKeyboard);
  }
  return false;
}

// Shift with the left button plays the position (Ctrl is the shapes'); the right button chooses
// the position for the menu, which opens after the press.
bool ChordSound::OnBoardPress(CTvlView& view, const QEvent& event) {
  const auto& mouse = static_cast<const QMouseEvent&>(event);
  const std::optional<BoardPosition> position = view.PositionAt(mouse.position().toPoint());
  if (mouse.button() == Qt::RightButton) {
    menuPosition_ = position;
    menuBoard_ = view.scrollArea()->viewport();
    return false;
  }
  const Qt::KeyboardModifiers modifiers =
      mouse.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mouse.button() != Qt::LeftButton || modifiers != Qt::ShiftModifier || !position)
    return false;
  PlayPosition(*position);
  return true;
}

bool ChordSound::IsOnKeyboard(const QObject* receiver, const QEvent& event) const {
  const auto& mouse = static_cast<const QMouseEvent&>(event);
  CDialogBar* bar = bars_.Bar(ids::kKeyboardBar);
  CWnd* picture = bar != nullptr ? bar->GetDlgItem(ids::kKeyboardPicture) : nullptr;
  QWidget* keyboard = picture != nullptr ? picture->GetSafeWidget() : nullptr;
  if (mouse.button() != Qt::LeftButton || keyboard == nullptr || !receiver->isWidgetType())
    return false;
  // The dots above the picture, and the bar's page where they let the pointer through.
  const auto* widget = static_cast<const QWidget*>(receiver);
  const QWidget* page = keyboard->parentWidget();
  if (widget != keyboard && (page == nullptr || (widget != page && !page->isAncestorOf(widget))))
    return false;
  const QPoint onKeyboard = keyboard->mapFromGlobal(mouse.globalPosition().toPoint());
  return keyboard->rect().contains(onKeyboard);
}

std::vector<int> ChordSound::OpenNotes() const {
  const MaterialRecord& material = data_.material;
  return sound::OpenStringNotes(
      material.program,
      std::span(material.tuning.data(), static_cast<std::size_t>(material.stringCount)));
}

void ChordSound::PlayChord(sound::Stroke stroke) {
  const CTvlDoc* document = ActiveChordDocument();
  if (document == nullptr)
    return;
  const std::vector<int> open = OpenNotes();
  const int program = data_.material.program;
  if (const std::optional<std::vector<int>> shape =
          ShownShape(app_.mainWnd()->GetActiveFrame()->GetActiveView())) {
    Play(program, sound::ShapeNotes(open, *shape, stroke));
    return;
  }
  const ChordRecord& chord = data_.chordLibrary[static_cast<std::size_t>(document->chordIndex)];
  Play(program, sound::ChordToneNotes(document->root, chord.degree, open, sound::Stroke::kBlock));
}

void ChordSound::PlayPosition(BoardPosition position) {
  Play(data_.material.program, sound::PositionNote(OpenNotes(), position.string, position.fret));
}

void ChordSound::OnPlayPosition() {
  if (menuPosition_ && menuBoard_)
    PlayPosition(*menuPosition_);
}

void ChordSound::OnPlayKeyboard() {
  CDialogBar* bar = bars_.Bar(ids::kKeyboardBar);
  if (bar == nullptr)
    return;
  std::vector<int> keys;
  for (int k = 0; k < kKeyboardKeys; ++k) {
    const CWnd* dot = bar->GetDlgItem(ids::kFirstDot + k);
    if (dot != nullptr && dot->HasVisibleStyle())
      keys.push_back(k);
  }
  Play(kPiano, sound::KeyboardNotes(keys, sound::Stroke::kBlock));
}

void ChordSound::OnUpdatePlayChord(CCmdUI* ui) {
  ui->Enable(ActiveChordDocument() != nullptr);
}

void ChordSound::OnUpdatePlayPosition(CCmdUI* ui) {
  ui->Enable(menuPosition_.has_value() && menuBoard_ != nullptr);
}

void ChordSound::Play(int program, std::vector<sound::NoteEvent> notes) {
  if (notes.empty() || noModule_)
    return;
  if (!player_) {
    std::string error;
    player_ = audio::LoadLivePlayer(options_, error);
    if (!player_) {
      noModule_ = true;
      Report(audio::Problem::kNoAudioDevice, ids::kSoundNoPlayer);
      return;
    }
  }
  const audio::Problem problem = player_->Play(program, notes);
  lastPlay_ = SoundPlayed{program, std::move(notes), problem};
  Report(problem, ProblemText(problem));
}

// A player that cannot sound says so once; it will not sound for the rest of the run. A busy
// audio thread is no lasting problem and goes unsaid.
void ChordSound::Report(audio::Problem problem, unsigned textId) {
  if (problem == audio::Problem::kNone || problem == audio::Problem::kBusy || reported_ ||
      textId == 0)
    return;
  reported_ = true;
  if (CFrameWnd* main = app_.mainWnd())
    main->SetMessageText(LoadResourceString(textId).value_or(QString()));
}
