#pragma once
// The chord sheet of every open chord window, in window order: printed through the print dialog,
// shown in a print preview, or saved as a PDF, SVG or PNG file chosen in a file dialog. The
// chord windows' right-click menu offers the three commands.
#include "board/image_strips.h"
#include "board/sheet_layout.h"
#include "framework/frame.h"
#include "model/app_data.h"

// Chords a sheet page holds when the program prints or saves one.
inline constexpr int kProgramSheetPerPage = 4;

// Every chord window of `main` in window order, as each one shows its chord.
Sheet OpenWindowsSheet(const CMDIFrameWnd& main, const TvlAppData& data);
bool HasChordWindows(const CMDIFrameWnd& main);

void PrintSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips);
void PreviewSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips);
// Asks for the file (its type from the chosen filter or the name's extension) and writes it
// whole or not at all; a failure is told in a message box.
void ExportSheet(CMDIFrameWnd& main, const TvlAppData& data, const TvlStrips& strips);
// Writes the sheet to `path` in the format its extension names (PDF unless ".svg" or ".png").
bool WriteSheetFile(const QString& path, const SheetLayout& layout);
