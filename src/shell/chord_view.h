#pragma once
// The fretboard view as a chord window of the program has it: the board's zoom and hand chosen
// from the right-click menu, by Ctrl with the wheel and by Ctrl++, Ctrl+- and Ctrl+0 in the
// window. The zoom chosen last is the one new windows start with, and both are kept in the
// settings.
//
// It also shows the chord's shapes when asked: Alt+Right and Alt+Left step through them, Esc
// leaves them, the right-click menu lists the first ones; Ctrl+click on the board picks frets,
// and the status bar names what they hold.
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "drawing/tvl_view.h"
#include "model/shapes/shape_display.h"

class TvlAppData;

class CChordView : public CTvlView {
 public:
  // On the application's data and strips, which outlive every view.
  CChordView(TvlAppData& data, const TvlStrips& strips);
  // The input hooks go first: the window outlives this part of the view by a little.
  ~CChordView() override;

  void CreateWidget(QWidget* parent) override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  void OnZoom(unsigned id);
  void OnUpdateZoom(CCmdUI* ui);
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdateZoomIn(CCmdUI* ui);
  void OnUpdateZoomOut(CCmdUI* ui);
  void OnLeftHanded();
  void OnUpdateLeftHanded(CCmdUI* ui);

  // A new chord or instrument shows its first shape while shapes are on.
  void OnUpdate(CView* sender, long hint, void* hintObject) override;
  const shapes::ShapeDisplay& shapeDisplay() const { return shapes_; }
  const shapes::ChordShape* ShownShape() const override { return shapes_.Shown(); }
  // The status bar's text for what is shown; empty while shapes are off. The main frame shows it
  // as its idle text while this window is the active one.
  QString ShapeStatus() const;
  // Brings the status bar in line with what this window shows, if it is the active one.
  void ShowShapeStatus() const;
  // Ctrl+click at a point of the client area: picks the fret under it, or mutes its string on
  // the tuning label beside the nut. False when the point is on no string.
  bool PickAt(QPoint client);

  void OnNextShape();
  void OnPreviousShape();
  void OnEndShapes();
  void OnUpdateEndShapes(CCmdUI* ui);
  void OnChooseShape(unsigned id);
  void OnUpdateChooseShape(CCmdUI* ui);
  void OnShowPickedChord();
  void OnUpdateShowPickedChord(CCmdUI* ui);

 private:
  // Redraws the board and the status bar after the shown shape changed.
  void ShapeChanged();
  bool OnPickInput(QEvent* event);
  // Shows the board at `zoom` (1 to 4, or "fit") and makes it the zoom of new windows.
  void ChooseZoom(int zoom);
  // Ctrl with the wheel or with +, - and 0; true when the event was one of them.
  bool OnZoomInput(QEvent* event);

  TvlAppData& data_;
  std::vector<QPointer<QObject>> hooks_;
  shapes::ShapeDisplay shapes_;
  bool keepPicked_ = false;  // the chord changes to the one the picked frets name
};
