#pragma once
#include <string>
#include <vector>

namespace gr {

// The thirteen weapons: display name, which of the nine tool buttons each shows (a single
// space hides a button), and the data sheet. Row numbers are the catalogue rows; the menu shows
// weapon slots, turned into rows by the stored permutation.
constexpr int kCatalogueRows = 13;
constexpr int kCatalogueColumns = 12;

std::vector<std::vector<std::string>> build_weapon_table();         // 13 x 12
std::vector<std::vector<std::string>> build_weapon_descriptions();  // 13 x 1

}  // namespace gr
