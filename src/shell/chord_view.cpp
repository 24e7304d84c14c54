#include "shell/chord_view.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "framework/app.h"
#include "framework/document.h"
#include "framework/event_hook.h"
#include "model/app_data.h"
#include "resources/resource_ids.h"

namespace {

// Scrolled as far from the other side as it was from this one.
void MirrorScrollPosition(CScrollView& view) {
  QScrollBar* bar = view.scrollArea()->horizontalScrollBar();
  bar->setValue(bar->maximum() - bar->value());
}

}  // namespace

CChordView::CChordView(TvlAppData& data, const TvlStrips& strips)
    : CTvlView(data, strips), data_(data) {}

void CChordView::CreateWidget(QWidget* parent) {
  CTvlView::CreateWidget(parent);
  // The wheel reaches the client area, keys the view that has the focus.
  for (QWidget* widget : {static_cast<QWidget*>(scrollArea()->viewport()), GetSafeWidget()})
    hooks_.emplace_back(
        new EventHook(widget, [this](QEvent* event) { return OnZoomInput(event); }));
  hooks_.emplace_back(new EventHook(scrollArea()->viewport(),
                                    [this](QEvent* event) { return OnPickInput(event); }));
}

CChordView::~CChordView() {
  for (const QPointer<QObject>& hook : hooks_)
    delete hook.data();
}

bool CChordView::OnZoomInput(QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
      return false;
    if (wheel->angleDelta().y() > 0)
      OnZoomIn();
    else
      OnZoomOut();
    return true;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl alone (and Shift, which some layouts need for "+"); Alt and Meta stay with the
  // accelerators.
  if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::ControlModifier)
    return false;
  switch (key->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      OnZoomIn();
      return true;
    case Qt::Key_Minus:
      OnZoomOut();
      return true;
    case Qt::Key_0:
      ChooseZoom(1);
      return true;
    default:
      return false;
  }
}

bool CChordView::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CChordView> kMap[] = {
      OnCommandRange(ids::kZoomFit, ids::kLastZoom, &CChordView::OnZoom),
      OnUpdateRange(ids::kZoomFit, ids::kLastZoom, &CChordView::OnUpdateZoom),
      OnCommand(ids::kZoomIn, &CChordView::OnZoomIn),
      ::OnUpdate(ids::kZoomIn, &CChordView::OnUpdateZoomIn),
      OnCommand(ids::kZoomOut, &CChordView::OnZoomOut),
      ::OnUpdate(ids::kZoomOut, &CChordView::OnUpdateZoomOut),
      OnCommand(ids::kLeftHanded, &CChordView::OnLeftHanded),
      ::OnUpdate(ids::kLeftHanded, &CChordView::OnUpdateLeftHanded),
      OnCommand(ids::kNextShape, &CChordView::OnNextShape),
      OnCommand(ids::kPreviousShape, &CChordView::OnPreviousShape),
      OnCommand(ids::kEndShapes, &CChordView::OnEndShapes),
      ::OnUpdate(ids::kEndShapes, &CChordView::OnUpdateEndShapes),
      OnCommandRange(ids::kFirstShapeItem, ids::kLastShapeItem, &CChordView::OnChooseShape),
      OnUpdateRange(ids::kFirstShapeItem, ids::kLastShapeItem, &CChordView::OnUpdateChooseShape),
      OnCommand(ids::kShowPickedChord, &CChordView::OnShowPickedChord),
      ::OnUpdate(ids::kShowPickedChord, &CChordView::OnUpdateShowPickedChord),
  };
  // Shapes belong to a chord: a view on anything else has none.
  if (GetChordMarks() == nullptr && id >= ids::kNextShape && id <= ids::kLastShapeItem)
    return CTvlView::OnCommandMap(id, code, ui, probe);
  return Dispatch<CChordView>(*this, kMap, id, code, ui, probe) ||
         CTvlView::OnCommandMap(id, code, ui, probe);
}

void CChordView::ChooseZoom(int zoom) {
  SetZoom(zoom);
  data_.zoom = ZoomSetting();
}

void CChordView::OnZoom(unsigned id) {
  ChooseZoom(static_cast<int>(id - ids::kZoomFit));
}

void CChordView::OnUpdateZoom(CCmdUI* ui) {
  ui->SetCheck(static_cast<int>(ui->m_nID - ids::kZoomFit) == ZoomSetting() ? 1 : 0);
}

// A step from "fit" starts at the zoom it shows.
void CChordView::OnZoomIn() {
  ChooseZoom(std::min(Zoom() + 1, kMaxBoardZoom));
}
void CChordView::OnZoomOut() {
  ChooseZoom(std::max(Zoom() - 1, 1));
}
void CChordView::OnUpdateZoomIn(CCmdUI* ui) {
  ui->Enable(Zoom() < kMaxBoardZoom);
}
void CChordView::OnUpdateZoomOut(CCmdUI* ui) {
  ui->Enable(Zoom() > 1);
}

void CChordView::OnLeftHanded() {
  data_.leftHanded = !data_.leftHanded;
  // Every chord window shows the same neck, and the frets it showed stay in view.
  const CWinApp* app = AfxGetApp();
  if (app == nullptr)
    return;
  for (const auto& docTemplate : app->docTemplates()) {
    for (CDocument* document : docTemplate->GetDocuments()) {
      for (CView* view : document->views()) {
        if (auto* scrolling = dynamic_cast<CScrollView*>(view))
          MirrorScrollPosition(*scrolling);
      }
      document->UpdateAllViews(nullptr);
    }
  }
}

void CChordView::OnUpdateLeftHanded(CCmdUI* ui) {
  ui->SetCheck(data_.leftHanded ? 1 : 0);
}
