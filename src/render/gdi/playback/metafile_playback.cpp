// How the GDI device plays a metafile: record by record, so that what GDI would spend on a record is known first.
#include <algorithm>
#include <optional>

#include "geometry/rounding.h"
#include "render/dc/dc_state.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/playback/far_records.h"
#include "render/gdi/playback/pixel_mapping.h"
#include "render/gdi/playback/played_text.h"
#include "render/gdi/playback/record_reading.h"
#include "render/gdi/playback/turned_frames.h"

namespace vrt {
namespace {

// Gives the DC the attributes of a new one, which a metafile takes for granted.
void SetDefaultAttributes(HDC dc) {
  constexpr DCAttributes kDefaults;
  SetBkMode(dc, kDefaults.background_mode);
  SetPolyFillMode(dc, kDefaults.polygon_fill_mode);
  SetROP2(dc, kDefaults.raster_operation);
  SetTextCharacterExtra(dc, 0);
  SetBkColor(dc, kDefaults.background_colour);
  SetTextColor(dc, kDefaults.text_colour);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  SetStretchBltMode(dc, COLORONCOLOR);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // A picture that draws with the pen, brush and font that it finds sees those of a new DC, not the engine's last.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

struct Playback {
  bool rasterized;  // a metafile DC only records the records
  bool on_display;
  bool on_printer;
  IntRect destination;
  PlayedText& text;
  bool stopped = false;
  bool lost_sight = false;  // a record left out could have been seen
};

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, LPARAM data) {
  auto& playback = *reinterpret_cast<Playback*>(data);
  const RecordWords words(record);
  // A metafile DC records each record again, and would write one with more points than its own may hold wrongly.
  // Where the recording is played is not known, so the record may be seen there.
  if (!playback.rasterized && CountRecordPoints(words) > kMetafileRecordPoints) {
    playback.lost_sight = true;
    return 1;
  }
  if (const std::optional<RecordText> text = TextOf(words)) {
    if (!playback.rasterized) {
      PlayText(dc, objects, record, count, *text);
      return 1;
    }
    const size_t lost = playback.text.lost;
    playback.stopped =
        !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), playback.destination) ||
        !PlayTextRecord(dc, objects, record, count, *text, playback.on_display, playback.on_printer, playback.text);
    playback.lost_sight |= playback.text.lost > lost;
    return !playback.stopped;
  }
  IntRect reach = playback.destination;
  if (const std::optional<RecordOutline> outline = playback.rasterized ? OutlineOf(dc, words) : std::nullopt) {
    const DoubleRect& extent = outline->extent;
    WidePen pen = WidePenOf(dc);
    // GDI is not handed an arc, chord or pie whose inside-frame pen leaves its frame a pixel or two across or turns it
    // over; it is drawn here, as a far record is, with the pen narrowed to its box.
    const std::optional<double> framed_pen = FramedPenWidth(dc, words, pen);
    if (framed_pen) pen.width = *framed_pen > 1 ? *framed_pen : 0;
    const double width = pen.width;
    const double span = std::max(extent.right - extent.left, extent.bottom - extent.top) + width;
    const double margin = RoundToInt32(width / 2) + 1;
    reach = ToIntRect({extent.left - margin, extent.top - margin, extent.right + margin, extent.bottom + margin});
    if (framed_pen || span > MaxSpanOf(words.function())) {
      // The pen of what is drawn is no wider than the view, and its outlines are cut to it.
      playback.stopped = !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), reach);
      if (playback.stopped) return 0;
      const std::optional<FarRecordDrawn> drawn = DrawFarRecord(dc, words, framed_pen);
      if (!drawn) {
        playback.lost_sight |= ToDoubleRect(reach).Overlaps(ClipBoxOf(dc, PixelMapping(dc)));
        return 1;
      }
      ScopedWorkAllowance::SpendOnOutlinePoints(drawn->flattened);
      playback.stopped =
          !ScopedWorkAllowance::SpendOnPiece(drawn->points) ||
          (width > 0 && drawn->stroked_by_gdi && !ScopedWorkAllowance::SpendOnWidePen(width, drawn->points));
      return !playback.stopped;
    }
    if (width > 0) {
      // A curve is weighed by as much of it as its pen may reach the view from; where the view is not known, by the
      // whole reach of its pen.
      const std::optional<size_t> curve = outline->corners == 0 ? CurvePixelsWithinReach(dc, words, pen) : std::nullopt;
      const bool left = curve ? ScopedWorkAllowance::SpendOnWidePenCurve(width, *curve)
                              : ScopedWorkAllowance::SpendOnWidePen(width, outline->corners,
                                                                    outline->corners == 0 ? reach : kEmptyIntRect);
      if (!left) {
        playback.stopped = true;
        return 0;
      }
    }
  }
  if (playback.rasterized && !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), reach)) {
    playback.stopped = true;
    return 0;
  }
  PlayMetaFileRecord(dc, objects, record, count);
  return 1;
}

}  // namespace

bool CGdiDevice::PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source) {
  const bool is_metafile = record().device_class == DeviceClass::Metafile;
  // Where GDI draws the records, each is weighed as it comes, by what can be seen of it.
  const size_t recorded = is_metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
  if (!ScopedWorkAllowance::SpendOnMetafile(recorded, destination)) return false;
  dc_state_->DCSelectClipRegion(clip_region_.get());
  ScopedSavedDC saved(dc_);
  if (!saved) return false;

  // Without a frame, the window starts at the origin with the viewport's extent, for a picture that sets neither.
  const IntRect window = source ? *source : IntRect{0, 0, destination.Width(), destination.Height()};
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetViewportOrgEx(dc_, destination.left, destination.top, nullptr);
  SetViewportExtEx(dc_, destination.Width(), destination.Height(), nullptr);
  SetWindowOrgEx(dc_, window.left, window.top, nullptr);
  SetWindowExtEx(dc_, window.Width(), window.Height(), nullptr);
  SetDefaultAttributes(dc_);
  played_text_ = {};
  Playback playback{.rasterized = !is_metafile,
                    .on_display = record().device_class == DeviceClass::Display,
                    .on_printer = record().device_class == DeviceClass::Printer,
                    .destination = destination,
                    .text = played_text_};
  EnumMetaFile(dc_, metafile, PlayRecord, reinterpret_cast<LPARAM>(&playback));

  // This also undoes saves that the picture left open.
  return saved.Restore() && !playback.stopped && !playback.lost_sight;
}

}  // namespace vrt
