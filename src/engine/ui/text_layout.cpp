/*
 * Breaks styled spans into lines and places them as runs of text with pixel positions, plus
 * rectangles for links. LayoutText picks a font for each span, cuts the text into words, spaces
 * and line breaks, fills lines up to the box width, then measures and aligns them. Pieces refer to
 * spans by index and byte range, and fonts share that index. A single line that is too wide can
 * finally be cut by Truncate, which edits the finished runs and link areas.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/utf8.h"

namespace Engine {

namespace {

enum class PieceKind { Word, Space, Newline };

// A word, a run of spaces or a line break inside one span.
struct Piece {
  PieceKind kind;
  int span;
  size_t begin, end;  // byte range in the span's text
  float width;
};

// One output line. Its fontSpan also records how it ended: a span index for a typed line break, -2
// for a wrap, -1 for the last line.
struct Line {
  std::vector<Piece> pieces;
  float width = 0;  // without trailing spaces
  float ascent = 0, descent = 0, height = 0;
  int fontSpan = -1;  // the span whose font sets an empty line's height
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

// Cuts a laid-out single line so it ends in "…" within the box, keeping its alignment.
static void Truncate(TextLayout& out, const TextLayoutOptions& options) {
  const std::string_view kEllipsis = "\u2026";
  float limit = options.box.x;
  if (out.runs.empty()) return;
  float start = out.runs.front().origin.x;
  // A line wider than its box has a negative start when centred or right-aligned: 300 in a box of
  // 200 starts at -50 or -100. Removing it lets the widths be compared with the limit directly.
  for (auto& run : out.runs) run.origin.x -= start;  // lay the line out from the left edge again
  Font* lastFont = out.runs.front().font;
  float x = 0;
  size_t keep = 0;
  for (; keep < out.runs.size(); ++keep) {
    PlacedRun& run = out.runs[keep];
    lastFont = run.font;
    // Measured in the run's own font, because the ellipsis is joined to the run that gets cut and
    // runs can differ in size.
    float room = limit - lastFont->MeasureWidth(kEllipsis);
    if (run.origin.x + run.width <= room) {
      x = run.origin.x + run.width;
      continue;
    }
    // Cut this run between characters (at a word start when one fits) to leave room for the ellipsis.
    std::string kept;
    // Advances by whole UTF-8 characters while the prefix still fits. With a limit of 200, an
    // ellipsis of 20 and a run starting at 100, the prefix may be 80 wide. If not even one
    // character fits, the run becomes the ellipsis alone.
    size_t pos = 0;
    while (pos < run.text.size()) {
      size_t next = pos;
      Utf8::Next(run.text, next);
      if (run.origin.x + run.font->MeasureWidth(std::string_view(run.text).substr(0, next)) > room) break;
      pos = next;
    }
    kept = run.text.substr(0, pos);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    run.text = kept + std::string(kEllipsis);
    run.width = run.font->MeasureWidth(run.text);
    x = run.origin.x + run.width;
    ++keep;
    break;
  }
  out.runs.resize(keep);
  if (keep == 0) return;
  // Aligns again with the shortened width; the first alignment used the full one.
  float shift = options.align == TextAlign::Center ? (limit - x) * 0.5f : options.align == TextAlign::Right ? limit - x : 0;
  for (auto& run : out.runs) run.origin.x += shift;
  std::vector<LinkArea> areas;
  for (auto& area : out.linkAreas) {
    // Link areas still have their old positions, so they get the same shift as the runs. Those
    // starting past the new end are dropped and the rest clipped to it, so hidden text cannot be
    // clicked.
    area.rect.x = area.rect.x - start + shift;
    if (area.rect.x >= x + shift) continue;
    area.rect.width = std::min(area.rect.width, x + shift - area.rect.x);
    areas.push_back(area);
  }
  out.linkAreas = std::move(areas);
  out.size.x = x;
  out.truncated = true;
}

const LinkArea* TextLayout::LinkAt(Vec2 point) const {
  // The pointer returned is into this layout and lasts no longer than its link areas; null means
  // no link covers the point.
  for (const auto& area : linkAreas)
    if (area.rect.Contains(point)) return &area;
  return nullptr;
}

TextLayout LayoutText(const ParsedText& text, const TextLayoutOptions& options) {
  TextLayout out;
  out.links = text.links;
  std::string_view family = options.family.empty() ? Fonts::kDefaultFamily : options.family;
  std::vector<Font*> fonts;
  fonts.reserve(text.spans.size());
  for (const auto& span : text.spans) {
    // Rounds to whole pixels and keeps at least 1, so tiny sizes or scales still get a font.
    int px = std::max(1, static_cast<int>(std::lround(span.style.size * options.scale)));
    std::string_view spanFamily = span.style.family.empty() ? family : std::string_view(span.style.family);
    fonts.push_back(&Fonts::Get({span.style.bold, span.style.italic}, px, spanFamily));
  }
  // Text without spans still forms one empty line, which needs a font for its height.
  if (fonts.empty()) fonts.push_back(&Fonts::Get({}, std::max(1, static_cast<int>(std::lround(16 * options.scale))), family));

  auto measure = [&](int span, size_t begin, size_t end) {
    Font& f = *fonts[span];
    std::string_view s = std::string_view(text.spans[span].text).substr(begin, end - begin);
    return f.MeasureWidth(s);
  };

  // Cut the spans into words, spaces and line breaks.
  std::vector<Piece> pieces;
  // Pieces stay inside one span because measuring and drawing need a single font, so a word whose
  // style changes midway becomes two pieces.
  for (int si = 0; si < static_cast<int>(text.spans.size()); ++si) {
    std::string_view s = text.spans[si].text;
    size_t pos = 0;
    while (pos < s.size()) {
      size_t start = pos;
      char32_t c = Utf8::Next(s, pos);
      if (c == '\n') {
        pieces.push_back({PieceKind::Newline, si, start, pos, 0});
        continue;
      }
      // Carriage returns are left out and also end a word, so a CR LF pair makes one line break.
      if (c == '\r') continue;
      bool space = IsSpace(c);
      size_t end = pos;
      while (end < s.size()) {
        size_t next = end;
        char32_t d = Utf8::Next(s, next);
        if (d == '\n' || d == '\r' || IsSpace(d) != space) break;
        end = next;
      }
      pos = end;
      pieces.push_back({space ? PieceKind::Space : PieceKind::Word, si, start, end, measure(si, start, end)});
    }
  }

  // 0 stands for no limit: wrapping is off or the box has no width.
  float limit = options.wrap && options.box.x > 0 ? options.box.x : 0;
  std::vector<Line> lines(1);
  float pen = 0;
  auto newLine = [&](int span) {
    lines.back().fontSpan = span;
    lines.emplace_back();
    pen = 0;
  };
  // The pen moves past spaces, but the line's width moves only with words, so trailing spaces
  // neither affect alignment nor count as overflow.
  auto place = [&](const Piece& p) {
    lines.back().pieces.push_back(p);
    pen += p.width;
    if (p.kind == PieceKind::Word) lines.back().width = pen;
  };
  for (const Piece& piece : pieces) {
    // This reference goes stale once a line is added, so the code after a break uses lines.back()
    // again.
    Line& line = lines.back();
    if (piece.kind == PieceKind::Newline) {
      newLine(piece.span);
      continue;
    }
    if (piece.kind == PieceKind::Space) {
      if (limit > 0 && line.pieces.empty() && lines.size() > 1 && lines[lines.size() - 2].fontSpan == -2) continue;
      place(piece);
      continue;
    }
    // With a limit of 100, a word of 60, a space of 10 and a word of 40 would reach 110, so the
    // second word starts a new line and the first stays 60 wide. A line holding nothing but spaces
    // is not broken, which keeps an indent with its word.
    if (limit > 0 && pen + piece.width > limit && line.width > 0) {
      lines.back().fontSpan = -2;  // a soft break: leading spaces of the next line are dropped
      lines.emplace_back();
      pen = 0;
    }
    if (limit > 0 && piece.width > limit) {
      // A word wider than the box breaks between characters.
      std::string_view s = text.spans[piece.span].text;
      size_t start = piece.begin, pos = piece.begin;
      while (pos < piece.end) {
        size_t next = pos;
        Utf8::Next(s, next);
        float w = measure(piece.span, start, next);
        // Breaks only once a character is pending, so each line takes at least one and the loop
        // advances even in a box narrower than a character. At 30 per character and a limit of
        // 100, ten characters split into 3, 3, 3 and 1.
        if (pen + w > limit && pos > start) {
          place({PieceKind::Word, piece.span, start, pos, measure(piece.span, start, pos)});
          lines.back().fontSpan = -2;
          lines.emplace_back();
          pen = 0;
          start = pos;
        }
        pos = next;
      }
      // The rest of the word stays on the open line, so the following text continues after it.
      if (start < piece.end) place({PieceKind::Word, piece.span, start, piece.end, measure(piece.span, start, piece.end)});
      continue;
    }
    place(piece);
  }

  // Line metrics.
  float total = 0;
  int lastSpan = 0;
  for (Line& line : lines) {
    for (const Piece& p : line.pieces) {
      Font& f = *fonts[p.span];
      // The tallest font on the line sets its metrics, so mixed sizes share one baseline without
      // overlapping the line above.
      line.ascent = std::max(line.ascent, f.Ascent());
      line.descent = std::max(line.descent, f.Descent());
      line.height = std::max(line.height, f.LineHeight());
      lastSpan = p.span;
    }
    if (line.pieces.empty()) {
      // An empty line takes the font of the line break that ended it. The last line has none and
      // uses the latest span seen, or the fallback font at index 0 when the text is empty.
      Font& f = *fonts[line.fontSpan >= 0 ? line.fontSpan : lastSpan];
      line.ascent = f.Ascent();
      line.descent = f.Descent();
      line.height = f.LineHeight();
    }
    line.height *= options.lineSpacing;
    total += line.height;
  }
  out.lineCount = static_cast<int>(lines.size());
  float top = 0;
  // The top goes negative when the text is higher than the box: centred text then overflows
  // equally above and below, bottom-aligned text only above.
  if (options.verticalAlign == VerticalAlign::Middle) top = (options.box.y - total) * 0.5f;
  else if (options.verticalAlign == VerticalAlign::Bottom) top = options.box.y - total;
  float widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  // Without a box width, lines are aligned against the widest one.
  float alignWidth = options.box.x > 0 ? options.box.x : widest;

  for (const Line& line : lines) {
    float x = 0;
    if (options.align == TextAlign::Center) x = (alignWidth - line.width) * 0.5f;
    else if (options.align == TextAlign::Right) x = alignWidth - line.width;
    // Extra height is split evenly above and below the glyphs: ascent 24 and descent 6 in a line
    // of 40 put the baseline 29 below the top.
    float baseline = top + (line.height - (line.ascent + line.descent)) * 0.5f + line.ascent;
    // Drop trailing spaces so alignment and link rectangles end at the last word.
    size_t count = line.pieces.size();
    while (count > 0 && line.pieces[count - 1].kind == PieceKind::Space) --count;
    for (size_t i = 0; i < count; ++i) {
      const Piece& p = line.pieces[i];
      const TextSpan& span = text.spans[p.span];
      Color color = options.color;
      // Multiplies the alphas, so fading the whole text fades its coloured parts too: 0.5 and 0.5
      // give 0.25.
      if (span.style.color && !options.overrideColorTags) color = span.style.color->WithAlpha(span.style.color->a * options.color.a);
      std::string_view piece = std::string_view(span.text).substr(p.begin, p.end - p.begin);
      // Neighbouring pieces of one span on the same line join into one run, which is drawn in one
      // call; a new line always starts a new run.
      bool merge = !out.runs.empty() && i > 0 && line.pieces[i - 1].span == p.span;
      if (merge) {
        out.runs.back().text += piece;
        out.runs.back().width += p.width;
      } else {
        bool underline = span.style.underline || (options.underlineLinks && span.style.link >= 0);
        out.runs.push_back({fonts[p.span], std::string(piece), {x, baseline}, p.width, color, span.style.link,
                            underline, span.style.strikethrough});
      }
      if (span.style.link >= 0) {
        Rect r{x, top, p.width, line.height};
        // A link whose style changes within a line keeps one rectangle, while a link wrapped over
        // two lines gets one on each.
        bool extend = !out.linkAreas.empty() && out.linkAreas.back().link == span.style.link &&
                      out.linkAreas.back().rect.y == top && i > 0;
        if (extend) out.linkAreas.back().rect.width = x + p.width - out.linkAreas.back().rect.x;
        else out.linkAreas.push_back({span.style.link, text.links[span.style.link], r});
      }
      x += p.width;
    }
    top += line.height;
  }
  out.size = {widest, total};
  // Half a pixel of tolerance keeps rounding from cutting text that fits.
  if (options.ellipsis && !options.wrap && options.box.x > 0 && widest > options.box.x + 0.5f) Truncate(out, options);
  return out;
}

}  // namespace Engine
