/*
 * Turns the bytes of a play list into entries in one forward pass. ReadAsx settles the encoding,
 * then takes tag after tag, while the helpers cut names and values off the front of a view. Those
 * views point into the decoded text, which therefore has to outlive them; the references are
 * copied out as strings.
 */
#include "media/asx_file.h"

#include <algorithm>
#include <utility>

#include "core/strings.h"
#include "platform/system/text_encoding.h"

namespace kq {
namespace {

using std::string_view;

constexpr size_t kLargestList = 1 << 20;
constexpr size_t kLongestReference = 1024;
constexpr string_view kBlanks = " \t\r\n";
constexpr string_view kNameEnds = " \t\r\n=";

bool IsUtf8(string_view text) {
  while (!text.empty()) {
    const char first = text.front();
    // A '?' where the text itself has another byte is taken as the mark of a malformed sequence.
    if (platform::TakeCodePoint(text) == '?' && first != '?') return false;
  }
  return true;
}

// These remove from `text` what they return, or pass over.
string_view TakeUntil(string_view& text, size_t end) {
  const string_view taken = text.substr(0, end);
  text.remove_prefix(taken.size());
  return taken;
}

string_view TakeThrough(string_view& text, string_view end) {
  // Without the end mark, find gives npos: the rest is taken and the next call has nothing left to
  // remove.
  const string_view taken = TakeUntil(text, text.find(end));
  TakeUntil(text, end.size());
  return taken;
}

bool Accept(string_view& text, string_view start) {
  TakeUntil(text, text.find_first_not_of(kBlanks));
  if (!text.starts_with(start)) return false;
  text.remove_prefix(start.size());
  return true;
}

string_view TakeName(string_view& tag) {
  TakeUntil(tag, tag.find_first_not_of(kBlanks));
  return TakeUntil(tag, tag.find_first_of(kNameEnds));
}

string_view TakeValue(string_view& tag) {
  for (const string_view quote : {"\"", "'"}) {
    if (Accept(tag, quote)) return TakeThrough(tag, quote);
  }
  return TakeUntil(tag, tag.find_first_of(kBlanks));
}

// The loop always advances: an empty name means that the tag is used up or starts with "=", which
// Accept then removes. An attribute without "=" has an empty value.
string_view FindAttribute(string_view tag, string_view wanted) {
  while (!tag.empty()) {
    const string_view name = TakeName(tag);
    const string_view value = Accept(tag, "=") ? TakeValue(tag) : "";
    if (EqualsIgnoringCase(name, wanted)) return value;
  }
  return {};
}

// What a replacement yields is not read again, so "&amp;lt;" becomes "&lt;". An unknown entity is
// copied as it stands.
std::string ReplaceEntities(string_view value) {
  static constexpr std::pair<string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
  std::string text;
  while (!value.empty()) {
    const auto* entity =
        std::ranges::find_if(kEntities, [&](auto entry) { return value.starts_with(entry.first); });
    const bool found = entity != std::end(kEntities);
    text += found ? entity->second : value.front();
    value.remove_prefix(found ? entity->first.size() : 1);
  }
  return text;
}

// What stands between the next pair of angle brackets, comments aside.
string_view TakeTag(string_view& text) {
  TakeThrough(text, "<");
  if (!Accept(text, "!--")) return TakeThrough(text, ">");
  TakeThrough(text, "-->");
  return {};
}

}  // namespace

std::vector<AsxEntry> ReadAsx(Bytes file) {
  const string_view raw(reinterpret_cast<const char*>(file.data()), std::min(file.size(), kLargestList));
  const std::string decoded = IsUtf8(raw) ? std::string(raw) : platform::ShiftJisToUtf8(raw);

  std::vector<AsxEntry> entries;
  // Set from the start, so that a reference ahead of the first entry tag still gets an entry to go
  // into.
  bool startsEntry = true;
  size_t references = 0;
  for (string_view text = decoded; !text.empty() && references < kMostAsxReferences;) {
    string_view tag = TakeTag(text);
    const string_view name = TakeName(tag);
    // The flag stays set until a reference uses it, so an entry without one adds nothing: entry,
    // ref a, ref b, entry, entry, ref c gives {a, b} and {c}.
    startsEntry |= EqualsIgnoringCase(name, "entry");
    const string_view reference = EqualsIgnoringCase(name, "ref") ? FindAttribute(tag, "href") : "";
    if (reference.empty() || reference.size() > kLongestReference) continue;
    if (std::exchange(startsEntry, false)) entries.emplace_back();
    entries.back().references.push_back(ReplaceEntities(reference));
    ++references;
  }
  return entries;
}

}  // namespace kq
