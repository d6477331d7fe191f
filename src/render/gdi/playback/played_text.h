// How the GDI device plays a metafile's text records: weighed by the glyphs that GDI renders, and traced and filled
// from their outlines where GDI cannot render or trace them whole.
#pragma once

#include "platform/windows.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/playback/record_reading.h"

namespace vrt {

// Plays a text record as GDI does. GDI would read the advances of a record with ETO_PDY beyond the record's own.
void PlayText(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text);

// Weighs a text record, and leaves it out where nothing of it can be seen: GDI would render each of its glyphs whole
// all the same. Where `outlines_when_large`, glyphs too large to render are filled from their outlines instead; where
// `drawn_by_device`, the device draws text itself. False once the allowance is spent.
bool PlayTextRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text,
                    bool outlines_when_large, bool drawn_by_device, PlayedText& done);

}  // namespace vrt
