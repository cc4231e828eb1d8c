/*
 * Draws small structure sketches of UNIFAC fragments by interpreting the strings in fragdrawtable.
 * drawfragments prepares the canvas, then takes a position from fragmentplace and a string from
 * fragdrawstring for each slot and hands both to drawc. drawc cuts the string into tokens and
 * feeds them in order to a fresh Sketch, which looks up its offsets in four direction tables.
 * Order matters inside a string, because each token draws from the base point the earlier ones
 * left. Line width and text colour are state of the surface, so code that changes them puts back
 * width 1 and black.
 */
#include "compoundtools/fragdraw.h"

#include <algorithm>
#include <string>

namespace tarven::compoundtools {

// clang-format off
const std::array<std::string_view, kListedGroups + 1> fragdrawtable = {
    "",
    /*   1 */ "E C  B7   H1   H3   H5   ",
    /*   2 */ "E C  B7   H1   H5   B3   ",
    /*   3 */ "E C  B7   H1   B5   B3   ",
    /*   4 */ "E C  B7   B1   B5   B3   ",
    /*   5 */ "E C  B6   H8   D3  RE C  H2   H4   ",
    /*   6 */ "E C  B6   H8   D3  RE C  H2   B4   ",
    /*   7 */ "E C  H6   H8   D3  RE C  B2   B4   ",
    /*   8 */ "E C  H6   B8   D3  RE C  B2   B4   ",
    /*   9 */ "E C  B6   B8   D3  RE C  B2   B4   ",
    /*  10 */ "A H  ",
    /*  11 */ "A    ",
    /*  12 */ "A C RH1   H3   H7   ",
    /*  13 */ "A C RB1   H3   H7   ",
    /*  14 */ "A C RB1   B3   H7   ",
    /*  15 */ "E O  B6   H3   ",
    /*  16 */ "E C  H1   H5   H7   B3O RH2   ",
    /*  17 */ "E O  H8   H3   ",
    /*  18 */ "A O  H2   ",
    /*  19 */ "E C  H1   H5   H7   B3C RD1O  B3   ",
    /*  20 */ "E C  H1   H5   B7   B3C RD1O  B3   ",
    /*  21 */ "E C  D1O  H3   B7   ",
    /*  22 */ "E C  H1   H5   H7   B3C RD1O  B3O RB3   ",
    /*  23 */ "E C  H1   H5   B7   B3C RD1O  B3O RB3   ",
    /*  24 */ "E C  D1O  H7   B3O RB3   ",
    /*  25 */ "E C  H1   H5   H7   B3O RB3   ",
    /*  26 */ "E C  H1   H5   B7   B3O RB3   ",
    /*  27 */ "E C  B1   H5   B7   B3O RB3   ",
    /*  28 */ "E C  B4   H6   H8   B2O RB4  RF0C  F5C RF7C  ",
    /*  29 */ "E C  H1   H5   H7   B3N RH2   H4   ",
    /*  30 */ "E C  H1   H5   B7   B3N RH2   H4   ",
    /*  31 */ "E C  H1   B5   B7   B3N RH2   H4   ",
    /*  32 */ "E C  H1   H5   H7   B3N RH2   B4   ",
    /*  33 */ "E C  H1   H5   B7   B3N RH2   B4   ",
    /*  34 */ "E C  H1   B5   B7   B3N RH2   B4   ",
    /*  35 */ "E C  H1   H5   H7   B3N RB2   B4   ",
    /*  36 */ "E C  H1   H5   B7   B3N RB2   B4   ",
    /*  37 */ "A N RH8   H2   ",
    /*  38 */ "E N  B2C RH8   D3C RH2   B4C RH4   D6C RH4   B7C RH6   D8    ",
    /*  39 */ "E N  B2C RH8   D3C RB2   B4C RH4   D6C RH4   B7C RH6   D8    ",
    /*  40 */ "E N  B2C RB8   D3C RB2   B4C RH4   D6C RH4   B7C RH6   D8    ",
    /*  41 */ "E C  H1   H5   H7   B3C RT N  ",
    /*  42 */ "E C  H1   H5   B7   B3C RT N  ",
    /*  43 */ "E C  D1O  B7   B3O RH1   ",
    /*  44 */ "E C  D1O  H7   B3O RH1   ",
    /*  45 */ "E C  H1   H5   B7   B3Cl ",
    /*  46 */ "E C  H1   B5   B7   B3Cl ",
    /*  47 */ "E C  B1   B5   B7   B3Cl ",
    /*  48 */ "E C  H7   H3   B1Cl B5Cl ",
    /*  49 */ "E C  B7   H3   B1Cl B5Cl ",
    /*  50 */ "E C  B7   B3   B1Cl B5Cl ",
    /*  51 */ "E C  H7   B3Cl B1Cl B5Cl ",
    /*  52 */ "E C  B7   B3Cl B1Cl B5Cl ",
    /*  53 */ "E C  B7Cl B3Cl B1Cl B5Cl ",
    /*  54 */ "A Cl ",
    /*  55 */ "E C  H1   H5   H7   B3N RD2O  D4O  ",
    /*  56 */ "E C  H1   H5   B7   B3N RD2O  D4O  ",
    /*  57 */ "E C  H1   B5   B7   B3N RD2O  D4O  ",
    /*  58 */ "A N RD2O  D8O  ",
    /*  59 */ "E C  B1S  B5S  ",
    /*  60 */ "E C  H1   H5   H7   B3S RB3H  ",
    /*  61 */ "E C  H1   H5   B7   B3S RB3H  ",
    /*  62 */ "E C  H4   D1   B7C RH6   D8C RH8   B2O RB3C RB3C RD1O  H4   ",
    /*  63 */ "E O  H4   B1C RH7   H1   B3C RH1   H3   B5O RH4   ",
    /*  64 */ "E I  ",
    /*  65 */ "E Br ",
    /*  66 */ "E C  H7   T C  B7   ",
    /*  67 */ "E C  B7   T C RB3   ",
    /*  68 */ "E S  D1O  B4   B6   ",
    /*  69 */ "E C  H8   H6   D3C RH2   B4C RT N  ",
    /*  70 */ "E Cl F4C RF6   D0C RF2   F4   ",
    /*  71 */ "A F  ",
    /*  72 */ "E C  H6   D8O  B3N RB2Me B4Me ",
    /*  73 */ "E C  H6   D8O  B3N RB4C RH1   H5   B3   B8  RB1C RH7   H1   B3   ",
    /*  74 */ "E C  B1F  B3F  B5F  B7   ",
    /*  75 */ "E C  B1F  B3F  B5   B7   ",
    /*  76 */ "E C  B1F  B3   B5   B7   ",
    /*  77 */ "E C  D1O  B7   B3O RB3   ",
    /*  78 */ "E Si H1   H7   H5   B3   ",
    /*  79 */ "E Si H1   B7   H5   B3   ",
    /*  80 */ "E Si H1   B7   B5   B3   ",
    /*  81 */ "E Si B1   B7   B5   B3   ",
    /*  82 */ "E Si H6   H8   D3O  ",
    /*  83 */ "E Si B6   H8   D3O  ",
    /*  84 */ "E Si B6   B8   D3O  ",
    /*  85 */ "E N  B8   B2   B5   ",
    /*  86 */ "E C  B6   D8O  B3N RB2   B4   ",
    /*  87 */ "E C  B6   D8O  B3N RB2Me B4Me ",
    /*  88 */ "E C  B6   D8O  B3N RB2Me B4C RH1   H5   B3   ",
    /*  89 */ "E C  B6   D8O  B3N RB4C RH1   H5   B3   B8  RB1C RH7   H1   B3   ",
    /*  90 */ "A C RD1O  B3  RE C  H1   H3   H5   ",
    /*  91 */ "A C RD1O  B3   H3   ",
    /*  92 */ "A C RB1Cl H7   H3   ",
    /*  93 */ "A Br ",
    /*  94 */ "A C RD1O  B3O RH1   ",
    /*  95 */ "E  O B7   B3  RE O RB3   ",
    /*  96 */ "E  O B7   B3  RE O  H3   ",
    /*  97 */ "E  O B7   B3  RE O RB3  RE N RD1O  D4O  ",
    /*  98 */ "E C  B6   D8O  B3N RB2H  B4H  ",
    /*  99 */ "E S  B6   B3   ",
    /* 100 */ "AS   ",
    /* 101 */ "E C  D1O  B3   B7   ",
    /* 102 */ "A S  B3H  ",
    /* 103 */ "E    B3C RT N  ",
    /* 104 */ "A O  B3   ",
    /* 105 */ "E  O B7   B3  RE N RD1O  D4O  ",
};
// clang-format on

namespace {

using platform::black;
using platform::Color;

// One direction of a bond table: a line (or two) and the text point, as
// offsets from the base point. A direction the table does not list draws
// nothing and leaves the text point where it is.
struct BondRow {
    // False only in a default row; bond then skips the lines and the text point but still prints
    // the label.
    bool listed = false;
    int lines = 0; // 0, 1 or 2
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    // Where the label is written; with "R" it also gives the new base point, 100 further down.
    double tx = 0, ty = 0;
};
using BondTable = std::array<BondRow, 9>;

// The second line's offsets stay 0, and lines = 1 keeps bond from drawing it.
constexpr BondRow one(double x1, double y1, double x2, double y2, double tx, double ty) {
    return BondRow{true, 1, x1, y1, x2, y2, 0, 0, 0, 0, tx, ty};
}
constexpr BondRow two(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double tx, double ty) {
    return BondRow{true, 2, x1, y1, x2, y2, x3, y3, x4, y4, tx, ty};
}
// Places a label without a line; listed must be true all the same, or the text point would not
// move.
constexpr BondRow textOnly(double tx, double ty) { return BondRow{true, 0, 0, 0, 0, 0, 0, 0, 0, 0, tx, ty}; }

// The direction digit is the index, so the empty row 0 has to stay in front. A bond up with "R"
// puts the text point 400 above the base and the new base 300 above it, since -400 + 100 = -300.
constexpr BondTable singleBonds = {{
    {},
    one(50, -100, 50, -200, 0, -400),
    one(100, -70, 250, -250, 250, -300),
    one(150, 0, 250, 0, 300, -100),
    one(100, 80, 250, 230, 250, 150),
    one(50, 100, 50, 200, 0, 200),
    one(-40, 50, -140, 150, -250, 150),
    one(-40, 0, -180, 0, -300, -100),
    one(-20, -30, -140, -150, -250, -300),
}};

// Row 0 has no line and writes a yellow label right at the base point: in group 28, F0C prints its
// C where the bond before it ended. The text points of rows 1 to 8 equal those of the single
// bonds, so a chain advances by the same step through either table.
constexpr BondTable neighbourBonds = {{
    textOnly(0, -100),
    one(50, -100, 50, -200, 0, -400),
    one(100, -70, 250, -200, 250, -300),
    one(150, 0, 250, 0, 300, -100),
    one(100, 80, 200, 150, 250, 150),
    one(50, 100, 50, 200, 0, 200),
    one(-40, 50, -140, 150, -250, 150),
    one(-40, 0, -180, 0, -300, -100),
    one(-40, -80, -140, -150, -250, -300),
}};

// Two strokes side by side, with the text point of the single bond in the same direction. Row 0
// repeats the numbers of row 3; token tells them apart by colour, yellow for 0, as in group 70.
constexpr BondTable doubleBonds = {{
    two(150, 20, 250, 20, 150, -20, 250, -20, 300, -100),
    two(70, -100, 70, -200, 30, -100, 30, -200, 0, -400),
    two(80, -70, 230, -200, 120, -70, 270, -200, 250, -300),
    two(150, 20, 250, 20, 150, -20, 250, -20, 300, -100),
    two(80, 80, 180, 150, 120, 80, 220, 150, 250, 150),
    two(30, 100, 30, 200, 70, 100, 70, 200, 0, 200),
    two(-20, 50, -120, 150, -60, 50, -180, 150, -250, 150),
    two(-40, -20, -180, -20, -40, 20, -180, 20, -300, -100),
    two(-20, -30, -120, -150, -60, -30, -160, -150, -250, -300),
}};

// Shorter steps than the bond tables: the text point to the right is 240 away instead of 300, and
// the one above 350 instead of 400. Row 0 is empty, so a hydrogen without a digit gets no line.
constexpr BondTable hydrogens = {{
    {},
    one(50, -100, 50, -200, 0, -350),
    one(100, -70, 200, -150, 200, -250),
    one(150, 0, 220, 0, 240, -100),
    one(100, 70, 200, 150, 200, 50),
    one(50, 100, 50, 200, 0, 150),
    one(-40, 50, -120, 100, -250, 50),
    one(-20, 0, -100, 0, -200, -100),
    one(-40, -30, -100, -100, -250, -250),
}};

// Direction d of a table; a digit beyond the table's directions is one it does not list.
const BondRow& direction(const BondTable& table, int d) {
    // Static, because the function returns a reference that has to outlive the call.
    static constexpr BondRow unlisted{};
    // A digit can be 9 while the tables end at row 8. The sign is tested before the cast, which
    // would turn a negative d into a huge index.
    return d >= 0 && static_cast<std::size_t>(d) < table.size() ? table[static_cast<std::size_t>(d)] : unlisted;
}

// The interpreter's state while one drawing string is drawn.
class Sketch {
public:
    // Both points start together, so a label printed before a token has set the text point lands
    // on the base point.
    Sketch(platform::DrawingSurface& picture, double x, double y) : pic_(picture), bx_(x), by_(y), tx_(x), ty_(y) {}

    // Needs five characters, which drawc ensures, as t[4] is read unchecked. In group 5 with its
    // base at (400, 700), "D3  R" draws strokes at y 720 and 680 from x 550 to 650, sets the text
    // point to (700, 600) and the base to (700, 700); the next "E" then writes its C at the far
    // end of the bond.
    void token(std::string_view t) {
        const char kind = t[0];
        const int d = (t[1] >= '0' && t[1] <= '9') ? t[1] - '0' : 0;
        const std::string_view label = t.substr(2, 2);
        const bool move = t[4] == 'R';
        switch (kind) {
        case 'E':
            // An atom is written 100 above the base point, the same distance that moveTo adds
            // back.
            textAt(bx_, by_ - 100, label, black);
            break;
        case 'B': bond(direction(singleBonds, d), black, label, move); break;
        case 'F': bond(direction(neighbourBonds, d), kNeighbourColor, label, move); break;
        case 'D': bond(direction(doubleBonds, d), d == 0 ? kNeighbourColor : black, label, move); break;
        case 'T':
            // Needs no table because it only runs to the right; its text point (300, -100) is that
            // of direction 3 in the bond tables.
            pic_.line(bx_ + 150, by_ - 30, bx_ + 250, by_ - 30, black);
            pic_.line(bx_ + 150, by_, bx_ + 250, by_, black);
            pic_.line(bx_ + 150, by_ + 30, bx_ + 250, by_ + 30, black);
            tx_ = bx_ + 300;
            ty_ = by_ - 100;
            moveTo(move);
            print(label, black);
            break;
        // The token's own label characters are not used; the text is a fixed H.
        case 'H': bond(direction(hydrogens, d), black, "H", move); break;
        // An "R" has no effect here, since ring moves the base point in each case.
        case 'A': ring(t[1], label); break;
        default: break;
        }
    }

private:
    // Black is put back after each label, so a yellow one does not colour later text.
    void print(std::string_view text, Color c) {
        pic_.setForeColor(c);
        pic_.text(tx_, ty_, std::string(text));
        pic_.setForeColor(black);
    }
    void textAt(double x, double y, std::string_view text, Color c) {
        tx_ = x;
        ty_ = y;
        print(text, c);
    }
    // Leaves the text point alone, so the label lands in the same place whether the base moves
    // before or after printing.
    void moveTo(bool move) {
        if (!move) return;
        bx_ = tx_;
        by_ = ty_ + 100;
    }
    // The lines are offsets from the old base point, so they must be drawn before moveTo changes
    // it.
    void bond(const BondRow& row, Color c, std::string_view label, bool move) {
        if (row.listed) {
            if (row.lines >= 1) pic_.line(bx_ + row.x1, by_ + row.y1, bx_ + row.x2, by_ + row.y2, c);
            if (row.lines >= 2) pic_.line(bx_ + row.x3, by_ + row.y3, bx_ + row.x4, by_ + row.y4, c);
            tx_ = bx_ + row.tx;
            ty_ = by_ + row.ty;
        }
        // For an unlisted row this uses the text point left by an earlier token.
        moveTo(move);
        print(label, c);
    }
    // A ring carbon at the base point: the ring edges going down, two thick
    // purple marks inside them, the ring atom, and the substituent above,
    // where the base point moves.
    void ring(char atom, std::string_view label) {
        pic_.line(bx_ + 100, by_ + 80, bx_ + 200, by_ + 150, black);
        pic_.line(bx_ - 40, by_ + 80, bx_ - 140, by_ + 150, black);
        pic_.setLineWidth(4);
        pic_.line(bx_ + 80, by_ + 140, bx_ + 180, by_ + 210, kRingColor);
        pic_.line(bx_ - 20, by_ + 140, bx_ - 120, by_ + 210, kRingColor);
        // The bonds drawn later set no width themselves and rely on this reset.
        pic_.setLineWidth(1);
        // A named ring atom gets no line upwards; group 100 writes S in the ring and a blank
        // substituent.
        if (atom != ' ') {
            // The view points at the parameter, which lives until ring returns; print copies it
            // into a string.
            textAt(bx_, by_ - 100, std::string_view(&atom, 1), black);
        } else {
            pic_.line(bx_ + 50, by_ - 100, bx_ + 50, by_ - 200, black);
            textAt(bx_, by_ - 100, "C", black);
        }
        textAt(bx_, by_ - 400, label, black);
        // Same step as a single bond up with "R": the substituent's text, 400 above the old base,
        // is now 100 above the new one. Later tokens attach to the substituent, as the three
        // hydrogens of group 12 do.
        by_ -= 300;
    }

    platform::DrawingSurface& pic_;
    double bx_, by_; // the base point
    double tx_, ty_; // the text point
};

} // namespace

// The empty element 0 lets the group number serve as the index. The views refer to string
// literals, so they stay valid for the whole run.
std::string_view fragdrawstring(int group) {
    if (group < 1 || group > kListedGroups) return {};
    return fragdrawtable[static_cast<std::size_t>(group)];
}

// Slot 6 is row 2 of the second column: x 1700, y 1300 * 2 - 600 = 2000, or x 2000 for group 62.
// The slot is not range-checked here; drawfragments caps it.
SketchPoint fragmentplace(int slot, int group) {
    double x = 400;
    int row = slot;
    // The higher limit is tested first, because slot 9 also passes slot >= 5.
    if (slot >= 9) {
        x = 3000;
        row = slot - 8;
    } else if (slot >= 5) {
        x = 1700;
        row = slot - 4;
    }
    if (group == 62) x += 300;
    return {x, 1300.0 * row - 600};
}

void drawc(platform::DrawingSurface& picture, double x, double y, std::string_view drawing) {
    Sketch sketch(picture, x, y);
    // An empty drawing never enters the loop. The limit is written as a sum because 5 subtracted
    // from a shorter unsigned size would wrap around.
    for (std::size_t p = 0; p + 5 <= drawing.size(); p += 5) sketch.token(drawing.substr(p, 5));
}

void drawfragments(platform::Canvas& picture, std::span<const std::int16_t> slotgroups, SketchPoint origin) {
    picture.clear();
    picture.box(0, 0, picture.width(), picture.height(), kPictureBackground, true);
    picture.setFontName(kSketchFont);
    picture.setFontSize(kSketchFontSize);
    picture.setFontBold(true);
    picture.setFontTransparent(true);
    picture.setForeColor(black);
    // Set on each call, since Sketch draws its bonds with whatever width is current.
    picture.setLineWidth(1);
    // The cap is applied before the cast, so a long span cannot overflow the int.
    const int m = static_cast<int>(std::min<std::size_t>(slotgroups.size(), kSketchSlots));
    for (int i = 1; i <= m; ++i) {
        const int g = slotgroups[static_cast<std::size_t>(i - 1)];
        const SketchPoint at = fragmentplace(i, g);
        // An unused slot holds group 0, whose empty string makes drawc draw nothing.
        drawc(picture, origin.x + at.x, origin.y + at.y, fragdrawstring(g));
    }
}

} // namespace tarven::compoundtools
