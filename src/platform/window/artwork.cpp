/*
 * Draws two pictures in code with `QPainter`, so that no image file has to be loaded. Both fill a
 * transparent canvas and paint polygons from the corner tables on it. `PlayerIcon` hands the
 * result to Qt as an icon, while `ArrowCursor` takes its image apart into a mask and a colour per
 * pixel.
 */
#include "platform/window/artwork.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "platform/window/window.h"

namespace platform {
namespace {

// A white play sign on a rounded blue tile.
constexpr int kIconSide = 64;
constexpr int kTileMargin = 2;
constexpr int kTileCornerRadius = 12;
constexpr QColor kTileColor(40, 60, 120);
constexpr QPoint kPlaySign[] = {{23, 16}, {49, 32}, {23, 48}};

// The arrow points up and to the left, its tip on the hotspot (0, 0).
constexpr int kCursorSide = 32;
constexpr QPoint kArrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};

template <size_t n>
QPolygon Polygon(const QPoint (&corners)[n]) {
  return QPolygon(QList<QPoint>(std::begin(corners), std::end(corners)));
}

}  // namespace

QIcon PlayerIcon() {
  QPixmap picture(kIconSide, kIconSide);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kTileColor);
  // 64 - 2 * 2 = 60, which leaves the same margin on all four sides.
  const int tile = kIconSide - 2 * kTileMargin;
  painter.drawRoundedRect(kTileMargin, kTileMargin, tile, tile, kTileCornerRadius, kTileCornerRadius);
  painter.setBrush(Qt::white);
  painter.drawPolygon(Polygon(kPlaySign));
  painter.end();
  return picture;
}

Icon ArrowCursor() {
  QImage image(kCursorSide, kCursorSide, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Without antialiasing a pixel is either painted or clear, as a one-bit mask needs. The default
  // black pen gives the white arrow its outline.
  painter.setBrush(Qt::white);
  painter.drawPolygon(Polygon(kArrow));
  painter.end();

  Icon icon{.maskSize = {kCursorSide, kCursorSide}};
  for (int i = 0; i < kCursorSide * kCursorSide; ++i) {
    // Row by row from the top: i = 33 is x = 1, y = 1.
    const QRgb pixel = image.pixel(i % kCursorSide, i / kCursorSide);
    // A set mask entry means that the pixel is transparent.
    icon.mask.push_back(qAlpha(pixel) == 0);
    icon.color.push_back(pixel & RGB_MASK);
  }
  return icon;
}

}  // namespace platform
