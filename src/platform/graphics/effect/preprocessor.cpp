/*
 * Turns a file and what it includes into one list of tokens. ReadFile splits a file into
 * directives and the runs of text between them; runs in active branches go through the macros to
 * the output, and an #include calls ReadFile again at the point where it stands. One Preprocessor
 * serves the whole effect, so macros, output and limits carry over from file to file, while each
 * file has its own Conditions.
 */
#include "platform/graphics/effect/preprocessor.h"

#include <algorithm>
#include <set>

#include "platform/graphics/effect/constant_expression.h"
#include "platform/graphics/effect/macros.h"
#include "platform/system/text_encoding.h"

namespace platform::fx {
namespace {

constexpr size_t kMostSourceBytes = size_t{1} << 20;
constexpr size_t kMostTokens = size_t{1} << 17;
constexpr size_t kLongestIncludeName = 260;
constexpr int kMostIncludes = 256;
constexpr int kDeepestInclude = 16;

std::string Decode(std::span<const uint8_t> bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return text.starts_with(kByteOrderMark) ? std::string(text.substr(kByteOrderMark.size()))
                                          : ShiftJisToUtf8(text);
}

std::string RestOfLine(TokenCursor& in) {
  std::string text;
  while (!in.AtEnd()) {
    if (in.Peek().followsSpace && !text.empty()) text += ' ';
    text += in.Take().text;
  }
  return text;
}

// The open "#if"s of one file.
class Conditions {
 public:
  // The innermost #if is enough to look at, because one opened in inactive text starts as Past.
  bool Active() const { return open_.empty() || open_.back() == Branch::Taken; }
  bool AllClosed() const { return open_.empty(); }

  // `holds` is called only when its answer matters, so a bad condition in skipped text does not
  // fail.
  void Open(const std::function<bool()>& holds) {
    open_.push_back(!Active() ? Branch::Past : holds() ? Branch::Taken : Branch::Awaited);
  }

  // Needs an open #if, which Directive checks. Through "#if 0", "#elif 1" and "#else" the branch
  // goes from Awaited to Taken to Past.
  void Alternative(const std::function<bool()>& holds) {
    Branch& branch = open_.back();
    branch = branch != Branch::Awaited ? Branch::Past : holds() ? Branch::Taken : Branch::Awaited;
  }

  void Close() { open_.pop_back(); }

 private:
  // Awaited: no branch has held yet. Past: none can be taken any more, as one already was or the
  // surrounding text is inactive.
  enum class Branch { Awaited, Taken, Past };
  std::vector<Branch> open_;
};

class Preprocessor {
 public:
  explicit Preprocessor(const IncludeReader& readInclude) : readInclude_(readInclude) {}

  void ReadFile(std::span<const uint8_t> bytes, const std::string& name, int depth) {
    const SourcePlace start{std::make_shared<std::string>(name), 1};
    // Counts each reading, so a file that is included twice costs twice.
    sourceBytes_ += bytes.size();
    if (sourceBytes_ > kMostSourceBytes) Fail(start, "the effect is too large");

    const Tokens tokens = Tokenize(Decode(bytes), start);
    const auto startsDirective = [](const Token& token) { return token.startsLine && token == "#"; };
    Conditions conditions;
    for (auto next = tokens.begin(); next != tokens.end();) {
      const auto first = next;
      if (startsDirective(*first)) {
        // A directive ends where the next line starts; a lone "#" does nothing.
        next = std::ranges::find_if(first + 1, tokens.end(), &Token::startsLine);
        if (next != first + 1) Directive(TokenCursor({first + 1, next}), conditions, depth);
      } else {
        // The run spans lines, so a macro's arguments may too, though not across a directive.
        next = std::find_if(first, tokens.end(), startsDirective);
        if (conditions.Active())
          std::ranges::move(macros_.Expand({first, next}), std::back_inserter(output_));
        if (output_.size() > kMostTokens) Fail(first->place, "the effect is too large");
      }
    }
    if (!conditions.AllClosed()) Fail(tokens.back().place, "#if without #endif");
  }

  Tokens TakeOutput() { return std::move(output_); }

 private:
  void Directive(TokenCursor in, Conditions& conditions, int depth) {
    const Token& name = in.Take();
    if (name.IsOneOf({"elif", "else", "endif"}) && conditions.AllClosed()) {
      in.Fail("#" + name.text + " without #if");
    }
    // Conditionals come before the check for active text, since a skipped #if must still be
    // matched with its #endif.
    if (name == "if") return conditions.Open([&] { return Holds(in); });
    if (name == "ifdef") return conditions.Open([&] { return macros_.IsDefined(in.TakeWord().text); });
    if (name == "ifndef") return conditions.Open([&] { return !macros_.IsDefined(in.TakeWord().text); });
    if (name == "elif") return conditions.Alternative([&] { return Holds(in); });
    if (name == "else") return conditions.Alternative([] { return true; });
    if (name == "endif") return conditions.Close();
    if (!conditions.Active()) return;

    if (name == "define") return macros_.Define(in);
    if (name == "undef") return macros_.Undefine(in.TakeWord().text);
    if (name == "include") return Include(RestOfLine(in), name.place, depth + 1);
    if (name == "pragma" && in.Peek() == "once") includedOnce_.insert(*name.place.file);
    if (!name.IsOneOf({"pragma", "line"})) Fail(name.place, "#" + name.text + " " + RestOfLine(in));
  }

  bool Holds(TokenCursor& in) {
    Tokens condition;
    while (!in.AtEnd()) {
      condition.push_back(in.Take());
      // Settled before macros are expanded, which would replace the very name that is asked about.
      if (condition.back() != "defined") continue;
      const bool enclosed = in.Accept("(");
      condition.back().kind = TokenKind::Number;
      condition.back().text = macros_.IsDefined(in.TakeWord().text) ? "1" : "0";
      if (enclosed) in.Expect(")");
    }
    const Constant zero{{0}, true};
    // A word that is still unknown counts as 0: with A defined and B not, "defined(A) && B"
    // becomes 1 && 0.
    const std::optional<Constant> value =
        Evaluate(macros_.Expand(condition), [&](const Token&) { return &zero; });
    if (!value) in.Fail("bad condition");
    return value->numbers.front() != 0;
  }

  // Looks beside the including file first.
  void Include(const std::string& quoted, const SourcePlace& place, int depth) {
    const bool enclosed = quoted.size() > 2 && (quoted.starts_with('"') || quoted.starts_with('<'));
    if (!enclosed || quoted.size() > kLongestIncludeName) Fail(place, "bad #include");
    // The depth stops a file that keeps including itself; the count bounds wide trees.
    if (depth > kDeepestInclude || ++includes_ > kMostIncludes) Fail(place, "too many #includes");
    const std::string written = quoted.substr(1, quoted.size() - 2);
    // Without a slash, find_last_of gives npos, and npos + 1 is 0, so the folder is empty. In
    // "fx/a.fx", the name "b.fxh" is tried as "fx/b.fxh" and then as "b.fxh".
    const std::string folder = place.file->substr(0, place.file->find_last_of("/\\") + 1);
    for (const std::string& name : {folder + written, written}) {
      if (includedOnce_.contains(name)) return;
      if (const auto bytes = readInclude_(name)) return ReadFile(*bytes, name, depth);
    }
    Fail(place, "cannot include " + quoted + ": there is no such file in the effect's folder");
  }

  const IncludeReader& readInclude_;
  Macros macros_;
  std::set<std::string> includedOnce_;
  size_t sourceBytes_ = 0;
  int includes_ = 0;
  Tokens output_;
};

}  // namespace

Tokens Preprocess(std::span<const uint8_t> bytes, const std::string& name, const IncludeReader& readInclude) {
  Preprocessor preprocessor(readInclude);
  preprocessor.ReadFile(bytes, name, 0);
  return preprocessor.TakeOutput();
}

}  // namespace platform::fx
