/* VRTKELP.DLL: opens, inspects, changes and draws vector drawings. This header is valid C and C++.
 *
 * A drawing has pages, a page has layers, and a layer has symbols from bottom to top. Pages and layers are numbered
 * from 1. The drawing has a current page and each page a current layer, on which most functions work.
 *
 * Units    Drawing coordinates are micrometres, with y pointing down. Device coordinates are the pixels of the view
 *          that the drawing's last DrawPage recorded, at the screen's resolution. Angles are tenths of a degree.
 * Failure  Unless a function says otherwise, it answers FALSE, 0 or NULL for a NULL argument, for something that is
 *          not there, and for lack of memory. No exception leaves the library.
 * Texts    All are in the ANSI code page. A (buffer, size) pair receives at most size - 1 characters and a NUL, and
 *          nothing when size is below 1.
 * Threads  Every function runs to its end on the caller's thread. Make one call at a time.
 * Files    The library never writes to a drawing file. Changes last until the drawing is freed.
 */
#ifndef VRTKELP_H
#define VRTKELP_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host owns a drawing from LoadDrawing until FreeDrawing. */
typedef struct VrtDrawing* HVRTDRAWING;
/* Owns nothing: the handle is good for as long as a layer or a group holds the symbol. See also CopySymbol. */
typedef struct VrtSymbol* HVRTSYMBOL;

/* ---- The library ---- */

/* The version of the rendering engine: the major number in the high word, the minor in the low. */
DWORD WINAPI GetVRTRenderVersion(void);

/* The library converts no 3D scenes: this always answers NULL. */
void* WINAPI ReadAndConvert3DScene(void* scene);

/* ---- Loading and freeing ---- */

typedef struct VRTLOADPARAMS {
  WORD size; /* sizeof(VRTLOADPARAMS) */
  const char* path;
  BOOL create_if_missing; /* a missing or empty file gives a drawing of one empty page; no file is made */
} VRTLOADPARAMS;

/* Read a drawing file of any form. NULL when it cannot be read or the load was cancelled. Until the drawing is freed,
   other programs may be kept from changing the file. */
HVRTDRAWING WINAPI LoadDrawing(const char* path);
HVRTDRAWING WINAPI LoadDrawingEx(const VRTLOADPARAMS* params);

/* Frees the drawing and its symbols. FALSE for a handle that is not in use, and for a file that held no records at
   all, which only FreeAllDrawings frees. Free every drawing before unloading the library. */
BOOL WINAPI FreeDrawing(HVRTDRAWING drawing);
/* FALSE when there was none. */
BOOL WINAPI FreeAllDrawings(void);

/* The generation of the file's format: 1 for the current one, 2 or 0 for others. */
int WINAPI GetDrawingVersion(HVRTDRAWING drawing);

/* Answers non-zero to cancel the load. */
typedef int(WINAPI* VRTLOADPROC)(int percent, void* user);
/* Reports the progress of the next load only: whenever it has grown by step percent, or with step 0 after every read.
   FALSE, and nothing changed, for a NULL callback. */
BOOL WINAPI SetLoadStatusCallback(VRTLOADPROC callback, void* user, UINT step);

/* Answers 0 to stop the drawing, which then fails. */
typedef int(WINAPI* VRTDRAWPROC)(void* user);
/* Has the callback asked after each symbol that this thread draws. NULL removes it, and answers FALSE. */
BOOL WINAPI SetDrawStatusCallback(VRTDRAWPROC callback, void* user);

/* ---- Drawing ---- */

/* What to draw. */
#define VRT_DRAW_STYLED 0x1     /* with the symbols' own pens and fills, on the page's colour; else as a draft */
#define VRT_DRAW_BACKGROUND 0x2 /* the background page too */
#define VRT_DRAW_NOTHING 0x4    /* only record the view; DrawPage then answers FALSE */

/* The scale: the first of these four that is given counts. Without any it is 100 %. */
#define VRT_VIEW_FIT 0x1      /* the contents fit the destination; with none, 100 % */
#define VRT_VIEW_SCALE 0x4    /* the caller's percentage */
#define VRT_VIEW_ACTUAL 0x2   /* 100 % */
#define VRT_VIEW_CURRENT 0x20 /* the recorded view's */
/* More about the view. Empty contents are centred by putting the page's origin in the destination's corner. */
#define VRT_VIEW_CENTRE 0x8     /* centre the contents in the destination, whatever the offset */
#define VRT_VIEW_TEMPORARY 0x80 /* keep the view that was recorded before */
#define VRT_VIEW_HIDDEN 0x100   /* hidden symbols count as contents */

/* Draws the current page and records the view. The DC may be a screen's, a bitmap's, a printer's or a metafile's, and
   comes back as it was. destination and clip (may be NULL) are in its pixels. offset moves the scaled page, in
   micrometres on the device; NULL keeps the recorded one. TRUE when everything was drawn. Like the other drawing
   functions, it stops and fails when a file asks for far more work than a real drawing of its size does. */
BOOL WINAPI DrawPage(HVRTDRAWING drawing, HDC dc, const RECT* destination, const RECT* clip, const POINT* offset,
                     UINT draw_flags, UINT view_flags, UINT scale_percent);

/* Draws one layer of the current page with the recorded scale and offset; a number out of range means the current
   layer. Of draw_flags only VRT_DRAW_STYLED counts. A hidden layer fails, unless force is set. */
BOOL WINAPI DrawLayer(HVRTDRAWING drawing, HDC dc, int layer, const RECT* destination, UINT draw_flags, BOOL force);

/* Draws one symbol: in its place when view_mode is VRT_VIEW_CURRENT, else fitted into the destination, which changes
   the recorded scale and offset. draw_flags and force are as for DrawLayer. */
BOOL WINAPI DrawSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, HDC dc, const RECT* destination, UINT draw_flags,
                       int view_mode, BOOL force);

/* Records the symbol, even a hidden one, or for NULL the current page on its background page. The block holds a
   METAFILEPICT with extents in hundredths of a millimetre. The caller deletes its metafile and frees the block. Text
   is recorded on its baseline, in the whole pixels of font size that a screen shows at 100 %, so that the picture
   played at its extents on a screen shows it as DrawPage does. Dashes that the library steps itself are recorded as
   thin lines, which keep their lengths at any size the picture is played, and a filled shape smaller than a unit of
   the recording as one pixel. */
HGLOBAL WINAPI DrawPageAsMetafile(HVRTDRAWING drawing, HVRTSYMBOL symbol);

/* The recorded scale, rounded. */
int WINAPI GetCurrentScalePercentage(HVRTDRAWING drawing);
/* The negative of the recorded offset, in micrometres on the device. */
BOOL WINAPI GetCurrentViewOffset(HVRTDRAWING drawing, POINT* offset);

/* A new palette of the 236 colours that the library dithers to. The caller deletes it. */
HPALETTE WINAPI GetDrawingPalette(void);

/* ---- Pages and layers ---- */

/* These two answer -1 without a drawing. The current page is 0 when the file names none. */
int WINAPI GetNumberOfPages(HVRTDRAWING drawing);
int WINAPI GetCurrentPage(HVRTDRAWING drawing);
BOOL WINAPI SetCurrentPage(HVRTDRAWING drawing, int page);
/* FALSE, with the buffer untouched, when the page has no name. */
BOOL WINAPI GetPageName(HVRTDRAWING drawing, int page, char* buffer, int size);

/* The kinds of fill. */
#define VRT_FILL_PATTERN 0
#define VRT_FILL_SOLID 2
#define VRT_FILL_HATCH 3
#define VRT_FILL_BITMAP 4
#define VRT_FILL_GRADIENT 5
#define VRT_FILL_INVISIBLE 6

/* The kind and the two colours of the current page's fill; FALSE when it has none. */
BOOL WINAPI GetPageColor(HVRTDRAWING drawing, int* fill_type, COLORREF* first, COLORREF* second);
/* VRT_FILL_SOLID and VRT_FILL_GRADIENT give the current page a solid fill of colour, VRT_FILL_INVISIBLE an invisible
   one, and any other kind removes its fill. reserved is not read. */
BOOL WINAPI SetPageColor(HVRTDRAWING drawing, int fill_type, COLORREF colour, COLORREF reserved);

/* Layers are those of the current page. These two answer -1 without one. */
int WINAPI GetNumberOfLayers(HVRTDRAWING drawing);
int WINAPI GetCurrentLayer(HVRTDRAWING drawing);
BOOL WINAPI SetCurrentLayer(HVRTDRAWING drawing, int layer);
/* FALSE, with the buffer untouched, when the layer has no name. */
BOOL WINAPI GetLayerName(HVRTDRAWING drawing, int layer, char* buffer, int size);

/* The setters take the lowest bit of visible. */
BOOL WINAPI GetLayerVisibleFlag(HVRTDRAWING drawing, int layer);
BOOL WINAPI SetLayerVisibleFlag(HVRTDRAWING drawing, int layer, BOOL visible);
BOOL WINAPI GetCurrentLayerVisibleFlag(HVRTDRAWING drawing);
BOOL WINAPI SetCurrentLayerVisibleFlag(HVRTDRAWING drawing, BOOL visible);
BOOL WINAPI SetAllLayerVisibleFlags(HVRTDRAWING drawing, BOOL visible);

/* ---- Finding symbols. Only the functions that take a group look inside one. ---- */

/* Where to walk: the first of these three that is given counts. */
#define VRT_ENUM_LAYER 0x1
#define VRT_ENUM_PAGE 0x2
#define VRT_ENUM_DRAWING 0x4
/* How to walk. */
#define VRT_ENUM_REVERSE 0x8 /* from the top symbol of the last layer and page */
#define VRT_ENUM_HIDDEN_LAYERS 0x10
#define VRT_ENUM_HIDDEN_SYMBOLS 0x20

/* Answers non-zero to stop the walk. It must not insert, remove or restack symbols. */
typedef int(WINAPI* VRTENUMPROC)(HVRTSYMBOL symbol, void* user);

/* Answers the symbol at which the callback stopped, or NULL. */
HVRTSYMBOL WINAPI EnumSymbols(HVRTDRAWING drawing, VRTENUMPROC callback, void* user, UINT flags);
/* Walks a group's children. TRUE when it is a group and the callback never stopped. */
BOOL WINAPI EnumGroupedSymbol(HVRTDRAWING drawing, HVRTSYMBOL group, VRTENUMPROC callback, void* user, UINT flags);

/* Of flags, only the two VRT_ENUM_HIDDEN ones count, and a hidden layer by itself always counts 0. A page or layer
   number out of range means the current one. */
int WINAPI GetLayerSymbolCount(HVRTDRAWING drawing, int page, int layer, UINT flags);
int WINAPI GetPageSymbolCount(HVRTDRAWING drawing, int page, UINT flags);
int WINAPI GetDrawingSymbolCount(HVRTDRAWING drawing, UINT flags);
/* All children, whatever flags says; -1 when the symbol is no group. */
int WINAPI GetGroupedSymbolCount(HVRTDRAWING drawing, HVRTSYMBOL group, UINT flags);

/* The first match on any page. Only the search by name, in which case matters, sees hidden layers and symbols. */
HVRTSYMBOL WINAPI SymbolFromID(HVRTDRAWING drawing, int id);
HVRTSYMBOL WINAPI SymbolFromName(HVRTDRAWING drawing, const char* name);

#define VRT_HIT_ALL_LAYERS 0x2 /* the visible layers of the current page, not only the current one */
#define VRT_HIT_HIDDEN 0x4     /* hidden symbols too */

/* The top symbol at a device point. flags may be NULL; after a hit with VRT_HIT_ALL_LAYERS it holds the layer's number.
   With after, the next hit below that symbol in its layer, and after the last the top one again. */
HVRTSYMBOL WINAPI SymbolFromPoint(HVRTDRAWING drawing, const POINT* point, UINT* flags, HVRTSYMBOL after);
/* The group's top child at a device point, the group's own transform left aside. flags may be NULL. */
HVRTSYMBOL WINAPI ChildSymbolFromPoint(HVRTDRAWING drawing, HVRTSYMBOL group, const POINT* point, const UINT* flags);

/* Whether a layer of the drawing holds the symbol. The handle may be a stale one. */
BOOL WINAPI IsValidSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol);
/* Whether the symbol is a group. */
BOOL WINAPI IsGroupedSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol);

#define VRT_SYMBOL_DATA 0
#define VRT_SYMBOL_SHAPE 1
#define VRT_SYMBOL_TEXT 2
#define VRT_SYMBOL_BITMAP 3
#define VRT_SYMBOL_EMBEDDED 4
#define VRT_SYMBOL_GROUP 5
#define VRT_SYMBOL_ANNOTATION 7
#define VRT_SYMBOL_BLEND 8
#define VRT_SYMBOL_COMPOSITE 109

/* Stores one of the VRT_SYMBOL values. */
BOOL WINAPI GetSymType(HVRTDRAWING drawing, HVRTSYMBOL symbol, int* type);

/* ---- Where symbols lie ---- */

/* The bounds, all four sides included, in device and in drawing coordinates. A symbol with nothing to draw has left >
   right. A failure leaves all sides at -2. */
BOOL WINAPI GetSymbolRect(HVRTDRAWING drawing, HVRTSYMBOL symbol, RECT* rect);
BOOL WINAPI GetSymbolRectLogical(HVRTDRAWING drawing, HVRTSYMBOL symbol, RECT* rect);

/* (0, 0, width, height) of the contents of the current page and its background page: in pixels of dc at 100 %, and in
   micrometres. pixels_per_inch may be NULL. A page without contents measures 1 by 1. */
BOOL WINAPI GetSymbolUnion(HVRTDRAWING drawing, HDC dc, RECT* rect, int* pixels_per_inch, BOOL include_hidden);
BOOL WINAPI GetSymbolUnionLogical(HVRTDRAWING drawing, RECT* rect, BOOL include_hidden);

/* The matrix is m11, m12, m21, m22, dx, dy, with x' = x m11 + y m21 + dx. (dx, dy) is a device point. */
BOOL WINAPI GetTransform(HVRTDRAWING drawing, HVRTSYMBOL symbol, double matrix[6]);
BOOL WINAPI SetTransform(HVRTDRAWING drawing, HVRTSYMBOL symbol, const double matrix[6]);

#define VRT_SHEAR_VERTICAL 0
#define VRT_SHEAR_HORIZONTAL 1

/* delta and centre are in device coordinates. Positive angles turn counter-clockwise; only their low 16 bits count.
   A bitmap symbol cannot be rotated. */
BOOL WINAPI MoveSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, const POINT* delta);
BOOL WINAPI RotateSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, int angle, const POINT* centre);
BOOL WINAPI ScaleSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, const POINT* centre, double sx, double sy);
BOOL WINAPI ShearSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, int angle, const POINT* centre, int mode);

/* ---- How symbols look ---- */

BOOL WINAPI GetSymbolVisibleFlag(HVRTDRAWING drawing, HVRTSYMBOL symbol);
/* FALSE for a symbol that cannot be shown, such as a 3D scene, which the library does not draw. */
BOOL WINAPI SetSymbolVisibleFlag(HVRTDRAWING drawing, HVRTSYMBOL symbol, BOOL visible);
/* For every symbol of the current layer, unless that is hidden. */
BOOL WINAPI SetAllSymbolVisibleFlags(HVRTDRAWING drawing, BOOL visible);

typedef struct VRTGRADIENTINFO {
  COLORREF first_colour;
  COLORREF second_colour;
  DWORD reserved1;
  SHORT angle;
  WORD reserved2[3];
  DWORD x_percent; /* where the gradient has its centre */
  DWORD y_percent; /* for a linear one, the position along its axis */
} VRTGRADIENTINFO;

/* Stores one of the VRT_FILL values; FALSE when the symbol has no fill of its own. */
BOOL WINAPI GetSymbolFillType(HVRTDRAWING drawing, HVRTSYMBOL symbol, int* type);
/* FALSE for a fill of another kind. Reserved fields are not written. */
BOOL WINAPI GetSolidSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF* colour);
BOOL WINAPI GetGradientSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, VRTGRADIENTINFO* info);
/* FALSE when the symbol has no pen of its own. */
BOOL WINAPI GetSymbolLineColor(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF* colour);

/* The setters fail for a symbol that cannot take the change, such as a bitmap. With force, a group's new colour
   overrides those of its children. SetGradientSymbolFill gives a solid fill of the first colour. */
BOOL WINAPI SetSolidSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF colour, BOOL force);
BOOL WINAPI SetGradientSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, const VRTGRADIENTINFO* info, BOOL force);
BOOL WINAPI SetInvisibleSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, BOOL force);
BOOL WINAPI SetSymbolLineColor(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF colour, BOOL force);

/* ---- Names, properties and text. The lengths leave the NUL out, and are -1 when there is nothing to measure. ---- */

/* The getters fail, and leave an empty text, when the symbol has no such value. Setting NULL removes it. */
BOOL WINAPI GetSymbolName(HVRTDRAWING drawing, HVRTSYMBOL symbol, char* buffer, int size);
int WINAPI GetSymbolNameLength(HVRTDRAWING drawing, HVRTSYMBOL symbol);
BOOL WINAPI SetSymbolName(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name);

/* Case matters in a property's name. "Name" is the symbol's name, which the getters accept in any case. */
BOOL WINAPI GetProperty(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name, char* buffer, int size);
int WINAPI GetPropertyLength(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name);
BOOL WINAPI SetProperty(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name, const char* value);

/* The property "symbol_id" as a number. A failure leaves 0. */
BOOL WINAPI GetSymbolID(HVRTDRAWING drawing, HVRTSYMBOL symbol, int* id);
BOOL WINAPI SetSymbolID(HVRTDRAWING drawing, HVRTSYMBOL symbol, int id);

/* The plain characters of a text symbol; these fail for any other kind. Setting them takes the symbol out of its chain
   of linked frames. */
BOOL WINAPI GetSymbolText(HVRTDRAWING drawing, HVRTSYMBOL symbol, char* buffer, int size);
int WINAPI GetSymbolTextLength(HVRTDRAWING drawing, HVRTSYMBOL symbol);
BOOL WINAPI SetSymbolText(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* text);

/* ---- Changing the layers' contents ---- */

/* These restack a visible symbol of the current layer, which must be visible too. FALSE when it can go no further. */
BOOL WINAPI MoveSymbolToTop(HVRTDRAWING drawing, HVRTSYMBOL symbol);
BOOL WINAPI MoveSymbolToBottom(HVRTDRAWING drawing, HVRTSYMBOL symbol);
BOOL WINAPI StepSymbolUp(HVRTDRAWING drawing, HVRTSYMBOL symbol);
BOOL WINAPI StepSymbolDown(HVRTDRAWING drawing, HVRTSYMBOL symbol);

/* A copy that is in no layer. The library keeps it until it is put into one, or else until the library is unloaded. */
HVRTSYMBOL WINAPI CopySymbol(HVRTSYMBOL symbol);

/* The next four fail unless page and layer exist. They keep the current page and its current layer, but an edit on
   another page may change that page's current layer. One symbol may be put in several places. */

/* Puts the symbol on top of the layer. */
BOOL WINAPI AppendSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol);
/* Puts it directly below reference, in whichever layer of the page that is; without one there, like AppendSymbol. */
BOOL WINAPI InsertSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol, HVRTSYMBOL reference);
/* Takes it out of the first layer of the page that has it. That frees a symbol which is held nowhere else. */
BOOL WINAPI RemoveSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol);
/* Removes old_symbol likewise, and centres new_symbol in its place; with fit, scaled evenly to fit its bounds. When
   either has nothing to draw, new_symbol stays where it is. */
BOOL WINAPI ReplaceSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL old_symbol, HVRTSYMBOL new_symbol,
                          BOOL fit);

/* ---- Number text ---- */

/* Reads a decimal integer: blanks, an optional minus, and as many digits as fit 31 bits. Stores it in *value unless
   that is NULL (0 when there is no digit). Returns the position after the last character read; NULL for a NULL text. */
const char* WINAPI StrToInt(const char* text, int* value);

/* Write value in decimal, padded with blanks to at least |width| characters: on the left, or on the right for a
   negative width. The caller's buffer must hold the result and its NUL. Return the length; 0 for a NULL buffer. */
int WINAPI IntToStr(int value, char* buffer, int width);
int WINAPI LongToStr(LONG value, char* buffer, int width);

#ifdef __cplusplus
}
#endif

#endif /* VRTKELP_H */
