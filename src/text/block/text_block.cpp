// A text block's making, copying and end, and its character styles.
#include "text/block/text_block.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "base/checked.h"
#include "text/block/frame_binding.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_frame_placement.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

constexpr int32_t kFrameHeightWithoutFont = 25400;

// Never gives null, so rich content has a paragraph and a position record even when none was
// supplied.
template <class Record>
std::unique_ptr<Record> CopyOrDefault(const Record* record) {
  return record ? std::make_unique<Record>(*record) : std::make_unique<Record>();
}

// Clones what the content owns, so the two blocks can change apart. Of the path only its settings
// are taken; the layout and the start point are left to CopyRichContent.
void CopyPlainContent(TextContent& target, const TextContent& source) {
  target.text = source.text;
  target.fill = CloneOrNull(source.fill.get());
  target.background_fill = CloneOrNull(source.background_fill.get());
  target.pen = CloneOrNull(source.pen.get());
  target.shadow = CloneOrNull(source.shadow.get());
  target.font = CopyFontRecord(source.font.get());
  target.frame_flag = source.frame_flag;
  target.origin_mode = source.origin_mode;
  target.plain_alignment = source.plain_alignment;
  target.layout_kind = source.layout_kind;
  target.frame_transform = source.frame_transform;
  target.anchor = source.anchor;
  target.frame_width = source.frame_width;
  target.path.side = source.path.side;
  target.path.side_in_use = source.path.side_in_use;
  target.path.offset = source.path.offset;
  target.path.orientation = source.path.orientation;
  target.path.transform = source.path.transform;
}

}  // namespace

CTextBlock::CTextBlock() = default;

CTextBlock::CTextBlock(const Settings& settings) {
  const TextAttributeSet& attributes = settings.attributes;
  content.text = settings.text.value_or("");
  content.font = CopyFontRecord(attributes.font);
  content.fill = CloneOrNull(attributes.fill);
  content.pen = CloneOrNull(attributes.pen);
  content.shadow = CloneOrNull(attributes.shadow);
  // A block stays plain, without host or frame, until one of these three asks for rich content.
  if (attributes.paragraph || attributes.position || settings.geometry) ConstructRichContent(settings);
}

void CTextBlock::ConstructRichContent(const Settings& settings) {
  // The host has to exist before the measuring scope can use it, and the scope lasts until the
  // function ends.
  const MeasuringContextScope measuring(EnsureHost());
  content.plain = false;
  content.paragraph = CopyOrDefault(settings.attributes.paragraph);
  content.char_position = CopyOrDefault(settings.attributes.position);
  content.frame_geometry = settings.geometry;
  // Three font heights, multiplied in 64 bits: a height of 1000 gives 3000, and 1000000000 gives
  // 2147483647 in place of an overflow.
  const int32_t height = content.font ? SaturateToInt32(int64_t{3} * content.font->height) : kFrameHeightWithoutFont;
  BindNewFrame(*this, {0, 0, content.frame_width, height});
  if (settings.text) {
    AppendPendingTextRun(*settings.text, content.fill.get(), nullptr);
    FlushPendingTextRuns();
  }
  if (!settings.geometry && !settings.skip_placement) {
    PlaceTextFrame(*this, {0, 0}, content.paragraph->alignment, content.GetContentLayoutKind());
  }
}

// The source is not const, because copying rich content may finish its chain's layout and sets its
// host's owner for a while.
CTextBlock::CTextBlock(CTextBlock& source, CopyStyles styles) {
  CopyPlainContent(content, source.content);
  if (!source.content.plain) CopyRichContent(source, styles);
}

void CTextBlock::CopyRichContent(CTextBlock& source, CopyStyles styles) {
  // Comes first, so that the frame is copied from a finished layout.
  if (source.chain) source.chain->FinishLayout();
  const TextContent& from = source.content;
  const MeasuringContextScope measuring(EnsureHost());
  content.plain = false;
  content.paragraph = CopyOrDefault(from.paragraph.get());
  content.char_position = CopyOrDefault(from.char_position.get());
  content.frame_geometry = from.frame_geometry;
  {
    // Names the source as the host's owner just for the copying of the frame; the inner braces end
    // this before the styles are shared.
    const ScopedValue copied_member(source.host->owning_block, &source);
    content.frame_binding =
        CopyTextFrameBinding(*host, *from.frame_binding, *source.host, styles == CopyStyles::Share).binding;
  }
  // With Share the new list takes the source's styles and those its story uses. Otherwise it is
  // given its own content, which adds nothing by itself, so only the styles used by the copied
  // story are listed.
  ShareCharStyles(styles == CopyStyles::Share ? from : content);

  const TextLayoutKind kind = from.GetContentLayoutKind();
  if (kind != TextLayoutKind::Top) SetContentLayoutKind(*this, kind);
  if (from.IsTextOnPath()) {
    BuildTextPathLayout(content, *host, from.frame_geometry, from.path);
    RestorePathStart(content.path, from.path.start);
  }
  // A vertical source needs its kind set even when it is Top, which the test above passes over.
  if (GetFrameDirection(*from.frame_binding, *source.host) == kTlVertical) SetContentLayoutKind(*this, kind);
}

CTextBlock::~CTextBlock() {
  try {
    DiscardTextLayout();
  } catch (const std::bad_alloc&) {
    // The block has left its chain by now; the other members only miss their new layout.
  }
}

// Made on first use; later calls return the same host until the layout is discarded.
TextHost& CTextBlock::EnsureHost() {
  if (!host) host = std::make_shared<TextHost>(this);
  return *host;
}

// Leaves the chain while host and frame still exist, then drops them with the styles and the path
// layout. The block is plain afterwards, and its text and own attributes are not cleared here.
void CTextBlock::DiscardTextLayout() {
  if (chain) chain->DetachLinkedBlock(*this);
  host.reset();
  content.frame_binding.reset();
  content.char_styles.clear();
  content.path.DropLayout();
  content.plain = true;
}

// Null for a block without a frame, which story() passes on, so callers have to test for it.
TlTextFrame* CTextBlock::engine_frame() const {
  return content.frame_binding ? content.frame_binding->record.engine_frame : nullptr;
}

TlParagraph* CTextBlock::story() const {
  const TlTextFrame* frame = engine_frame();
  return frame ? frame->story : nullptr;
}

bool CTextBlock::SuspendTextBlockLayout() {
  if (host) TlSuspendLayout(host->context());
  return host != nullptr;
}

bool CTextBlock::ResumeTextBlockLayout() { return host && TlResumeLayout(host->context()) == TlStatus::Ok; }

// Makes no search for duplicates, which AddCharStyle does. The returned pointer is owned by the
// list and lasts while the style is listed.
CCharStyle* CTextBlock::AddCharStyleAlways(RefPtr<CCharStyle> style) {
  // Must come before the move below, which empties the pointer.
  if (host) host->KeepStyle(style);
  return content.char_styles.emplace_back(std::move(style)).get();
}

void CTextBlock::AddCharStyle(CCharStyle& style) {
  // Compares identity, not looks: two equal styles may both be listed.
  const auto is_it = [&](const RefPtr<CCharStyle>& listed) { return listed.get() == &style; };
  if (std::ranges::none_of(content.char_styles, is_it)) AddCharStyleAlways(&style);
}

CCharStyle* CTextBlock::NewCharStyle(const TextAttributeSet& attributes) {
  return AddCharStyleAlways(MakeRef<CCharStyle>(attributes, content.frame_binding.get()));
}

void CTextBlock::ShareCharStyles(const TextContent& source) {
  std::unordered_set<const CCharStyle*> listed;
  for (const RefPtr<CCharStyle>& style : content.char_styles) listed.insert(style.get());
  const auto add = [&](CCharStyle* style) {
    // The insertion doubles as the test, so a style met twice is added once and null is skipped.
    if (style && listed.insert(style).second) AddCharStyleAlways(style);
  };
  // Runs from last to first: three styles are visited as 2, 1, 0, and an empty list not at all.
  for (size_t i = source.char_styles.size(); i-- > 0;) add(source.char_styles[i].get());
  const TlStyleList used = TlCollectListStyles(story());
  for (const TlStyle style : used.values()) add(AsCharStyle(style));
  // New text takes the last style, which must not be one that an earlier change of look has replaced.
  std::ranges::stable_partition(content.char_styles,
                                [&](const RefPtr<CCharStyle>& style) { return !used.Contains(style.get()); });
}

void CTextBlock::PruneCharStyles() {
  if (content.plain || !story()) return;
  const TlStyleList used = TlCollectListStyles(story());
  std::erase_if(content.char_styles, [&](const RefPtr<CCharStyle>& style) { return !used.Contains(style.get()); });
  // The default may have been among the erased styles, so it moves to the first one left. With an
  // empty list it is not changed.
  if (!content.char_styles.empty()) engine_frame()->default_style = content.char_styles.front().get();
  host->KeepContextStyles();
}

}  // namespace vrt
