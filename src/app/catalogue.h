#pragma once
#include <string>
#include <vector>

namespace gr {

// The thirteen weapons: display name, which of the nine tool buttons each shows (a single
// space hides a button), and the data sheet. Row numbers are the catalogue rows; the menu shows
// weapon slots, turned into rows by the stored permutation.
constexpr int kCatalogueRows = 13;
constexpr int kCatalogueColumns = 12;
// The belt-fed machine gun comes after the thirteen rows and is kept apart from them: the
// stored permutation and the stored tables know thirteen rows only. Slot and row 13 open it.
constexpr int kMachineGunRow = 13;
constexpr int kWeaponRows = kCatalogueRows + 1;

std::vector<std::vector<std::string>> build_weapon_table();         // 14 x 12
std::vector<std::vector<std::string>> build_weapon_descriptions();  // 14 x 1

}  // namespace gr
