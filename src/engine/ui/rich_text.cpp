/*
 * Turns markup into styled spans in one left-to-right scan. ParseRichText finds candidate tags and
 * hands their inside to Parser::Apply, which pushes or removes entries in the list of open tags.
 * Parser::Append stores the literal text between them, with the style that Current derives from
 * that list. Text must be appended before the tag after it is applied, because the style is read
 * at the moment of appending.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
  // of non-ASCII UTF-8 can be where char is signed.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseFloat(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // strtof needs a terminated string, which a view does not promise, hence the copy.
  std::string text(s);
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // The number must use up the whole text, so "12abc" is refused instead of read as 12.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

// Suffixes are tested before the sign, so only a bare "+4" or "-4" is relative. With base 20 and
// current 24, "150%" gives 30, "1.5em" gives 30 and "+4" gives 28.
std::optional<float> ParseSize(std::string_view v, float base, float current) {
  v = Unquote(v);
  std::optional<float> out;
  if (v.size() > 1 && v.back() == '%') {
    if (auto p = ParseFloat(v.substr(0, v.size() - 1))) out = base * *p / 100;
  } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em") {
    if (auto p = ParseFloat(v.substr(0, v.size() - 2))) out = base * *p;
  } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") {
    out = ParseFloat(v.substr(0, v.size() - 2));
  } else if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    if (auto p = ParseFloat(v.substr(1))) out = current + (v.front() == '+' ? *p : -*p);
  } else {
    out = ParseFloat(v);
  }
  // Written as !(x > 0) so that NaN, which strtof accepts as text, is refused along with zero and
  // negatives; the upper limit also stops infinity.
  if (!out || !(*out > 0) || *out > 1000) return std::nullopt;
  return out;
}

// kKinds doubles as the "no such tag" result when Apply looks up a closing name.
enum Kind { kBold, kItalic, kUnderline, kStrike, kColor, kSize, kFont, kLink, kKinds };

// Only the field that belongs to the kind is read; the others hold fillers.
struct OpenTag {
  Kind kind;
  Color color;
  float size;
  int link;
  std::string family;
};

struct Parser {
  float base;
  ParsedText out;
  std::vector<OpenTag> open;

  SpanStyle Current() const {
    SpanStyle s;
    s.size = base;
    // Runs from the outermost tag to the innermost, so a later color, size, font or link overrides
    // an earlier one.
    for (const auto& t : open) {
      switch (t.kind) {
        case kBold: s.bold = true; break;
        case kItalic: s.italic = true; break;
        case kUnderline: s.underline = true; break;
        case kStrike: s.strikethrough = true; break;
        case kFont: s.family = t.family; break;
        case kColor: s.color = t.color; break;
        case kSize: s.size = t.size; break;
        case kLink: s.link = t.link; break;
        default: break;
      }
    }
    return s;
  }

  void Append(std::string_view text) {
    if (text.empty()) return;
    SpanStyle style = Current();
    // Equal styles extend the last span, so "a<b></b>b" ends as one span "ab". Two neighbouring
    // links stay apart even with the same id, since their link indexes differ.
    if (!out.spans.empty() && out.spans.back().style == style) out.spans.back().text += text;
    else out.spans.push_back({std::string(text), style});
  }

  // Applies the tag between '<' and '>'; false when it is not a tag this parser knows.
  bool Apply(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '/') {
      std::string name = Lower(tag.substr(1));
      Kind kind = name == "b" ? kBold : name == "i" ? kItalic : name == "u" ? kUnderline : name == "s" ? kStrike
                : name == "color" ? kColor : name == "size" ? kSize : name == "font" ? kFont
                : name == "link" ? kLink : kKinds;
      if (kind == kKinds) return false;
      for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->kind == kind) {
          // base() of the next reverse iterator points at the element just found. Tags opened
          // after it stay open: in "<b><i></b>x" the x is still italic.
          open.erase(std::next(it).base());
          return true;
        }
      return false;
    }
    size_t eq = tag.find('=');
    std::string name = Lower(tag.substr(0, eq));
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    if (eq == std::string_view::npos) {
      if (name == "b") return open.push_back({kBold, {}, 0, -1, {}}), true;
      if (name == "i") return open.push_back({kItalic, {}, 0, -1, {}}), true;
      if (name == "u") return open.push_back({kUnderline, {}, 0, -1, {}}), true;
      if (name == "s") return open.push_back({kStrike, {}, 0, -1, {}}), true;
      return false;
    }
    if (name == "color") {
      auto c = Color::Parse(Unquote(value));
      if (!c) return false;
      open.push_back({kColor, *c, 0, -1, {}});
      return true;
    }
    if (name == "size") {
      // A relative size builds on the innermost open size: at base 20, two nested "+4" tags give
      // 24 and then 28.
      auto s = ParseSize(value, base, Current().size);
      if (!s) return false;
      open.push_back({kSize, {}, *s, -1, {}});
      return true;
    }
    if (name == "link") {
      std::string_view id = Unquote(value);
      if (id.empty()) return false;
      // Each opening link tag adds an entry, even for a repeated id, and its index is taken after
      // the insertion.
      out.links.emplace_back(id);
      open.push_back({kLink, {}, 0, static_cast<int>(out.links.size()) - 1, {}});
      return true;
    }
    if (name == "font") {
      std::string_view family = Unquote(value);
      if (family.empty()) return false;
      open.push_back({kFont, {}, 0, -1, std::string(family)});
      return true;
    }
    return false;
  }
};

}  // namespace

std::string ParsedText::PlainText() const {
  std::string out;
  for (const auto& s : spans) out += s.text;
  return out;
}

ParsedText ParseRichText(std::string_view markup, float baseSize, bool richText) {
  Parser p{baseSize, {}, {}};
  if (!richText) {
    p.Append(markup);
    // The move is needed because returning a member of a local would otherwise copy it.
    return std::move(p.out);
  }
  // The range from literalStart to pos is text already scanned but not yet appended.
  size_t pos = 0, literalStart = 0;
  while (pos < markup.size()) {
    if (markup[pos] != '<') {
      ++pos;
      continue;
    }
    // Stopping at another '<' or a line break keeps a stray '<' from swallowing a later tag: in "a
    // < b <i>c" the first stays text and the second opens italics.
    size_t close = markup.find_first_of("<>\n", pos + 1);
    if (close == std::string_view::npos || markup[close] != '>') {
      ++pos;
      continue;
    }
    // Text before the tag keeps the style that was in force; a '<' that is not a tag stays literal.
    p.Append(markup.substr(literalStart, pos - literalStart));
    literalStart = pos;
    if (p.Apply(markup.substr(pos + 1, close - pos - 1))) {
      pos = close + 1;
      literalStart = pos;
    } else {
      ++pos;
    }
  }
  // Flushes the tail. Tags left open simply hold to the end of the text.
  p.Append(markup.substr(literalStart));
  return std::move(p.out);
}

}  // namespace Engine
