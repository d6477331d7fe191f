/* A host in plain C: draws the current page of a drawing and saves it as a PNG.
 *   usage: render_page DRAWING PICTURE.png
 */
#include <stdio.h>

#include "vrtkelp.h"

/* GDI+ needs the COM declarations before its own. */
#include <objidl.h>

#include <gdiplus.h>

enum { kLongerSide = 960 }; /* pixels */

static BOOL SavePng(HBITMAP bitmap, const char* path) {
  static const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  const GdiplusStartupInput version = {.GdiplusVersion = 1};
  ULONG_PTR token;
  WCHAR wide_path[MAX_PATH];
  /* The length of -1 takes the closing null along. A path that does not fit fails here, before
     GDI+ is started, so there is nothing to shut down. */
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide_path, MAX_PATH)) return FALSE;
  if (GdiplusStartup(&token, &version, NULL) != Ok) return FALSE;

  GpBitmap* image = NULL;
  const BOOL saved = GdipCreateBitmapFromHBITMAP(bitmap, NULL, &image) == Ok &&
                     GdipSaveImageToFile(image, wide_path, &kPngEncoder, NULL) == Ok;
  /* GDI+ objects have to be disposed of before the shutdown. The image is still NULL if its
     creation failed. */
  if (image) GdipDisposeImage(image);
  GdiplusShutdown(token);
  return saved;
}

/* A picture with the proportions of the page's contents. */
static RECT ChoosePicture(HVRTDRAWING drawing) {
  RECT contents = {0, 0, 1, 1};
  GetSymbolUnionLogical(drawing, &contents, FALSE);
  const int longer = contents.right > contents.bottom ? contents.right : contents.bottom;
  /* Contents of 200000 by 100000 give a picture of 960 by 480. */
  const int width = MulDiv(contents.right, kLongerSide, longer);
  const int height = MulDiv(contents.bottom, kLongerSide, longer);
  /* Keeps a very flat page visible: 100000 by 1000 would be only 10 pixels high and gets 16. */
  return (RECT){0, 0, width < 16 ? 16 : width, height < 16 ? 16 : height};
}

static BOOL RenderPage(HVRTDRAWING drawing, const char* path) {
  const RECT picture = ChoosePicture(drawing);
  const BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), picture.right, picture.bottom, 1, 24}};
  void* pixels;
  const HBITMAP bitmap = CreateDIBSection(NULL, &format, DIB_RGB_COLORS, &pixels, NULL, 0);
  if (!bitmap) return FALSE;

  const HDC dc = CreateCompatibleDC(NULL);
  SelectObject(dc, bitmap);
  /* The pixels of a new DIB section are zero, which is black, so the paper has to be painted
     first. */
  PatBlt(dc, 0, 0, picture.right, picture.bottom, WHITENESS);
  const BOOL drawn = DrawPage(drawing, dc, &picture, NULL, NULL, VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND,
                              VRT_VIEW_FIT | VRT_VIEW_CENTRE, 0);
  /* Has to come before SavePng: GDI+ must not be given a bitmap that is still selected into a
     device context. */
  DeleteDC(dc);

  /* No file is written for a page that failed to draw; the bitmap is deleted either way. */
  const BOOL saved = drawn && SavePng(bitmap, path);
  DeleteObject(bitmap);
  return saved;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: render_page DRAWING PICTURE.png\n");
    return 2;
  }
  const HVRTDRAWING drawing = LoadDrawing(argv[1]);
  if (!drawing) {
    fprintf(stderr, "%s does not load as a drawing\n", argv[1]);
    return 1;
  }
  const BOOL rendered = RenderPage(drawing, argv[2]);
  if (rendered) {
    printf("%s: page %d of %d, %d symbols\n", argv[2], GetCurrentPage(drawing), GetNumberOfPages(drawing),
           GetPageSymbolCount(drawing, GetCurrentPage(drawing), 0));
  } else {
    fprintf(stderr, "%s could not be drawn into %s\n", argv[1], argv[2]);
  }
  /* Comes after the counts above, which still need the drawing. */
  FreeAllDrawings();
  return rendered ? 0 : 1;
}
