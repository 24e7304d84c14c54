#pragma once
// Printing through Qt PrintSupport. That library comes with the module tavlo_print, which the
// program loads at its first print command, so that a start that prints nothing does not load it.
// The program paints the pages itself, onto the printer as a paged device.
#include <QPagedPaintDevice>
#include <functional>
#include <memory>

class QWidget;

namespace printing {

// The printer's resolution: the screen's, or the printer's own.
enum class Resolution { kScreen, kHigh };

// Paints a job's pages onto the printer.
using PaintPages = std::function<void(QPagedPaintDevice& printer)>;

// What the module offers. Every printer it works on is one it made.
class PrintSupport {
 public:
  virtual ~PrintSupport() = default;
  // The printer of the views' print commands, at screen resolution: one for the program's life,
  // so that what its print dialog was set to holds for the next job.
  virtual QPagedPaintDevice& ViewPrinter() = 0;
  // A printer for one job.
  virtual std::unique_ptr<QPagedPaintDevice> NewPrinter(Resolution resolution) = 0;
  // The print dialog on `printer`; false when it is cancelled.
  virtual bool AskPrinter(QPagedPaintDevice& printer, QWidget* parent) = 0;
  // A print preview of `printer`, which paints again whenever its page set-up changes.
  virtual void Preview(QPagedPaintDevice& printer, QWidget* parent, const PaintPages& paint) = 0;
  // The page set-up dialog, on a printer of its own.
  virtual void PageSetup(QWidget* parent) = 0;
  // Device pixels of `dpi`, and whether the page's coordinates cover the whole paper.
  virtual void SetResolution(QPagedPaintDevice& printer, int dpi, bool fullPage) = 0;
};

// The module's entry point: a C function with this name returning the module's PrintSupport.
inline constexpr const char* kPrintSupportEntry = "tavlo_print_support";
using PrintSupportEntry = PrintSupport* (*)();

// The module's PrintSupport, the module being loaded at the first call and kept; null, after
// telling the user, when it cannot be loaded.
PrintSupport* LoadPrintSupport();

}  // namespace printing
