/*
 * Turns a `FontDesc` into a Qt font and paints single characters with it into coverage maps.
 * `MatchFont` settles the family and the em size, `Face` keeps the font with its metrics and cell
 * height, and `Rasterize` relies on `Measure` for the size of its picture. Fixed-pitch fonts take
 * their widths and baseline from the cell, others from the metrics.
 */
#include "platform/window/font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/system/text_encoding.h"

namespace platform {
namespace {

// The share of a full-width character's square that lies above the baseline.
constexpr double kIdeographicAscent = 0.86;

QStringList Families(const FontDesc& desc) {
  const QString wanted = QString::fromStdString(desc.face);
  if (desc.fixedPitch) return {wanted, "MS Mincho", "IPAMincho", "IPA明朝", "Noto Serif CJK JP", "IPAGothic"};
  return {wanted, "Liberation Sans", "IPAGothic"};
}

QString ToText(char32_t character) { return QString::fromUcs4(&character, 1); }

}  // namespace

QFont MatchFont(const FontDesc& desc) {
  QFont font;
  font.setFamilies(Families(desc));
  font.setBold(desc.bold);
  font.setItalic(desc.italic);
  font.setStyleStrategy(
      static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  int em = std::abs(desc.height);
  // Here the height is that of the whole cell, so the em has to be worked out from the font's
  // proportions. If the font is 1150 high at 1000 pixels, a height of 23 gives an em of 20. A
  // fixed-pitch cell is square, so there the height is the em already.
  if (desc.height > 0 && !desc.fixedPitch) {
    constexpr int kProbe = 1000;
    font.setPixelSize(kProbe);
    em = qRound(desc.height * kProbe / QFontMetricsF(font).height());
  }
  // Qt takes no pixel size below 1, and a height of 0 would give one.
  font.setPixelSize(std::max(em, 1));
  return font;
}

// The order of the fields matters: each initializer uses those above it.
struct Font::Face {
  FontDesc desc;
  QFont font = MatchFont(desc);
  QFontMetricsF metrics{font};
  int cellHeight = desc.height > 0 ? desc.height : qRound(metrics.height());
};

Font::Font(const FontDesc& desc) : face_(new Face{desc}) {}

Font::~Font() = default;

Size Font::Measure(char32_t character) const {
  const QString text = ToText(character);
  if (!face_->desc.fixedPitch) return {qRound(face_->metrics.horizontalAdvance(text)), face_->cellHeight};
  // Rounded up, so that two halves hold a full-width character: an em of 15 gives 8, and a
  // character of length 2 is 16 wide.
  const int halfWidth = (face_->font.pixelSize() + 1) / 2;
  return {halfWidth * static_cast<int>(ShiftJisLength(text.toStdString())), face_->cellHeight};
}

Glyph Font::Rasterize(char32_t character) const {
  Glyph glyph{Measure(character)};
  // A character without an advance has no pixels, and its coverage stays empty.
  if (glyph.size.width <= 0) return glyph;
  QImage image(glyph.size.width, glyph.size.height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(face_->font);
  painter.setPen(Qt::white);
  const double above =
      face_->desc.fixedPitch ? kIdeographicAscent : face_->metrics.ascent() / face_->metrics.height();
  // `drawText` wants the baseline, not the top: a fixed-pitch cell 16 high has it at 14 (16 * 0.86
  // = 13.76).
  painter.drawText(0, qRound(face_->cellHeight * above), ToText(character));
  painter.end();
  for (int y = 0; y < image.height(); ++y) {
    // White paint on a transparent ground leaves the coverage in the alpha channel.
    for (int x = 0; x < image.width(); ++x) glyph.coverage.push_back(qAlpha(image.pixel(x, y)));
  }
  return glyph;
}

}  // namespace platform
