// The 18 piece kinds as the designer shows them: a name of our own, the
// weapon range and the points an enemy scores for capturing the piece.
#pragma once

#include <array>
#include <string_view>

namespace talvanor {

inline constexpr int kPieceKinds = 18;
inline constexpr int kKeyPieceKind = 9;

struct PieceKind {
  std::string_view name;  // at most 10 letters, drawn with the vector lettering
  int range;              // cells a shot flies; 0 for a piece without a weapon
  int value;              // points for its capture; 0 for the key piece, whose loss ends the battle
};

// Kind k (1-18) is kPieceKindTable[k - 1].
inline constexpr std::array<PieceKind, kPieceKinds> kPieceKindTable = {{
    {"SNIPER", 10, 1},   {"RIFLEMAN", 8, 2},  {"SAPPER", 0, 3},    {"SWEEPER", 0, 4},
    {"MORTAR", 5, 5},    {"BOMBER", 0, 6},    {"MINE", 0, 7},      {"BARRIER", 0, 8},
    {"COMMANDER", 6, 0}, {"BLASTER", 4, 10},  {"TROOPER", 0, 11},  {"HOWITZER", 8, 12},
    {"GUARD", 0, 13},    {"KNIGHT", 0, 14},   {"WARDEN", 0, 15},   {"LANCER", 6, 16},
    {"TITAN", 0, 17},    {"HUNTER", 0, 18},
}};

inline const PieceKind& KindOf(int kind) { return kPieceKindTable[kind - 1]; }

}  // namespace talvanor
