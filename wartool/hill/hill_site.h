// The hill's pages in DIR/site/: static HTML and CSS that open from the file
// system or any web server, with no outside address and no script but the
// replay pages' own. The
// standings with bars, the score matrix as a heat map whose cells lead to
// their pairings, a page per army (its layout, results, problem opponents
// and history chart), a page per pairing (every ending's share, the battle
// lengths, a seed that replays each ending and a page that plays it) and the
// hill's history.
#pragma once

#include "battle/rules/battle.h"
#include "wartool/hill/hill_folder.h"
#include "wartool/hill/hill_state.h"
#include "wartool/hill/pairing_store.h"

namespace talvanor::wartool {

// Rebuilds the site from `hill` and the kept pairings; pages that did not
// change are left alone, pages of pairings no longer on the hill removed.
// Throws OutputError.
void WriteHillSite(const HillFolder& folder, const HillState& hill, const PairingStore& store);

// True when the site was not rebuilt after the hill's last change (a kill
// in between).
bool SiteIsStale(const HillFolder& folder, const HillState& hill);

// The file names of the pages, for links from other pages.
std::string ArmyPage(uint64_t cells);
std::string PairingPage(uint64_t a, uint64_t b);
// The page that plays the first battle of an ending of south against north.
std::string ReplayPage(uint64_t south, uint64_t north, Ending ending);

}  // namespace talvanor::wartool
