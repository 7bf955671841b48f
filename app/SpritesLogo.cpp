// The logo per language and the localized word pictures ("<slot>_<language>", as the
// localization code names them: "logo_en", "round_logo_es", "points_pt" ...).
#include "app/Canvas.h"
#include "app/Palette.h"
#include "app/Sprites.h"

#include <string>

namespace wp::app {
namespace {

using namespace palette;

// Draws the logo and the localized word pictures as text set on the canvas, so a translation is a
// table entry. AddLogoSprites walks the two tables and registers a sprite per language under a
// name made of slot, underscore and language code. The stored lambdas hold plain pointers to the
// texts, which works because the tables contain string literals that live as long as the program.
// Logo combines bars, name and ribbon, while WordPicture sets a single text twice.
struct Words {
  const char* slot;
  const char* en;
  const char* es;
  const char* pt;
};

// A row has to fill all four fields: a text left out would become a null pointer and be handed to
// Text like that.
constexpr Words kWords[] = {
    {"special_offer_tag", "SPECIAL OFFER", "OFERTA ESPECIAL", "OFERTA ESPECIAL"},
    {"game_finish", "WELL DONE!", "¡BIEN HECHO!", "MUITO BEM!"},
    {"login_title", "DAILY GIFT", "REGALO DIARIO", "PRESENTE DIÁRIO"},
    {"login_surprise", "SURPRISE!", "¡SORPRESA!", "SURPRESA!"},
    {"prop_free", "FREE", "GRATIS", "GRÁTIS"},
    {"get", "GET", "OBTENER", "OBTER"},
    {"ok", "OK", "OK", "OK"},
    {"level", "LEVEL", "NIVEL", "NÍVEL"},
    {"area", "AREA", "ZONA", "ZONA"},
    {"new_area", "NEW AREA", "NUEVA ZONA", "NOVA ZONA"},
    {"area_view", "VIEW AREA", "VER ZONA", "VER ZONA"},
    {"areas", "AREAS", "ZONAS", "ZONAS"},
    {"shop_more", "MORE", "MÁS", "MAIS"},
    {"free", "FREE", "GRATIS", "GRÁTIS"},
    {"level_complete", "LEVEL COMPLETE!", "¡NIVEL SUPERADO!", "NÍVEL CONCLUÍDO!"},
    {"round_logo", "ROUND", "RONDA", "RONDA"},
    {"points", "DOUBLE POINTS", "PUNTOS DOBLES", "PONTOS EM DOBRO"},
};

struct Tagline {
  const char* code;
  const char* text;
};

constexpr Tagline kTaglines[] = {
    {"en", "THE WORD QUIZ"},
    {"es", "EL QUIZ DE PALABRAS"},
    {"pt", "O QUIZ DE PALAVRAS"},
};

void Logo(Canvas& c, float w, float h, const char* tagline) {
  // Scales lengths designed for 560 x 300; the smaller ratio wins. At 280 x 300, s is 0.5 and a
  // 34-unit bar becomes 17 wide.
  const float s = std::min(w / 560.0f, h / 300.0f);
  const float cx = w / 2;
  // Poll bars above the name.
  constexpr struct {
    // dx is the distance of the bar's centre from the middle. Both values are design units and get
    // multiplied by s below.
    float dx, height;
    Color col;
  } kBars[] = {{-46, 46, kSuccess}, {0, 72, kGoldText}, {46, 58, kGem}};
  // The bars stand on this common line and grow upwards. At native size it is y = 99, so the
  // 72-unit bar starts at 27.
  const float base = h * 0.33f;
  for (const auto& b : kBars) {
    const float bw = 34 * s, bh = b.height * s;
    c.RoundedRect(cx + b.dx * s - bw / 2, base - bh + 4 * s, bw, bh, 8 * s, Rgb(0x000000, 70));
    c.RoundedRect(cx + b.dx * s - bw / 2, base - bh, bw, bh, 8 * s, b.col);
    c.RoundedRect(cx + b.dx * s - bw / 2 + 5 * s, base - bh + 5 * s, 6 * s, bh - 10 * s, 3 * s, Rgb(0xFFFFFF, 90));
  }
  // The name: gold with a dark edge and a drop.
  const float ny = h * 0.52f;
  // The translucent drop lies 6 units lower and must come first, or it would cover the gold name.
  c.Text("WORD POLL", cx, ny + 6 * s, 92 * s, true, Rgb(0x0B0D26, 160), w * 0.96f, 8 * s, Rgb(0x0B0D26, 160));
  c.Text("WORD POLL", cx, ny, 92 * s, true, kGoldText, w * 0.96f, 7 * s, Rgb(0x1B1F4B));
  // The tagline on a ribbon.
  const float ry = h * 0.72f, rh = 54 * s, rw = w * 0.80f, tail = 34 * s;
  const Color ribbon = kDanger;
  // The tails go before the band, which hides the 10 units they extend beneath it. At native size
  // the band starts at x = 56, the tail at 22, and the fifth point cuts the notch at about 37.
  c.Polygon({{cx - rw / 2 - tail, ry + 12 * s},
             {cx - rw / 2 + 10 * s, ry + 12 * s},
             {cx - rw / 2 + 10 * s, ry + rh + 12 * s},
             {cx - rw / 2 - tail, ry + rh + 12 * s},
             {cx - rw / 2 - tail * 0.55f, ry + rh / 2 + 12 * s}},
            Shade(ribbon, -0.25f));
  c.Polygon({{cx + rw / 2 + tail, ry + 12 * s},
             {cx + rw / 2 - 10 * s, ry + 12 * s},
             {cx + rw / 2 - 10 * s, ry + rh + 12 * s},
             {cx + rw / 2 + tail, ry + rh + 12 * s},
             {cx + rw / 2 + tail * 0.55f, ry + rh / 2 + 12 * s}},
            Shade(ribbon, -0.25f));
  c.RoundedRectGradient(cx - rw / 2, ry, rw, rh, 8 * s, Shade(ribbon, 0.12f), ribbon);
  c.Text(tagline, cx, ry + rh / 2, 28 * s, true, Rgb(0xFFFFFF), rw * 0.9f);
}

void WordPicture(Canvas& c, float w, float h, const char* text) {
  // The size follows the height alone, 68.2 at native size, and both Text calls share it so that
  // the drop matches the face.
  const float size = h * 0.62f;
  c.Text(text, w / 2, h / 2 + h * 0.05f, size, true, Rgb(0x0B0D26, 150), w * 0.96f, h * 0.07f, Rgb(0x0B0D26, 150));
  c.Text(text, w / 2, h / 2, size, true, kGoldText, w * 0.96f, h * 0.06f, Rgb(0x1B1F4B));
}

}  // namespace

void AddLogoSprites(SpriteRegistry& r) {
  for (const Tagline& t : kTaglines) {
    const char* text = t.text;
    r.Add(std::string("logo_") + t.code, {560, 300}, [text](Canvas& c, float w, float h) { Logo(c, w, h, text); });
  }
  for (const Words& word : kWords) {
    const std::pair<const char*, const char*> langs[] = {{"en", word.en}, {"es", word.es}, {"pt", word.pt}};
    for (const auto& [code, text] : langs) {
      // Before C++20 a lambda cannot capture a structured binding, so the pointer is first copied
      // to a plain variable.
      const char* t = text;
      r.Add(std::string(word.slot) + "_" + code, {420, 110},
            [t](Canvas& c, float w, float h) { WordPicture(c, w, h, t); });
    }
  }
}

}  // namespace wp::app
