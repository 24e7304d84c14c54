#include "sheet/sheet_export.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include "sheet/svg_device.h"

SheetFormat SheetFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QStringLiteral("svg"))
    return SheetFormat::kSvg;
  if (suffix == QStringLiteral("png"))
    return SheetFormat::kPng;
  return SheetFormat::kPdf;
}

QPageLayout SheetPageLayout(const SheetLayout& layout) {
  return QPageLayout(layout.setup().pageSize, layout.setup().orientation, QMarginsF(0, 0, 0, 0));
}

bool PaintSheet(QPagedPaintDevice& device, const SheetLayout& layout) {
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  // A whole number of device dots per artwork pixel on every device this program prepares.
  const double scale = static_cast<double>(device.logicalDpiX()) / layout.ArtDpi();
  for (int page = 0; page < layout.PageCount(); ++page) {
    if (page > 0 && !device.newPage())
      return false;
    painter.save();
    painter.scale(scale, scale);
    layout.DrawPage(painter, page, SheetDrawing::kMarksOverBoard);
    painter.restore();
  }
  return painter.end();
}

bool WriteSheetPdf(QIODevice& out, const SheetLayout& layout) {
  QPdfWriter writer(&out);
  writer.setCreator(QStringLiteral("Tavlo"));
  writer.setTitle(QStringLiteral("Tavlo"));
  writer.setResolution(layout.DeviceDpi());
  writer.setPageLayout(SheetPageLayout(layout));
  return PaintSheet(writer, layout);
}

bool WriteSheetSvg(QIODevice& out, const SheetLayout& layout) {
  const std::unique_ptr<QPaintDevice> generator =
      LoadSvgDevice({&out, StackedSheetSize(layout), layout.ArtDpi(), QStringLiteral("Tavlo")});
  if (generator == nullptr)
    return false;
  QPainter painter;
  if (!painter.begin(generator.get()))
    return false;
  // Qt's SVG writer spoils a masked bitmap drawn from part of a strip, so each board goes in
  // whole.
  DrawStackedSheet(painter, layout, SheetDrawing::kComposed);
  return painter.end();
}

bool WriteSheetPng(QIODevice& out, const SheetLayout& layout) {
  const QImage image = RenderSheetImage(layout);
  return !image.isNull() && image.save(&out, "PNG");
}

bool WriteSheet(QIODevice& out, const SheetLayout& layout, SheetFormat format) {
  switch (format) {
    case SheetFormat::kSvg:
      return WriteSheetSvg(out, layout);
    case SheetFormat::kPng:
      return WriteSheetPng(out, layout);
    case SheetFormat::kPdf:
      break;
  }
  return WriteSheetPdf(out, layout);
}
