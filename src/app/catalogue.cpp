/*
 * Holds the texts and tool buttons of the weapons and turns them into the two string tables the
 * program asks for. The data sits in constant rows, thirteen in an array and the machine gun on
 * its own, and row_of joins them into one numbering. Both builders walk that numbering, so row r
 * of the weapon table and row r of the descriptions describe the same weapon. Each call builds a
 * fresh table and leaves the constants untouched.
 */
#include "app/catalogue.h"

#include <array>

namespace gr {

namespace {

// The fields are filled by position, so their order must match the initialisers below. A row's
// place in kRows is its number: "Brum Pistol" is row 7, and moving it would make a stored order
// show another weapon. An array with too few rows still compiles but leaves null pointers, which
// the builders cannot turn into strings.
struct Row {
    const char* name;
    const char* buttons;  // the tool buttons shown, as digits
    const char* about;    // our sentence or two about the model
    const char* stats;    // stat lines, exactly as printed on the sheet
};

// Sheets begin with the display name (some in capitals or with the finish spelled out), then a
// line or two about the model, a blank line and the stat lines.
const std::array<Row, kCatalogueRows> kRows{{
    {"Brask Shotgun", "1235",
     "BRASK SHOTGUN\nA pump-action twelve-gauge with a short barrel and a tube magazine under it, "
     "built for close work and quick follow-up shots.",
     "Shots: 5+1 rnds\nAction: Pump\nCaliber: 12 gauge, 3 in shells\nBarrel: 18.5 in"},
    {"Velo Wood", "1234",
     "Velo Wood\nA light .22 target pistol with walnut grips and a ten-round magazine, made for "
     "calm, precise shooting on the range.",
     "Shots: 10 rnds\nAction: Double & Single\nCaliber: .22LR\nTotal Length: 220 mm"},
    {"LUMEN FLARE PISTOL", "1235",
     "LUMEN FLARE PISTOL\nA break-open signal pistol with a fat one-inch barrel that fires a "
     "single bright flare.",
     "Shots: 1 rnd\nAction: Single\nCaliber: 1 in\nTotal Length: 250 mm"},
    {"OSTRA LEVER", "125",
     "OSTRA LEVER\nA big-loop lever-action rifle in .45-70, loaded through the side gate into "
     "its tube magazine.",
     "Shots: 4+1 rnds\nAction: Lever\nCaliber: .45-70\nBarrel: 18.5 in"},
    {"CARVEL WOOD FINISH", "1234",
     "CARVEL WOOD FINISH\nA blowback .22 carbine in a walnut stock, light, quiet and easy to "
     "shoot all day.",
     "Shots: 10 rnds\nAction: Semi-auto blowback\nCaliber: .22LR\nBarrel: 18 in"},
    {"Tessa TAN Finish", "1234",
     "Tessa TAN Finish\nA modern sporting .22 carbine in tan furniture with a long 28-round "
     "magazine.",
     "Shots: 28 rnds\nAction: Semi-auto\nCaliber: .22LR\nBarrel: 406 mm"},
    {"Duelmark Pistol", "1235789",
     "DUELMARK PISTOL\nA percussion duelling pistol: powder, ball and ramrod down the octagonal "
     "barrel, a cap on the nipple, then one shot.",
     "Shots: 1 rnd\nAction: Single\nCaliber: .45\nBarrel: 10 in"},
    {"Brum Pistol", "1234",
     "Brum Pistol\nA nine-millimetre service pistol with an exposed hammer and a long "
     "thirty-round magazine.",
     "Shots: 30 rnds\nAction: Semi-auto\nCaliber: 9mm"},
    {"Corvan Black Finish", "12356",
     "Corvan Black Finish\nA six-inch double-action revolver in black with a swing-out cylinder "
     "that takes moon clips.",
     "Shots: 6 rnds\nAction: Double & Single\nCaliber: 357Mag\nBarrel: 6 in - 15,2 cm"},
    {"Serpa Steel Finish", "12356",
     "Serpa Steel Finish\nA compact stainless double-action revolver with a swing-out cylinder "
     "and moon clips for fast reloads.",
     "Shots: 6 rnds\nAction: Double & Single\nCaliber: .380\nTotal Length: 9.6 in"},
    {"MARLOW Musket", "1235789",
     "MARLOW MUSKET\nA rifled percussion musket loaded from the muzzle with powder, ball and "
     "ramrod, and fired by a cap.",
     "Shots: 1 rnd\nAction: Single\nCaliber: .58\nTotal Length: 56 in"},
    {"Twin Barrel Pocket Pistol", "12359",
     "TWIN BARREL POCKET PISTOL\nA two-barrel pocket pistol whose barrels tip up to load, fired "
     "one barrel after the other.",
     "Shots: 2 rnds\nAction: Single\nCaliber: 6mm\nTotal Length: 125 mm"},
    {"Ranch Revolver", "1235",
     "Ranch Revolver\nA single-action western revolver, loaded one chamber at a time through "
     "its gate and emptied with the ejector rod.",
     "Shots: 6 rnds\nAction: Single\nCaliber: .380\nTotal Length: 10,6 in"},
}};

// Kept apart from kRows because the carousel order covers the thirteen catalogue rows, while this
// weapon is reached by its own number.
const Row kMachineGun{
    "Harrow Belt-Fed", "1234",
    "HARROW BELT-FED\nA belt-fed light machine gun on a folding bipod, fed from a fifty-round "
    "box and fired in bursts or single shots.",
    "Shots: 50 rnds\nAction: Automatic & Single\nCaliber: 7.62mm\nBarrel: 21 in"};

// Any number other than kMachineGunRow indexes the array unchecked, so it must be from 0 to
// kCatalogueRows - 1.
const Row& row_of(int r) {
    return r == kMachineGunRow ? kMachineGun : kRows[static_cast<size_t>(r)];
}

}  // namespace

std::vector<std::vector<std::string>> build_weapon_table() {
    // Cells start as a single space, not as empty strings, and a button the weapon lacks keeps
    // that space.
    std::vector<std::vector<std::string>> t(kWeaponRows,
                                            std::vector<std::string>(kCatalogueColumns, " "));
    for (int r = 0; r < kWeaponRows; ++r) {
        const Row& row = row_of(r);
        t[static_cast<size_t>(r)][0] = row.name;
        // Each digit is both the button number and the column. "1235" puts "P" in column 1 and "1"
        // in columns 2, 3 and 5, leaving column 4 blank. Digits must stay below kCatalogueColumns,
        // and a 0 would overwrite the name in column 0.
        for (const char* b = row.buttons; *b; ++b) {
            const int c = *b - '0';
            t[static_cast<size_t>(r)][static_cast<size_t>(c)] = c == 1 ? "P" : "1";
        }
    }
    return t;
}

std::vector<std::vector<std::string>> build_weapon_descriptions() {
    std::vector<std::vector<std::string>> d;
    for (int r = 0; r < kWeaponRows; ++r) {
        const Row& row = row_of(r);
        // One cell per weapon: the text, a blank line, then the stats. The first operand is made a
        // std::string because two character pointers cannot be joined with +.
        d.push_back({std::string(row.about) + "\n\n" + row.stats});
    }
    return d;
}

}  // namespace gr
