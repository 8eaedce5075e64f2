// Tiles with a mark each; the colours come from the series table so the menu
// looks like the rest of the program.
#include "ui/shell/main_menu_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <string>

#include "config/program_colours.h"
#include "screens/shell/main_menu_model.h"
#include "ui/controls/colour_ref.h"

namespace brunvel {

namespace {

// Paints each picture afresh on a transparent square from a short mark and one base colour.
// MainChoiceIcon takes both from a table indexed by the choice, ProgramIcon brings its own, and
// the two share TileDraw. Nothing is kept between calls, so a caller that draws often should hold
// on to the pixmap.
constexpr int kSize = 64;

struct Tile {
  const char* mark;
  int32_t colour;
};

// The position is the choice number: choice 5 gets "Set". With an entry too few this still
// compiles, but the last mark is null and TileDraw cannot measure it.
constexpr std::array<Tile, kMainChoices> kTiles = {{{"Pre", RgbColour(0, 128, 255)},
                                                    {"g(s*)", RgbColour(0, 128, 128)},
                                                    {"Fit", RgbColour(128, 0, 255)},
                                                    {"Mw", RgbColour(75, 0, 130)},
                                                    {"K", RgbColour(0, 128, 0)},
                                                    {"Set", RgbColour(128, 128, 0)},
                                                    {"k(t)", RgbColour(255, 128, 0)},
                                                    {"Run", RgbColour(128, 0, 128)},
                                                    {"?", RgbColour(0, 0, 128)},
                                                    {"End", RgbColour(128, 0, 0)},
                                                    {"Mod", RgbColour(255, 0, 128)}}};

QPixmap TileDraw(const char* mark, const QColor& colour) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, kSize);
  shade.setColorAt(0.0, colour.lighter(150));
  shade.setColorAt(1.0, colour.darker(120));
  QPainterPath tile;
  // The pen is 2 wide and centred on the path, so an inset of 2 keeps the outline between 1 and
  // 63, inside the pixmap.
  tile.addRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 12, 12);
  painter.fillPath(tile, shade);
  painter.setPen(QPen(colour.darker(160), 2));
  painter.drawPath(tile);
  QFont font("DejaVu Sans");
  font.setBold(true);
  // Counts bytes: "Pre" has 3 and gets 20 pixels, "k(t)" has 4 and gets 15.
  font.setPixelSize(std::char_traits<char>::length(mark) > 3 ? 15 : 20);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString::fromUtf8(mark));
  return pixmap;
}

}  // namespace

QPixmap MainChoiceIcon(int choice) {
  // A choice outside the table throws std::out_of_range; a negative one becomes a huge index and
  // throws too.
  const Tile& tile = kTiles.at(static_cast<size_t>(choice));
  return TileDraw(tile.mark, QColorOf(static_cast<COLORREF>(tile.colour)));
}

QIcon ProgramIcon() { return QIcon(TileDraw("B", QColor(0, 96, 192))); }

}  // namespace brunvel
