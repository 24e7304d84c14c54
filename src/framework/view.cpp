#include "framework/view.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "framework/app.h"
#include "framework/document.h"
#include "framework/frame.h"
#include "framework/printing.h"

// The widgets behind the views: they hand paints and size changes to the view.
class ViewWidgetHooks {
 public:
  static void Paint(CView& view, QWidget* device) { view.PaintOn(device); }
  static void Size(CView& view, int cx, int cy) { view.OnSize(0, cx, cy); }
  static void ContextMenu(CView& view, QContextMenuEvent* event) {
    view.OnContextMenu(event->globalPos());
    event->accept();
  }
};

namespace {

class PlainViewWidget : public QWidget {
 public:
  PlainViewWidget(CView& view, QWidget* parent) : QWidget(parent), view_(view) {}

 protected:
  void paintEvent(QPaintEvent*) override { ViewWidgetHooks::Paint(view_, this); }
  void resizeEvent(QResizeEvent* event) override {
    ViewWidgetHooks::Size(view_, event->size().width(), event->size().height());
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    ViewWidgetHooks::ContextMenu(view_, event);
  }

 private:
  CView& view_;
};

class ScrollViewWidget : public QAbstractScrollArea {
 public:
  ScrollViewWidget(CScrollView& view, QWidget* parent) : QAbstractScrollArea(parent), view_(view) {
    // The view shows its bars itself, as its total size needs them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
  }
  std::function<void()> onViewportResize;

 protected:
  void paintEvent(QPaintEvent*) override { ViewWidgetHooks::Paint(view_, viewport()); }
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    if (onViewportResize)
      onViewportResize();
    ViewWidgetHooks::Size(view_, viewport()->width(), viewport()->height());
  }
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void contextMenuEvent(QContextMenuEvent* event) override {
    ViewWidgetHooks::ContextMenu(view_, event);
  }

 private:
  CScrollView& view_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CView

CView::~CView() {
  // The widget goes first, so that no event reaches a half-destroyed view.
  DestroyWindow();
  if (document_ != nullptr)
    document_->RemoveView(this);
}

void CView::AttachDocument(CDocument* document) {
  document_ = document;
  if (document_ != nullptr)
    document_->AddView(this);
}

void CView::CreateWidget(QWidget* parent) {
  AttachWidget(new PlainViewWidget(*this, parent), false);
}

void CView::OnInitialUpdate() {
  OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, void*) {
  Invalidate();
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnSize(int, int, int) {}

void CView::OnContextMenu(QPoint) {}

void CView::PaintOn(QWidget* device) {
  QPainter painter(device);
  CDC dc(painter, false);
  OnPrepareDC(&dc, nullptr);
  OnDraw(&dc);
}

bool CView::OnPreparePrinting(CPrintInfo* info) {
  return DoPreparePrinting(info);
}
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) {
  OnDraw(dc);
}

bool CView::DoPreparePrinting(CPrintInfo* info) {
  if (info->preview || info->direct || info->printer == nullptr)
    return true;
  printing::PrintSupport* support = printing::LoadPrintSupport();
  return support != nullptr && support->AskPrinter(*info->printer, GetSafeWidget());
}

void CView::PrintTo(QPagedPaintDevice& printer, bool preview) {
  CPrintInfo info;
  info.preview = preview;
  info.printer = &printer;
  QPainter painter;
  if (!painter.begin(&printer))
    return;
  CDC dc(painter, true);
  OnBeginPrinting(&dc, &info);
  OnPrepareDC(&dc, &info);
  OnPrint(&dc, &info);
  OnEndPrinting(&dc, &info);
  painter.end();
}

void CView::RunPrintJob(bool direct) {
  printing::PrintSupport* support = printing::LoadPrintSupport();
  if (support == nullptr)
    return;
  CPrintInfo info;
  info.direct = direct;
  info.printer = &support->ViewPrinter();
  if (!OnPreparePrinting(&info))
    return;
  PrintTo(support->ViewPrinter(), false);
}

void CView::OnFilePrint() {
  RunPrintJob(false);
}
void CView::OnFilePrintDirect() {
  RunPrintJob(true);
}

void CView::OnFilePrintPreview() {
  printing::PrintSupport* support = printing::LoadPrintSupport();
  if (support == nullptr)
    return;
  CPrintInfo info;
  info.preview = true;
  info.printer = &support->ViewPrinter();
  if (!OnPreparePrinting(&info))
    return;
  support->Preview(support->ViewPrinter(), GetSafeWidget(),
                   [this](QPagedPaintDevice& printer) { PrintTo(printer, true); });
}

void CView::OnUpdateNoSplitter(CCmdUI* ui) {
  ui->Enable(false);
}

bool CView::OnCmdMsg(unsigned id, int code, CCmdUI* ui, bool probe) {
  if (OnCommandMap(id, code, ui, probe))
    return true;
  return document_ != nullptr && document_->OnCmdMsg(id, code, ui, probe);
}

bool CView::OnCommandMap(unsigned id, int code, CCmdUI* ui, bool probe) {
  static constexpr CommandEntry<CView> kMap[] = {
      OnCommand(ID_FILE_PRINT, &CView::OnFilePrint),
      OnCommand(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect),
      OnCommand(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview),
      // A view that is not split has no other pane to move to.
      OnUpdateRange(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnUpdateNoSplitter),
  };
  return Dispatch<CView>(*this, kMap, id, code, ui, probe) ||
         CWnd::OnCommandMap(id, code, ui, probe);
}

QRect CView::GetWindowRect() const {
  QWidget* widget = GetSafeWidget();
  return widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
}

QRect CView::GetClientRect() const {
  QWidget* widget = GetSafeWidget();
  return widget ? QRect(QPoint(0, 0), widget->size()) : QRect();
}

// ---------------------------------------------------------------------------------------------
// CScrollView

void CScrollView::CreateWidget(QWidget* parent) {
  auto* widget = new ScrollViewWidget(*this, parent);
  widget->onViewportResize = [this] { UpdateBars(); };
  AttachWidget(widget, false);
}

void CScrollView::SetScrollSizes(int, QSize total, QSize page, QSize line) {
  total_ = total;
  page_ = page.isEmpty() ? QSize(total.width() / 10, total.height() / 10) : page;
  line_ = line.isEmpty() ? QSize(page_.width() / 10, page_.height() / 10) : line;
  UpdateBars();
}

namespace {

// Which scroll bars a total needs and the client area they leave.
struct BarLayout {
  bool horizontal;
  bool vertical;
  QSize client;
};

// A bar is needed where the total is larger than the room inside the frame, or larger than what
// the other direction's bar leaves of it. Worked out from the room alone, never from the bars
// shown now, so that bars go again when the window grows.
BarLayout LayOutBars(const QAbstractScrollArea& area, QSize total) {
  const int frame = area.frameWidth() * 2;
  const QSize room = area.size() - QSize(frame, frame);
  const int across = area.verticalScrollBar()->sizeHint().width();
  const int down = area.horizontalScrollBar()->sizeHint().height();
  bool horizontal = total.width() > room.width();
  bool vertical = total.height() > room.height();
  vertical = vertical || (horizontal && total.height() > room.height() - down);
  horizontal = horizontal || (vertical && total.width() > room.width() - across);
  return {horizontal, vertical, room - QSize(vertical ? across : 0, horizontal ? down : 0)};
}

}  // namespace

void CScrollView::UpdateBars() {
  QAbstractScrollArea* area = scrollArea();
  if (area == nullptr)
    return;
  const BarLayout bars = LayOutBars(*area, total_);
  QScrollBar* horizontal = area->horizontalScrollBar();
  QScrollBar* vertical = area->verticalScrollBar();
  horizontal->setRange(0, std::max(0, total_.width() - bars.client.width()));
  vertical->setRange(0, std::max(0, total_.height() - bars.client.height()));
  horizontal->setPageStep(std::max(1, page_.width()));
  vertical->setPageStep(std::max(1, page_.height()));
  horizontal->setSingleStep(std::max(1, line_.width()));
  vertical->setSingleStep(std::max(1, line_.height()));
  // Shown or hidden at once rather than left to Qt, whose bars follow the ranges only after the
  // next events and would leave the client area at its old size until then.
  area->setHorizontalScrollBarPolicy(bars.horizontal ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

QPoint CScrollView::GetScrollPosition() const {
  QAbstractScrollArea* area = scrollArea();
  if (area == nullptr)
    return {};
  return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(QPoint position) {
  if (QAbstractScrollArea* area = scrollArea()) {
    area->horizontalScrollBar()->setValue(position.x());
    area->verticalScrollBar()->setValue(position.y());
  }
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (info == nullptr && !dc->IsPrinting())
    dc->SetViewportOrg(-GetScrollPosition());
}

QRect CScrollView::GetWindowRect() const {
  return CView::GetWindowRect();
}

QRect CScrollView::GetClientRect() const {
  QAbstractScrollArea* area = scrollArea();
  return area ? QRect(QPoint(0, 0), area->viewport()->size()) : QRect();
}
