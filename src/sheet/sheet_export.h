#pragma once
// Chord sheets as files: PDF, SVG or PNG, written into an open device; and the pages of a sheet
// on a paged device (a PDF writer, or the program's printer). The layout and its drawing are the
// board's (board/sheet_layout.h), which needs nothing of Qt but its painting.
#include <QIODevice>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>

#include "board/sheet_layout.h"

enum class SheetFormat { kPdf, kSvg, kPng };

// The format a file's extension names: SVG for ".svg", PNG for ".png", PDF for any other.
SheetFormat SheetFormatOf(const QString& path);

// The files, written into an open device; false when drawing or writing failed.
bool WriteSheet(QIODevice& out, const SheetLayout& layout, SheetFormat format);
bool WriteSheetPdf(QIODevice& out, const SheetLayout& layout);
bool WriteSheetSvg(QIODevice& out, const SheetLayout& layout);
bool WriteSheetPng(QIODevice& out, const SheetLayout& layout);

// The layout's page, full page, without margins: a printer's or PDF writer's page layout.
QPageLayout SheetPageLayout(const SheetLayout& layout);

// Paints every page onto a printer or PDF writer, one page of the device per sheet page. The
// device should be set to SheetPageLayout at the layout's DeviceDpi.
bool PaintSheet(QPagedPaintDevice& device, const SheetLayout& layout);
