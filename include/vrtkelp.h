/* VRTKELP.DLL: opens, inspects, changes and draws vector drawings. This header is valid C and C++. */
#ifndef VRTKELP_H
#define VRTKELP_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The library ---- */

/* The version of the rendering engine: the major number in the high word, the minor in the low. */
DWORD WINAPI GetVRTRenderVersion(void);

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
