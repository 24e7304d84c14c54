#include "shell/sheet_commands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include "base/resources.h"
#include "board/sheet_chords.h"
#include "drawing/tvl_view.h"
#include "framework/app.h"
#include "framework/printing.h"
#include "resources/resource_ids.h"
#include "sheet/sheet_export.h"

namespace {

const ChordMarks* ChordOf(const CMDIChildWnd& child) {
  const auto* view = dynamic_cast<const CTvlView*>(child.GetActiveView());
  return view != nullptr ? view->GetChordMarks() : nullptr;
}

// The page the printer is set to, with the program's number of chords a page.
SheetPageSetup SetupOf(const QPagedPaintDevice& printer) {
  const QPageLayout page = printer.pageLayout();
  return {page.pageSize(), page.orientation(), kProgramSheetPerPage};
}

void PaintOn(printing::PrintSupport& support, QPagedPaintDevice& printer, const Sheet& sheet,
             const TvlStrips& strips) {
  const SheetLayout layout(sheet, strips, SetupOf(printer));
  support.SetResolution(printer, layout.DeviceDpi(), true);
  printer.setPageLayout(SheetPageLayout(layout));
  PaintSheet(printer, layout);
}

}  // namespace

Sheet OpenWindowsSheet(const CMDIFrameWnd& main, const TvlAppData& data) {
  Sheet sheet = MakeSheet(data);
  for (const CMDIChildWnd* child : main.children()) {
    if (const ChordMarks* chord = ChordOf(*child)) {
      sheet.chords.push_back(
          MakeSheetChord(data, chord->root, chord->chordIndex, chord->pointMode, chord->fretMarks));
    }
  }
  return sheet;
}

bool HasChordWindows(const CMDIFrameWnd& main) {
  for (const CMDIChildWnd* child : main.children()) {
    if (ChordOf(*child) != nullptr)
      return true;
  }
  return false;
}

void PrintSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips) {
  printing::PrintSupport* support = printing::LoadPrintSupport();
  if (support == nullptr)
    return;
  const Sheet sheet = OpenWindowsSheet(main, data);
  const std::unique_ptr<QPagedPaintDevice> printer =
      support->NewPrinter(printing::Resolution::kHigh);
  if (!support->AskPrinter(*printer, main.mainWindow()))
    return;
  PaintOn(*support, *printer, sheet, strips);
}

void PreviewSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips) {
  printing::PrintSupport* support = printing::LoadPrintSupport();
  if (support == nullptr)
    return;
  const Sheet sheet = OpenWindowsSheet(main, data);
  const std::unique_ptr<QPagedPaintDevice> printer =
      support->NewPrinter(printing::Resolution::kHigh);
  // The preview asks again whenever its page set-up changes, and the layout follows the page.
  support->Preview(*printer, main.mainWindow(),
                   [&](QPagedPaintDevice& shown) { PaintOn(*support, shown, sheet, strips); });
}

bool WriteSheetFile(const QString& path, const SheetLayout& layout) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (!WriteSheet(file, layout, SheetFormatOf(path))) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

void ExportSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips) {
  const Sheet sheet = OpenWindowsSheet(main, data);
  const QString pdf = LoadResourceString(ids::kSheetPdfFiles).value_or(QString());
  const QString svg = LoadResourceString(ids::kSheetSvgFiles).value_or(QString());
  const QString png = LoadResourceString(ids::kSheetPngFiles).value_or(QString());
  QString filter = pdf;
  QString path = QFileDialog::getSaveFileName(
      main.mainWindow(), TooltipOf(ids::kSheetExport), QString(),
      pdf + QStringLiteral(";;") + svg + QStringLiteral(";;") + png, &filter);
  if (path.isEmpty())
    return;
  // A name without the type's extension gets the one of the chosen filter.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QStringLiteral("pdf") && suffix != QStringLiteral("svg") &&
      suffix != QStringLiteral("png")) {
    path += filter == svg   ? QStringLiteral(".svg")
            : filter == png ? QStringLiteral(".png")
                            : QStringLiteral(".pdf");
  }
  const SheetLayout layout(sheet, strips, SheetPageSetup{});
  if (!WriteSheetFile(path, layout)) {
    AfxMessageBox(LoadResourceString(ids::kSheetNotSaved).value_or(QString()).arg(path),
                  MB_ICONEXCLAMATION);
  }
}
