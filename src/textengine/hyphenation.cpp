/*
 * Finds where the first word of a range may be hyphenated. The word is read into lower-cased
 * letters with the text index of each. Its points then come from the soft hyphens flagged in the
 * text or, when it has none, from the host's answers under the current style's rules. The word is
 * read beyond the end of the range, so points that fall there are dropped last.
 */
#include "textengine/hyphenation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "textengine/char_classes.h"
#include "textengine/context.h"

namespace vrt {
namespace {

// The host sees this many letters of a word.
constexpr size_t kMaxLetters = 63;
// A word is read anew for each line that it crosses, so it is not read further than this.
constexpr int32_t kMaxWordLength = 256;

bool IsLetter(TlCode code) { return code < kTlFirstDoubleByte && TlIsAlphaChar(code); }

struct Word {
  int32_t start = 0;
  int32_t length = 0;  // in letters
  std::array<TlCode, kMaxLetters + 1> letters{};
  // Where each letter stands in the paragraph. Value characters inside a word are passed over, so
  // letters at 10 and 12 around one at 11 give {10, 12}.
  std::array<int32_t, kMaxLetters> indexes{};
  bool has_lower_case = false;
  bool has_capital = false;
  bool has_soft_hyphen = false;
};

// None for a word that has a hyphen of its own.
std::optional<Word> ReadWord(const TlParagraph& paragraph, int32_t start, int32_t end) {
  for (; start < end && !IsLetter(paragraph.text[start].code); ++start) {
    if (paragraph.text[start].code == kTlHyphen) return std::nullopt;
  }
  // Without a letter in the range, `start` has reached `end`; points found from there on lie
  // beyond the range, and TlFindHyphenPoints drops them.
  Word word{.start = start};
  for (int32_t i = start; i < paragraph.length() && i - start < kMaxWordLength; ++i) {
    const TlTextElement& element = paragraph.text[i];
    if (element.code == kTlHyphen) return std::nullopt;
    if (!IsLetter(element.code) && !TlIsValueChar(element.code)) break;
    word.has_soft_hyphen |= element.flags.Has(TlElementFlag::SoftHyphen);
    // Letters after the 63rd are not stored, but the loop goes on, so a later hyphen still rules
    // the word out and a later soft hyphen still counts.
    if (TlIsValueChar(element.code) || word.length == kMaxLetters) continue;
    word.has_lower_case |= TlIsLowerChar(element.code);
    word.has_capital |= TlIsUpperChar(element.code);
    word.letters[word.length] = TlToLowerChar(element.code);
    word.indexes[word.length++] = i;
  }
  return word;
}

std::vector<TlHyphenPoint> TlFindSoftHyphenPoints(const TlParagraph& paragraph, int32_t start,
                                                  const TlHyphenation& rules) {
  std::vector<TlHyphenPoint> points;
  int32_t end = start;
  for (; end < paragraph.length() && end - start < kMaxWordLength; ++end) {
    const TlTextElement& element = paragraph.text[end];
    if (TlIsBreakChar(element.code) && !TlIsValueChar(element.code)) break;
    if (element.flags.Has(TlElementFlag::SoftHyphen) && end + 1 - start >= rules.min_letters_before) {
      points.push_back({end + 1});
    }
  }
  // The minimum after a point can be tested only once the word's end is known. With a start of 10,
  // an end of 15 and both minimums 3, a soft hyphen on 12 passes the first test with 3 but is
  // dropped here, since only 2 characters follow point 13.
  std::erase_if(points, [&](const TlHyphenPoint& point) { return end - point.index < rules.min_letters_after; });
  return points;
}

// The host grades each point in the low six bits; only the three best grades are used.
std::optional<TlElementFlags> MarksOfAnswer(uint16_t answer) {
  constexpr uint16_t kGradeBits = 0x3F;
  switch (answer & kGradeBits) {
    case 1:
    case 2: return TlElementFlag::DictionaryBreak;
    case 3: return kTlForcedBreakMarks;
    default: return std::nullopt;
  }
}

std::vector<TlHyphenPoint> AskHostForPoints(TlHost& host, const Word& word, const TlHyphenation& rules) {
  // A word without lower case that has capitals needs both rules, `capitals_only_words` and
  // `capitalised_words`.
  if (word.length < rules.min_word_length || (!word.has_lower_case && !rules.capitals_only_words) ||
      (word.has_capital && !rules.capitalised_words)) {
    return {};
  }
  // Zero is no usable grade, so entries that the host leaves untouched yield no points.
  std::array<uint16_t, kMaxLetters + 1> answers{};
  host.ResolveFieldText(word.letters, answers);
  std::vector<TlHyphenPoint> points;
  for (int32_t i = 0; i < word.length; ++i) {
    // For 8 letters with minimums of 2 before and 3 after, `i` runs from 1 to 4: breaks after the
    // second to the fifth letter.
    if (i + 1 < rules.min_letters_before || i >= word.length - rules.min_letters_after) continue;
    if (const auto marks = MarksOfAnswer(answers[i])) points.push_back({word.indexes[i] + 1, *marks});
  }
  return points;
}

}  // namespace

std::vector<TlHyphenPoint> TlFindHyphenPoints(TlContext& context, const TlParagraph& paragraph, int32_t start,
                                              int32_t end) {
  const TlHyphenation& rules = context.current.hyphenation;
  const std::optional<Word> word = rules.enabled ? ReadWord(paragraph, start, end) : std::nullopt;
  if (!word) return {};
  std::vector<TlHyphenPoint> points = word->has_soft_hyphen ? TlFindSoftHyphenPoints(paragraph, word->start, rules)
                                                            : AskHostForPoints(context.host, *word, rules);
  std::erase_if(points, [end](const TlHyphenPoint& point) { return point.index >= end; });
  return points;
}

}  // namespace vrt
