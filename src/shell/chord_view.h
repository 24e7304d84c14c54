#pragma once
// The fretboard view as a chord window of the program has it: the board's zoom and hand chosen
// from the right-click menu, by Ctrl with the wheel and by Ctrl++, Ctrl+- and Ctrl+0 in the
// window. The zoom chosen last is the one new windows start with, and both are kept in the
// settings.
#include <QObject>
#include <QPointer>
#include <vector>

#include "drawing/tvl_view.h"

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

 private:
  // Shows the board at `zoom` (1 to 4, or "fit") and makes it the zoom of new windows.
  void ChooseZoom(int zoom);
  // Ctrl with the wheel or with +, - and 0; true when the event was one of them.
  bool OnZoomInput(QEvent* event);

  TvlAppData& data_;
  std::vector<QPointer<QObject>> hooks_;
};
