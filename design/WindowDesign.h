#pragma once
// The main window's design, each control once: what it is, where it sits in the 901 x 689
// design client area, what it looks like, how it points and sounds. The window creates its
// controls from this table, lays them out by it and renders their art from it; the tests
// and the end-to-end suite read it too.
#include "colouring/Crayons.h"

#include <QRect>
#include <QSize>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pinxel {

constexpr QSize DesignClientSize{901, 689};

// What a control is; the window makes each kind as one widget type (app/window/ControlKinds.h).
enum class ControlKind { Background, Crayon, Button, Swatch, ShadeScale, Label, PaintBox, Panel };
constexpr std::size_t ControlKindCount = std::size_t(ControlKind::Panel) + 1;

// Controls lie on the window except the two music buttons of the hidden panel.
enum class ControlParent { Window, Panel1 };

// How a control follows the window's size: stretched by the layout, covering the whole
// client area, or kept at its design place inside its parent.
enum class Sizing { Scaled, FillsClient, Fixed };

// Drawn from a render kept at the control's size, or straight onto the window (the
// background, which is only ever drawn whole).
enum class ArtDrawing { Cached, Direct };

// Which of the window's clip handlers a button's hover and press sounds go to.
enum class SoundBinding { None, Image2, ILeft, ImgKonec, IClear };

struct ControlArt {
  const char* file = nullptr;  // in the artwork's svg folder, without ".svg"
  const char* states = "";     // which of N (normal), H (hot), D (down) it has pictures for
  bool mirrored = false;       // drawn turned round left to right
  ArtDrawing drawing = ArtDrawing::Cached;
};

struct ControlDesign {
  const char* name;
  ControlKind kind;
  QRect design;  // in the parent's coordinates
  ControlParent parent = ControlParent::Window;
  Sizing sizing = Sizing::Scaled;
  ControlArt art{};
  bool handCursor = false;
  SoundBinding sound = SoundBinding::None;
  Crayon crayon{};  // crayons only: the colour picked and the top of the shade scale
};

// Bottom to top: later controls lie above earlier ones.
// The colour a crayon selects is bright; the scale below it starts at a darker tone of it.
// The black crayon is (12,12,12), not border black, so its areas can be filled again; the
// white one is (253,249,249), not paper white, so the keyboard fill passes it by.
// clang-format off
inline constexpr std::array WindowControls{
    ControlDesign{.name = "Image1", .kind = ControlKind::Background, .design = {0, 0, 901, 689},
                  .sizing = Sizing::FillsClient, .art = {"background", "N", false, ArtDrawing::Direct}},
// A crayon: its name, place and size, the colour it picks and the top of its shade scale.
#define PINXEL_CRAYON(control, x, y, size, r, g, b, sr, sg, sb)                                                \
  ControlDesign {                                                                                             \
    .name = control, .kind = ControlKind::Crayon, .design = {x, y, size, size}, .art = {"crayon", "NHD"},     \
    .sound = SoundBinding::Image2, .crayon = {MakeColourRef(r, g, b), MakeColourRef(sr, sg, sb)}               \
  }
    PINXEL_CRAYON("Image2", 4, 9, 64, 221, 4, 4, 151, 3, 3),
    PINXEL_CRAYON("Image3", 4, 76, 65, 3, 133, 52, 2, 102, 39),
    PINXEL_CRAYON("Image4", 4, 144, 65, 3, 72, 176, 3, 53, 129),
    PINXEL_CRAYON("Image5", 4, 212, 65, 153, 51, 153, 119, 35, 119),
    PINXEL_CRAYON("Image6", 4, 280, 65, 153, 102, 51, 116, 76, 35),
    PINXEL_CRAYON("Image7", 4, 347, 65, 255, 147, 19, 190, 109, 13),
    PINXEL_CRAYON("Image8", 4, 415, 65, 255, 102, 153, 216, 4, 75),
    PINXEL_CRAYON("Image9", 4, 483, 65, 255, 255, 51, 251, 251, 0),
    PINXEL_CRAYON("Image10", 4, 551, 65, 253, 249, 249, 235, 222, 222),
    PINXEL_CRAYON("Image11", 4, 621, 65, 12, 12, 12, 12, 12, 12),
    PINXEL_CRAYON("Image12", 71, 622, 65, 242, 58, 45, 204, 16, 3),
    PINXEL_CRAYON("Image13", 138, 622, 65, 60, 232, 14, 41, 176, 5),
    PINXEL_CRAYON("Image14", 205, 622, 65, 89, 155, 255, 2, 100, 249),
    PINXEL_CRAYON("Image15", 272, 622, 65, 255, 171, 199, 252, 127, 169),
    PINXEL_CRAYON("Image16", 339, 622, 65, 102, 203, 204, 59, 186, 187),
    PINXEL_CRAYON("Image17", 405, 622, 65, 153, 153, 153, 92, 91, 91),
#undef PINXEL_CRAYON
    ControlDesign{.name = "ImgKonec", .kind = ControlKind::Button, .design = {786, 10, 100, 43},
                  .art = {"exit", "NHD"}, .handCursor = true, .sound = SoundBinding::ImgKonec},
    ControlDesign{.name = "MainColor", .kind = ControlKind::Swatch, .design = {792, 635, 90, 25}},
    ControlDesign{.name = "SkalaGrad", .kind = ControlKind::ShadeScale, .design = {846, 65, 35, 555}},
    ControlDesign{.name = "Posuvka", .kind = ControlKind::Button, .design = {867, 49, 30, 32}, .art = {"slider", "N"}},
    ControlDesign{.name = "ILeft", .kind = ControlKind::Button, .design = {266, 6, 52, 52}, .art = {"arrow", "NHD"},
                  .sound = SoundBinding::ILeft},
    ControlDesign{.name = "IRight", .kind = ControlKind::Button, .design = {318, 6, 52, 52},
                  .art = {"arrow", "NHD", true}, .sound = SoundBinding::ILeft},
    ControlDesign{.name = "lFile", .kind = ControlKind::Label, .design = {77, 22, 180, 24}},
    ControlDesign{.name = "IClear", .kind = ControlKind::Button, .design = {563, 10, 117, 43},
                  .art = {"clear", "NHD"}, .handCursor = true, .sound = SoundBinding::IClear},
    ControlDesign{.name = "IAll", .kind = ControlKind::Button, .design = {525, 622, 65, 65},
                  .art = {"all_colours", "NHD"}, .sound = SoundBinding::Image2},
    ControlDesign{.name = "RandomBtn", .kind = ControlKind::Button, .design = {591, 623, 65, 65},
                  .art = {"random", "NHD"}, .sound = SoundBinding::Image2},
    ControlDesign{.name = "RrnBtn", .kind = ControlKind::Button, .design = {685, 10, 98, 43},
                  .art = {"print", "NHD"}, .handCursor = true, .sound = SoundBinding::ImgKonec},
    ControlDesign{.name = "IZvuk", .kind = ControlKind::Button, .design = {387, 10, 43, 43},
                  .art = {"music_on", "N"}, .sound = SoundBinding::ILeft},
    ControlDesign{.name = "IZvukNext", .kind = ControlKind::Button, .design = {429, 10, 43, 43},
                  .art = {"next_song", "ND"}, .sound = SoundBinding::ILeft},
    ControlDesign{.name = "IInfo", .kind = ControlKind::Button, .design = {513, 10, 43, 43},
                  .art = {"info", "ND"}, .sound = SoundBinding::ILeft},
    ControlDesign{.name = "Iwww", .kind = ControlKind::Button, .design = {758, 665, 135, 17}, .art = {"strip", "N"}},
    ControlDesign{.name = "ITuzka", .kind = ControlKind::Button, .design = {665, 623, 65, 65},
                  .art = {"pencil", "NHD"}, .sound = SoundBinding::Image2},
    ControlDesign{.name = "ISave", .kind = ControlKind::Button, .design = {471, 10, 43, 43},
                  .art = {"save", "ND"}, .sound = SoundBinding::ILeft},
    ControlDesign{.name = "PB1", .kind = ControlKind::PaintBox, .design = {76, 65, 748, 554}, .handCursor = true},
    ControlDesign{.name = "Panel1", .kind = ControlKind::Panel, .design = {440, 80, 249, 145}, .sizing = Sizing::Fixed},
    ControlDesign{.name = "lZvukYes", .kind = ControlKind::Button, .design = {5, 46, 36, 36},
                  .parent = ControlParent::Panel1, .sizing = Sizing::Fixed, .art = {"music_on", "NH"},
                  .sound = SoundBinding::ILeft},
    ControlDesign{.name = "lZvukNo", .kind = ControlKind::Button, .design = {45, 46, 36, 36},
                  .parent = ControlParent::Panel1, .sizing = Sizing::Fixed, .art = {"music_off", "NH"},
                  .sound = SoundBinding::ILeft},
};
// clang-format on

constexpr std::size_t ControlCount = WindowControls.size();

// The row of a control by name; nothing for a name the design does not have.
constexpr std::optional<std::size_t> ControlIndex(std::string_view name) {
  for (std::size_t i = 0; i < WindowControls.size(); ++i)
    if (name == WindowControls[i].name) return i;
  return std::nullopt;
}

// A control's name given at compile time, as a template argument: RowOf<"PB1">().
template <std::size_t N>
struct ControlName {
  char text[N];
  consteval ControlName(const char (&name)[N]) { std::copy_n(name, N, text); }
  constexpr std::string_view View() const { return {text, N - 1}; }
};

// The row of a control named at compile time: a name the design does not have does not compile.
template <ControlName Name>
consteval std::size_t RowOf() {
  constexpr std::optional<std::size_t> row = ControlIndex(Name.View());
  static_assert(row.has_value(), "the window's design has no control of that name");
  return *row;
}

// The row of a control named at compile time, with its kind and place.
template <ControlName Name>
constexpr const ControlDesign& DesignOf() {
  return WindowControls[RowOf<Name>()];
}

// The crayons lie in one run of rows, Image2 .. Image17 in that order.
constexpr std::size_t FirstCrayonRow = RowOf<"Image2">();
constexpr int CrayonCount = 16;

constexpr const ControlDesign& CrayonDesign(int crayonIndex) {
  return WindowControls.at(FirstCrayonRow + std::size_t(crayonIndex));
}

// The design rectangle of a control named at compile time.
template <ControlName Name>
constexpr QRect DesignRect() {
  return DesignOf<Name>().design;
}

constexpr QRect PaintAreaDesign = DesignRect<"PB1">();

// Runtime look-up by name, for names that come as text; nothing when unknown.
std::optional<std::size_t> ControlIndex(QStringView name);

namespace window_design_checks {
constexpr bool CrayonsAreOneRun() {
  int crayons = 0;
  for (const ControlDesign& row : WindowControls) crayons += row.kind == ControlKind::Crayon;
  for (int i = 0; i < CrayonCount; ++i)
    if (CrayonDesign(i).kind != ControlKind::Crayon) return false;
  return crayons == CrayonCount && RowOf<"Image17">() == FirstCrayonRow + std::size_t(CrayonCount) - 1;
}
constexpr bool NamesAreUnique() {
  for (std::size_t i = 0; i < WindowControls.size(); ++i)
    if (ControlIndex(WindowControls[i].name) != i) return false;
  return true;
}
// Pictures and sounds belong to image buttons; the panel's buttons come after the panel.
constexpr bool RowsFitTheirControls() {
  for (std::size_t i = 0; i < WindowControls.size(); ++i) {
    const ControlDesign& row = WindowControls[i];
    const bool imageButton =
        row.kind == ControlKind::Background || row.kind == ControlKind::Crayon || row.kind == ControlKind::Button;
    if ((row.art.file || row.sound != SoundBinding::None) && !imageButton) return false;
    if (row.parent == ControlParent::Panel1 && (row.sizing != Sizing::Fixed || i < RowOf<"Panel1">())) return false;
  }
  return true;
}
}  // namespace window_design_checks
static_assert(window_design_checks::CrayonsAreOneRun(), "the crayons Image2..Image17 in one run");
static_assert(window_design_checks::NamesAreUnique(), "each control once");
static_assert(window_design_checks::RowsFitTheirControls(), "art and sounds on image buttons, the panel first");

}  // namespace pinxel
