#pragma once
// Control bars: bars docked at an edge of a frame or floating, laid out from a dialog template,
// and the status bar.
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <utility>
#include <vector>

#include "framework/controls.h"
#include "framework/ids.h"
#include "framework/window.h"

class CFrameWnd;

// A bar docked at an edge of a frame, or floating.
class CControlBar : public CWnd {
 public:
  unsigned barId() const { return barId_; }
  unsigned barStyle() const { return style_; }
  // The edges this bar may dock at (CBRS_ALIGN_*).
  void EnableDocking(unsigned alignments);
  unsigned dockingAlignments() const { return docking_; }
  QToolBar* toolBar() const { return toolBar_; }
  // Brings every control of the bar up to date through `target`'s update handlers.
  virtual void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler);
  // The control whose prompt the status bar shows now: the one that holds `pointed`, the widget
  // under the pointer, or a list whose dropped part is open. Null when there is none or it has
  // no prompt.
  virtual QWidget* PointedControl(const QWidget* pointed) const;

 protected:
  unsigned barId_ = 0;
  unsigned style_ = 0;
  unsigned docking_ = 0;
  QToolBar* toolBar_ = nullptr;
};

// A bar laid out from a dialog template: its controls send their commands and notifications to
// the frame that owns the bar.
class CDialogBar : public CControlBar {
 public:
  bool Create(CFrameWnd* parent, unsigned templateId, unsigned style, unsigned barId);
  CWnd* GetDlgItem(int id) const override { return controls_.Find(id); }
  const ControlSet& controls() const { return controls_; }
  QWidget* page() const { return page_; }
  void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;
  QWidget* PointedControl(const QWidget* pointed) const override;

 private:
  ControlSet controls_;
  QWidget* page_ = nullptr;
};

// The status bar: a stretching message pane and indicator panes that show their text while
// their lock is on.
class CStatusBar : public CControlBar {
 public:
  bool Create(CFrameWnd* parent, unsigned style, unsigned id);
  bool SetIndicators(const unsigned* ids, int count);
  void SetMessageText(const QString& text);
  QString messageText() const;
  // The text an indicator pane shows now ("" while its lock is off).
  QString IndicatorText(unsigned id) const;
  void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

 private:
  QStatusBar* bar_ = nullptr;
  QLabel* message_ = nullptr;
  std::vector<std::pair<unsigned, QLabel*>> indicators_;
};
