// The chord window's shapes: stepping, choosing from the right-click menu, picking frets with
// Ctrl+click, and what the status bar says about them.
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QStringList>
#include <algorithm>

#include "base/codepage.h"
#include "base/resources.h"
#include "framework/frame.h"
#include "model/app_data.h"
#include "model/shapes/shape_text.h"
#include "resources/resource_ids.h"
#include "shell/chord_doc.h"
#include "shell/chord_view.h"

namespace {

QString Text(unsigned id) {
  return LoadResourceString(id).value_or(QString());
}

QString Ascii(const std::string& bytes) {
  return QString::fromLatin1(bytes);
}

}  // namespace

void CChordView::OnUpdate(CView* sender, long hint, void* hintObject) {
  if (const ChordMarks* chord = GetChordMarks()) {
    if (keepPicked_)
      shapes_.Adopt(*chord, data_.material);
    else if (shapes_.Follow(*chord, data_.material, data_.chordLibrary))
      ShowShapeStatus();
  }
  CTvlView::OnUpdate(sender, hint, hintObject);
}

void CChordView::OnNextShape() {
  shapes_.Step(1, *GetChordMarks(), data_.material, data_.chordLibrary);
  ShapeChanged();
}

void CChordView::OnPreviousShape() {
  shapes_.Step(-1, *GetChordMarks(), data_.material, data_.chordLibrary);
  ShapeChanged();
}

void CChordView::OnEndShapes() {
  if (!shapes_.IsOn())
    return;
  shapes_.End();
  ShapeChanged();
}

void CChordView::OnUpdateEndShapes(CCmdUI* ui) {
  ui->Enable(shapes_.IsOn());
}

void CChordView::OnChooseShape(unsigned id) {
  if (shapes_.Choose(static_cast<int>(id - ids::kFirstShapeItem), *GetChordMarks(), data_.material,
                     data_.chordLibrary))
    ShapeChanged();
}

// The right-click menu names the chord's first shapes by their frets; items beyond the chord's
// shapes are not shown.
void CChordView::OnUpdateChooseShape(CCmdUI* ui) {
  const auto index = static_cast<std::size_t>(ui->m_nID - ids::kFirstShapeItem);
  const std::vector<shapes::ChordShape>& found =
      shapes_.ShapesOf(*GetChordMarks(), data_.material, data_.chordLibrary);
  const bool listed = index < found.size();
  ui->SetText(listed ? shapes::FretsText(found[index]) : std::string());
  ui->Enable(listed);
  const bool shown = shapes_.mode() == shapes::ShapeDisplay::Mode::kShapes &&
                     static_cast<std::size_t>(shapes_.index()) == index;
  ui->SetCheck(shown ? 1 : 0);
}

void CChordView::OnShowPickedChord() {
  const shapes::FretNames named = shapes_.PickedNames(data_.material, data_.chordLibrary);
  auto* document = dynamic_cast<CTvlDoc*>(GetDocument());
  if (named.names.empty() || document == nullptr)
    return;
  // The picked frets stay on the board over the chord they name.
  keepPicked_ = true;
  document->ShowChord(named.names.front().root, named.names.front().chordIndex);
  keepPicked_ = false;
  ShapeChanged();
}

void CChordView::OnUpdateShowPickedChord(CCmdUI* ui) {
  ui->Enable(!shapes_.PickedNames(data_.material, data_.chordLibrary).names.empty());
}

bool CChordView::OnPickInput(QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const Qt::KeyboardModifiers modifiers =
      mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mouse->button() != Qt::LeftButton || modifiers != Qt::ControlModifier)
    return false;
  // The press goes on to the window, which it activates as any click does.
  PickAt(mouse->position().toPoint());
  return false;
}

bool CChordView::PickAt(QPoint client) {
  const ChordMarks* chord = GetChordMarks();
  const std::optional<QPoint> cell = GridCellAt(client);
  if (chord == nullptr || !cell || cell->y() < 1)
    return false;
  // Column 0 is the tuning label beside the nut: it mutes the string.
  const int column = cell->x();
  shapes_.Pick(cell->y() - 1, column == 0 ? std::nullopt : std::optional<int>(column - 1), *chord,
               data_.material);
  ShapeChanged();
  return true;
}

QString CChordView::ShapeStatus() const {
  const shapes::ChordShape* shape = shapes_.Shown();
  switch (shapes_.mode()) {
    case shapes::ShapeDisplay::Mode::kOff:
      return {};
    case shapes::ShapeDisplay::Mode::kShapes:
      if (shape == nullptr)
        return Text(ids::kNoShapes);
      return Text(ids::kShapeStatus)
          .arg(Ascii(shapes::FretsText(*shape)), Ascii(shapes::FingersText(*shape)),
               QString::number(shapes_.index() + 1), QString::number(shapes_.found().size()));
    case shapes::ShapeDisplay::Mode::kPicked:
      break;
  }
  const QString frets = Ascii(shapes::FretsText(*shape));
  const shapes::FretNames named = shapes_.PickedNames(data_.material, data_.chordLibrary);
  // With every string muted there are no notes to list.
  if (named.sounding == 0)
    return Text(ids::kPickedNothing).arg(frets);
  if (named.names.empty())
    return Text(ids::kPickedNoChord).arg(frets, Ascii(shapes::PitchClassText(named.sounding)));
  QStringList names;
  for (const shapes::ChordName& name : named.names)
    names.append(codepage::FromCp932(name.text));
  return Text(ids::kPickedChord).arg(frets, names.join(QStringLiteral(" / ")));
}

void CChordView::ShowShapeStatus() const {
  CMDIChildWnd* frame = GetParentFrame();
  CMDIFrameWnd* main = frame != nullptr ? frame->GetMDIFrame() : nullptr;
  // The status bar speaks for the active window only. A message held from before gives way.
  if (main != nullptr && main->MDIGetActive() == frame)
    main->EndMessageText();
}

void CChordView::ShapeChanged() {
  if (QAbstractScrollArea* area = scrollArea())
    area->viewport()->update();
  ShowShapeStatus();
}
