/* The smallest host: says how many symbols a drawing has.
 *   usage: count_symbols DRAWING
 */
#include <stdio.h>
#include <vrtkelp.h>

int main(int argc, char** argv) {
  const HVRTDRAWING drawing = argc == 2 ? LoadDrawing(argv[1]) : NULL;
  if (!drawing) {
    fprintf(stderr, "usage: count_symbols DRAWING\n");
    return 1;
  }
  printf("%d symbols\n", GetDrawingSymbolCount(drawing, 0));
  FreeDrawing(drawing);
  return 0;
}
