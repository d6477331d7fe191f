// Plays the Type Manager's client library. It serves the face "Type One", whose only glyph is 0xE9.
#include <windows.h>

struct Point {
  int x, y;
};
using PointCall = BOOL(WINAPI*)(const Point*, void*);
using CurveCall = BOOL(WINAPI*)(const Point*, const Point*, const Point*, void*);
using CloseCall = BOOL(WINAPI*)(void*);

extern "C" {

#ifdef IMPORTS_CLIENT
// Takes it from another stand-in, so that loading this one has to find that one.
__declspec(dllimport) int WINAPI ATMClient16(int value);

__declspec(dllexport) BOOL WINAPI ATMIsUp16() { return RUNNING && ATMClient16(0) == 1; }
#else
__declspec(dllexport) BOOL WINAPI ATMIsUp16() { return RUNNING; }

__declspec(dllexport) int WINAPI ATMClient16(int value) { return value + 1; }
#endif

__declspec(dllexport) BOOL WINAPI
    ATMFontAvailable16(const char* face, int weight, BYTE italic, BYTE, BYTE, short* out) {
  *out = 1;
  return lstrcmpA(face, "Type One") == 0 && weight == FW_BOLD && italic;
}

// Exported by type_manager.def, under its decorated name.
int WINAPI WalkOutline(HDC, int character, const int* matrix, PointCall move, PointCall line, CurveCall curve,
                       CloseCall close, void* context) {
  if (character != static_cast<signed char>(0xE9)) return 1;
  const Point origin{0, 0}, right{matrix[0], 0}, corner{matrix[0], matrix[3]}, top{0, matrix[3]};
  const bool walked = move(&origin, context) && line(&right, context) && curve(&corner, &corner, &top, context) &&
                      close(context) && !close(context);
  return walked ? 0 : 2;
}
}
