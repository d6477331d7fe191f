// <windows.h> without the macros that would rename our own functions. Call the A forms by their full names.
#pragma once

// Wine's headers declare a GDI function that has the name of one of our exports.
#define GetTransform GdiGetTransform
#include <windows.h>
#undef GetTransform

#undef CopyFile
#undef CreateFont
#undef CreateMetaFile
#undef DeleteFile
#undef DrawState
#undef DrawText
#undef EnumFonts
#undef ExtTextOut
#undef GetCharWidth
#undef GetGlyphOutline
#undef GetObject
#undef GetTextExtentPoint
#undef GetTextFace
#undef GetTextMetrics
#undef LoadBitmap
#undef LoadImage
#undef LoadString
#undef StartDoc
#undef TextOut
