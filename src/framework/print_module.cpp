// The module tavlo_print: the printers and print dialogs of Qt PrintSupport, which the program
// loads at its first print command.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "framework/printing.h"

namespace {

class QtPrintSupport final : public printing::PrintSupport {
 public:
  QPagedPaintDevice& ViewPrinter() override {
    // Device pixels at screen resolution, so that a drawing copied 1:1 keeps a readable size.
    static QPrinter printer(QPrinter::ScreenResolution);
    return printer;
  }

  std::unique_ptr<QPagedPaintDevice> NewPrinter(printing::Resolution resolution) override {
    return std::make_unique<QPrinter>(resolution == printing::Resolution::kHigh
                                          ? QPrinter::HighResolution
                                          : QPrinter::ScreenResolution);
  }

  bool AskPrinter(QPagedPaintDevice& printer, QWidget* parent) override {
    QPrintDialog dialog(&Printer(printer), parent);
    return dialog.exec() == QDialog::Accepted;
  }

  void Preview(QPagedPaintDevice& printer, QWidget* parent,
               const printing::PaintPages& paint) override {
    QPrintPreviewDialog preview(&Printer(printer), parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* shown) { paint(*shown); });
    preview.exec();
  }

  void PageSetup(QWidget* parent) override {
    QPrinter printer;
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
  }

  void SetResolution(QPagedPaintDevice& printer, int dpi, bool fullPage) override {
    Printer(printer).setResolution(dpi);
    Printer(printer).setFullPage(fullPage);
  }

 private:
  // Every printer the program hands back was made here.
  static QPrinter& Printer(QPagedPaintDevice& device) { return dynamic_cast<QPrinter&>(device); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) printing::PrintSupport* tavlo_print_support() {
  static QtPrintSupport support;
  return &support;
}
