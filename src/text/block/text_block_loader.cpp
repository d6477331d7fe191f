/*
 * Assembles one text block from the parts that a reader hands over, and finally turns them into
 * loaded engine frames and placed text. Attributes, styles and the frame binding go straight into
 * the content, while the layout mode, a request for plain text and a failed frame are remembered
 * until Finish. Engine data waits in the host, which the members of a chain share, so their frames
 * are loaded together once the last member is read. NewBinding must come before CreateFrame and
 * JoinChain, and Finish comes last.
 */
#include "text/block/text_block_loader.h"

#include <vector>

#include "text/block/frame_binding.h"
#include "text/block/measuring.h"
#include "text/block/text_frame_placement.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// One frame for each member, linked and with their styles; none after a failure.
std::vector<TlTextFrame*> LoadLinkedFrames(TextHost& host, std::span<CTextBlock* const> members) {
  // Successive reads continue through the host's one block of engine data, so the members must be
  // visited in the order in which their frames were stored.
  const TlStreamReader read = [&](std::span<uint8_t> out) { return host.ReadEngineDataBlock(out); };
  std::vector<TlTextFrame*> frames;
  for (const CTextBlock* member : members) {
    const TlResult<TlTextFrame*> frame = TlLoadTextFrame(host.context(), &member->content.frame_binding->record, read);
    if (!frame.ok()) return {};
    frames.push_back(frame.value);
  }
  // A second pass, run once all frames are loaded, so that a link may lead to an object of a later
  // frame.
  for (TlTextFrame* frame : frames) {
    if (TlResolveObjectLinks(host.context(), frame) != TlStatus::Ok) return {};
  }
  return frames;
}

}  // namespace

void TextBlockLoader::SetAttributes(StyleAttributes attributes) {
  TextContent& content = block_.content;
  content.pen = std::move(attributes.pen);
  content.fill = std::move(attributes.fill);
  content.shadow = std::move(attributes.shadow);
  content.font = std::move(attributes.font);
}

void TextBlockLoader::AddStyle(StoredCharStyle stored) {
  block_.EnsureHost();
  CCharStyle& style = *block_.NewCharStyle({.font = stored.attributes.font.get(),
                                            .paragraph = stored.paragraph ? &*stored.paragraph : nullptr,
                                            .position = stored.position ? &*stored.position : nullptr,
                                            .fill = stored.attributes.fill.get(),
                                            .background_fill = stored.background_fill.get(),
                                            .pen = stored.attributes.pen.get(),
                                            .shadow = stored.attributes.shadow.get()});
  if (stored.symbol) {
    // The symbol is moved in afterwards, as the attribute set above has no place for it. The flags
    // mark it as standing in the line and not yet measured.
    style.paragraph.embedded_symbol = std::move(stored.symbol);
    style.embedded = EmbeddedObject::Inline | EmbeddedObject::Unmeasured;
  }
  // The stored id replaces the new style's own, and FindContentCharStyle finds the style by it
  // from here on.
  style.id = stored.id;
}

// In a chain the mode belongs to the chain. One that is set earlier is handed over by StartChain.
void TextBlockLoader::SetLayoutMode(TextLayoutMode mode) {
  (block_.chain ? block_.chain->layout_mode : layout_mode_) = mode;
}

TextFrameBinding& TextBlockLoader::NewBinding() {
  std::unique_ptr<TextFrameBinding>& binding = block_.content.frame_binding;
  // The engine frame was made with a pointer to the record inside the binding, so it is released
  // before the binding is destroyed.
  if (binding) ReleaseEngineFrame(block_.EnsureHost(), *binding);
  binding = std::make_unique<TextFrameBinding>();
  return *binding;
}

void TextBlockLoader::CreateFrame() {
  TextFrameRecord& record = block_.content.frame_binding->record;
  record.engine_frame = TlNewTextFrame(block_.EnsureHost().context(), &record, record.width, record.height).value;
  // A failure sticks even if a later frame succeeds, and Finish acts on it.
  frame_failed_ |= !record.engine_frame;
}

bool TextBlockLoader::ReadEngineData(uint32_t size) {
  // For a block outside a chain this is what tells Finish that the frames can be loaded.
  has_engine_data_ = true;
  return stream_.ReadArray(size, block_.EnsureHost().engine_data);
}

CLinkedTextList* TextBlockLoader::StartChain(int32_t id) {
  if (block_.chain) return nullptr;
  block_.EnsureHost();
  const auto chain = MakeRef<CLinkedTextList>();
  chain->AddLinkedBlock(block_);
  chain->layout_mode = layout_mode_;
  // Registered under its id so that JoinChain can find the chain when later blocks name it.
  stream_.SetObject(id, chain.get());
  return chain.get();
}

bool TextBlockLoader::JoinChain(int32_t reference) {
  CLinkedTextList* chain = stream_.GetObject<CLinkedTextList>(reference);
  CTextBlock* first = chain ? chain->GetFirstLinkedBlock() : nullptr;
  if (!first || block_.chain || !block_.content.frame_binding) return false;
  // Even a block whose frame cannot be made is in the shared host now; loading gives it one.
  MoveBlockIntoChainHost(*first, block_);
  chain->AddLinkedBlock(block_);
  return true;
}

bool TextBlockLoader::Finish() {
  TextContent& content = block_.content;
  CLinkedTextList* chain = block_.chain.get();
  // Counts this member, so Finish must run once for each block. In a chain of three the first two
  // calls reach 1 and 2 and load nothing; the third loads the frames of all three.
  const bool complete = chain ? ++chain->members_read == chain->member_count : has_engine_data_;
  if (complete && frame_failed_) FallBackToPlainText();
  const bool loaded = !complete || frame_failed_ || !content.frame_binding || LoadFrames();
  // Tested after loading, because a plain last member still has to load the frames of the others
  // before it leaves the chain. Its own result is then true whether or not loading worked.
  if (plain_) {
    block_.DiscardTextLayout();
    return true;
  }
  if (!content.frame_binding) return false;
  if (!loaded) {
    stream_.SetStreamStatus(StreamStatus::OutOfMemory);
    return false;
  }
  if (!content.paragraph) content.paragraph = std::make_unique<ParagraphRecord>();
  if (!content.char_position) content.char_position = std::make_unique<CharPositionRecord>();
  content.plain = false;
  return PlaceText(chain ? chain->layout_mode : layout_mode_);
}

bool TextBlockLoader::LoadFrames() {
  TextHost& host = *block_.host;
  const MeasuringContextScope measuring(host);
  CTextBlock* const self = &block_;
  const std::span<CTextBlock* const> members = block_.chain ? block_.chain->members() : std::span(&self, 1);

  host.read_offset = 0;
  // Opened before loading so that a failure part of the way can free the objects made up to then.
  TlBeginObjectIndex(host.context());
  const std::vector<TlTextFrame*> frames = LoadLinkedFrames(host, members);
  // Assigning a new vector gives the memory back, and the data is not needed again after success
  // or failure.
  host.engine_data = std::vector<uint8_t>();
  if (frames.empty()) {
    TlFreeIndexedObjects(host.context());
    return false;
  }
  for (size_t i = 0; i < members.size(); ++i) {
    TextFrameBinding& binding = *members[i]->content.frame_binding;
    // The frames from CreateFrame are released only now that all replacements exist; after a
    // failed load the bindings still hold them.
    ReleaseEngineFrame(host, binding);
    binding.record.engine_frame = frames[i];
  }
  return TlEndObjectIndex(host.context()) == TlStatus::Ok;
}

void TextBlockLoader::FallBackToPlainText() {
  TextContent& content = block_.content;
  content.paragraph.reset();
  content.char_position.reset();
  content.background_fill.reset();
  content.pen.reset();
  content.shadow.reset();
  content.plain_alignment = TextAlignment::Default;
  content.layout_kind = TextLayoutKind::Top;
  content.text = "???";
  content.anchor = {};
  MarkPlain();
}

bool TextBlockLoader::PlaceText(TextLayoutMode mode) {
  TextContent& content = block_.content;
  // Holds the geometry while the calls below set the content's own reference to it.
  const RefPtr<CGeometry> geometry = content.frame_geometry;
  // A shape mode without a shape is treated as text around its anchor.
  if (mode == TextLayoutMode::AroundAnchor || (mode == TextLayoutMode::InShape && !geometry)) {
    PlaceTextFrame(block_, content.anchor, content.GetContentAlignment(), content.GetContentLayoutKind());
  } else if (mode == TextLayoutMode::InShape) {
    SetTextBlockFrameGeometry(block_, geometry, &content.frame_transform);
    // Only a plain rectangle aligns its lines or turns them.
    const TextLayoutKind kind = content.GetContentLayoutKind();
    if ((geometry->type() == GeometryType::Rect && kind != TextLayoutKind::Top) ||
        GetFrameDirection(*content.frame_binding, *block_.host) == kTlVertical) {
      SetContentLayoutKind(block_, kind);
    }
  } else if (mode == TextLayoutMode::OnPath) {
    // Copied first, as setting the path may change the content's start point. A start of (0, 0) is
    // not restored.
    const IntPoint start = content.path.start;
    if (!geometry || !SetTextBlockPath(block_, geometry, content.path, &content.frame_transform)) return false;
    if (start != IntPoint{}) RestorePathStart(content.path, start);
  }
  return true;
}

}  // namespace vrt
