// The 18 piece kinds, the same for both armies: kind k is cell code k for the
// north army and k + 50 for the south army. The rules, the designer and
// wartool all read them from this one table.
#pragma once

#include <array>
#include <string_view>

namespace talvanor {

inline constexpr int kPieceKinds = 18;
inline constexpr int kKeyPieceKind = 9;
inline constexpr int kMineKind = 7;
inline constexpr int kBarrierKind = 8;
inline constexpr int kHunterKind = 18;
inline constexpr int kSouthCodeOffset = 50;

struct PieceKind {
  int code;               // the north army's cell code; the south army's is code + 50
  std::string_view name;  // at most 10 letters, drawn with the vector lettering
  int range;              // cells a shell flies straight forward; 0: no weapon
  int strength;           // in close combat, and the points an enemy scores for taking the piece
  int picture;            // number of the north piece's sprite file grfNNN.grf; the south's is 50 on
  bool homing;            // steers towards the enemy key piece on every digit below 5
  bool self_destroying;   // can blow itself up on the goal row
  bool clears_mines;      // takes enemy mines instead of dying on them
  bool clears_barriers;   // takes enemy barriers instead of being stopped
};

// Kind k (1-18) is kPieceKindTable[k - 1].
inline constexpr std::array<PieceKind, kPieceKinds> kPieceKindTable = {{
    {1, "SNIPER", 10, 1, 1, false, false, false, false},
    {2, "RIFLEMAN", 8, 2, 2, false, false, false, false},
    {3, "SAPPER", 0, 3, 3, true, false, false, true},
    {4, "SWEEPER", 0, 4, 4, true, false, true, false},
    {5, "MORTAR", 5, 5, 5, false, false, false, false},
    {6, "BOMBER", 0, 6, 6, false, true, false, false},
    {7, "MINE", 0, 7, 7, false, false, false, false},
    {8, "BARRIER", 0, 8, 8, false, false, false, false},
    {9, "COMMANDER", 6, 9, 9, false, false, false, false},
    {10, "BLASTER", 4, 10, 10, false, false, false, false},
    {11, "TROOPER", 0, 11, 11, false, false, false, false},
    {12, "HOWITZER", 8, 12, 12, false, false, false, false},
    {13, "GUARD", 0, 13, 13, false, false, false, false},
    {14, "KNIGHT", 0, 14, 14, false, false, false, false},
    {15, "WARDEN", 0, 15, 15, false, false, false, false},
    {16, "LANCER", 6, 16, 16, false, false, false, false},
    {17, "TITAN", 0, 17, 17, false, false, false, false},
    {18, "HUNTER", 0, 18, 18, true, true, true, true},
}};

constexpr const PieceKind& PieceKindOf(int kind) { return kPieceKindTable[kind - 1]; }

// Mines and barriers never take a turn.
constexpr bool TakesTurns(int kind) { return kind != kMineKind && kind != kBarrierKind; }

// The points an enemy scores for taking a piece of this kind: its strength,
// but nothing for the key piece, whose loss ends the battle instead.
constexpr int CaptureValue(int kind) { return kind == kKeyPieceKind ? 0 : PieceKindOf(kind).strength; }

}  // namespace talvanor
