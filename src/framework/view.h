#pragma once
// Views: the windows that show a document, and the scrolling view with printing.
#include <QAbstractScrollArea>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <memory>

#include "framework/ids.h"
#include "framework/window.h"

class CDocument;
class CMDIChildWnd;

// A drawing context: a painter on a window, an image or a printer page.
class CDC {
 public:
  CDC(QPainter& painter, bool printing) : painter_(painter), printing_(printing) {}
  QPainter& painter() { return painter_; }
  bool IsPrinting() const { return printing_; }
  // Moves the logical origin: drawing at logical point p lands at p - origin on the device.
  void SetViewportOrg(QPoint deviceOffset) {
    painter_.resetTransform();
    painter_.translate(deviceOffset);
  }
  void FillSolidRect(const QRect& rect, const QColor& color) { painter_.fillRect(rect, color); }

 private:
  QPainter& painter_;
  bool printing_;
};

// What a print job knows: whether it is a preview, and the printer.
struct CPrintInfo {
  bool preview = false;
  bool direct = false;  // print without asking
  QPagedPaintDevice* printer = nullptr;
  int currentPage = 1;
};

class CView : public CWnd {
 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return document_; }
  // Puts the view on the document; the document keeps a list of its views.
  void AttachDocument(CDocument* document);
  CMDIChildWnd* GetParentFrame() const { return frame_; }
  void SetParentFrame(CMDIChildWnd* frame) { frame_ = frame; }

  // Creates the view's window; `parent` is the frame's widget.
  virtual void CreateWidget(QWidget* parent);

  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, long hint, void* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);

  // Printing: preparing asks for the printer; OnPrint draws one page.
  virtual bool OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  // Shows the print dialog unless the job is a preview or direct; false when cancelled.
  bool DoPreparePrinting(CPrintInfo* info);
  // Prints one page onto `printer` as the print commands do; for previews and tests.
  void PrintTo(QPagedPaintDevice& printer, bool preview);

  // The view's own maps, then its document's.
  bool OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe = false) override;
  bool OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) override;

  // The outer rectangle (border and scroll bars included) and the client area, origin (0, 0).
  virtual QRect GetWindowRect() const;
  virtual QRect GetClientRect() const;

 protected:
  virtual void OnSize(int type, int cx, int cy);
  // The user asked for the view's context menu (the right mouse button or the menu key), to be
  // shown at `screenPos`. The base shows none.
  virtual void OnContextMenu(QPoint screenPos);
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  void OnUpdateNoSplitter(CCmdUI* ui);
  // Paints the view: a drawing context on `device`, prepared, then OnDraw.
  void PaintOn(QWidget* device);
  friend class ViewWidgetHooks;

 private:
  void RunPrintJob(bool direct);
  CDocument* document_ = nullptr;
  CMDIChildWnd* frame_ = nullptr;
};

// A view that scrolls over a drawing of a given total size.
class CScrollView : public CView {
 public:
  void CreateWidget(QWidget* parent) override;
  QAbstractScrollArea* scrollArea() const {
    return static_cast<QAbstractScrollArea*>(GetSafeWidget());
  }

  // Page and line sizes of zero take the defaults: a tenth of the total for a page and a tenth
  // of a page for a line.
  void SetScrollSizes(int mapMode, QSize total, QSize page = {}, QSize line = {});
  QSize GetTotalSize() const { return total_; }
  QSize pageSize() const { return page_; }
  QSize lineSize() const { return line_; }
  QPoint GetScrollPosition() const;
  void ScrollToPosition(QPoint position);

  // On screen the origin moves by the scroll position; printing has none.
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
  QRect GetWindowRect() const override;
  QRect GetClientRect() const override;

 private:
  void UpdateBars();
  QSize total_{0, 0};
  QSize page_{0, 0};
  QSize line_{0, 0};
};
