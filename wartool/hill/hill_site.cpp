/*
 * Builds the hill's static web site from hill.json and the kept pairing results. It writes an
 * index with the standings and the score matrix, a history page, a page for each member or retired
 * army, a page for each pair of members, and replay pages for each ending. SiteWriter ranks the
 * members once in its constructor and maps cells to indices into that ranking, which the matrix
 * and the pairing pages read. Write skips pages whose bytes are unchanged, removes pairing and
 * replay pages that are no longer linked, and writes a stamp last; SiteIsStale compares that stamp
 * with the hill to decide when a rebuild is due.
 */
#include "wartool/hill/hill_site.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "platform/bounded_file.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/hill/army_picture.h"
#include "wartool/hill/hill_challenge.h"
#include "wartool/hill/history_chart.h"
#include "wartool/hill/site_html.h"
#include "wartool/outputs/picture_canvas.h"
#include "wartool/outputs/rank_output.h"
#include "wartool/scoring/shard_parts.h"
#include "wartool/replay/field_tiles.h"
#include "wartool/replay/replay_file.h"
#include "wartool/replay/replay_outputs.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;
using site::Escape;
using site::Percent;

// The stamp file sits in the site folder next to the pages.
constexpr const char* kStampName = ".built";
// An army page lists at most this many problem opponents.
constexpr size_t kProblemOpponents = 3;

// The stamp changes with every challenge, refused ones included, and with every rules version. For
// example, 12 challenges under rules 3 give "challenges 12 rules 3".
std::string Stamp(const HillState& hill) {
  return "challenges " + std::to_string(hill.history.size()) + " rules " + std::to_string(hill.rules_version) + "\n";
}

// Whether the file at `path` holds exactly `bytes`. Anything else there (a
// longer file, a pipe, a folder) is read no further than that.
bool HoldsExactly(const fs::path& path, const std::string& bytes) {
  try {
    // At most bytes.size() bytes are read. A file the bounded read refuses counts as different, so
    // the page is written again.
    return ReadBoundedFile(path, bytes.size(), "a page of the site") == bytes;
  } catch (const FileRefused&) {
    return false;
  }
}

// Pages that did not change are not written again: a site of a hundred
// armies has five thousand pairing pages, and only a challenger's are new.
void WriteIfChanged(const fs::path& path, const std::string& bytes) {
  if (HoldsExactly(path, bytes)) return;
  // Not waited for on the disk: the pages are made again from hill.json
  // whenever the stamp written last (and flushed) says they may be stale.
  WriteWholeFile(path, bytes, Flush::kNone);
}

std::string EndingText(Ending e) {
  switch (e) {
    case Ending::kNorth: return "North takes the key piece";
    case Ending::kSouth: return "South takes the key piece";
    case Ending::kTimeNorth: return "Time up, north ahead";
    case Ending::kTimeSouth: return "Time up, south ahead";
    case Ending::kDraw: return "Time up, level: a draw";
  }
  // This is reached only for a value outside the enum's five endings.
  return "";
}

// The row army's share of the points against the column army predicted by
// the two ratings (Elo scale).
double Predicted(double rating, double opponent) { return 1 / (1 + std::pow(10.0, (opponent - rating) / 400)); }

class SiteWriter {
 public:
  SiteWriter(const HillFolder& folder, const HillState& hill, const PairingStore& store)
      : folder_(folder), hill_(hill), store_(store), dir_(folder.Site()) {
    // Without the game's pictures beside wartool the pairings link no replay pages.
    try {
      // When the game's pictures cannot be loaded, tiles_ stays empty; the replay pages are then
      // skipped and the pairing pages drop their watch links.
      tiles_.emplace(FieldTiles::FromGameFolder(WartoolFolder()));
    } catch (const InputError&) {
    }
    // The ranking exists only when there are at least two members and every pairing between them
    // is kept. Without it there is no score matrix and no results table.
    const auto ranking = RankContenders(hill.members, store, hill.states);
    if (ranking) {
      // The ranking's armies are in name order, so index_ is built from ByName and not from the
      // members' standing order.
      const auto sorted = ByName(hill.members);
      for (size_t i = 0; i < sorted.size(); ++i) index_[sorted[i].cells] = static_cast<int>(i);
      ranking_ = *ranking;
    }
  }

  void Write() {
    std::error_code ec;
    fs::create_directories(dir_ / "pictures", ec);
    if (ec) throw OutputError(dir_.string() + ": cannot make the folder: " + ec.message());
    WriteIfChanged(dir_ / "style.css", site::StyleSheet());
    WriteTitlePicture();
    WriteIfChanged(dir_ / "index.html", IndexPage());
    WriteIfChanged(dir_ / "history.html", HistoryPage());
    // Retired armies keep their pages and pictures, so that the history's links still lead
    // somewhere.
    for (const auto* list : {&hill_.members, &hill_.retired}) {
      for (const HillArmy& a : *list) {
        WriteLayoutPicture(a);
        WriteIfChanged(dir_ / ArmyPage(a.cells), ArmyPageHtml(a));
      }
    }
    std::set<std::string> pairing_pages, replay_pages;
    // Each unordered pair of members is handled once, with i < j. Its single page shows both
    // directions, and replay pages are made for both.
    for (size_t i = 0; i < hill_.members.size(); ++i) {
      for (size_t j = i + 1; j < hill_.members.size(); ++j) {
        const HillArmy& a = hill_.members[i];
        const HillArmy& b = hill_.members[j];
        const std::string page = PairingPage(a.cells, b.cells);
        pairing_pages.insert(page);
        WriteReplayPages(a, b, replay_pages);
        WriteReplayPages(b, a, replay_pages);
        WriteIfChanged(dir_ / page, PairingPageHtml(a, b));
      }
    }
    // Old pages are removed only after every current page was written. The pairing pages of
    // pushed-off armies go here.
    RemoveOldPages("pair-", pairing_pages);
    RemoveOldPages("replay-", replay_pages);
    // The stamp is written only after every page, so a stamp that matches means the pages before
    // it were all written.
    WriteWholeFile(dir_ / kStampName, Stamp(hill_));
  }

 private:
  void WriteTitlePicture() {
    const fs::path path = dir_ / "pictures" / "title.png";
    std::error_code ec;
    // The title picture never changes, so it is written once.
    if (fs::exists(path, ec)) return;
    const std::string title = " TALVANOR HILL ";
    Canvas canvas(TextWidth(title), kGlyphHeight);
    canvas.Text(0, 0, kYellow, kBlue, title);
    canvas.Save(path);
  }

  void WriteLayoutPicture(const HillArmy& army) {
    const fs::path path = dir_ / "pictures" / ("army-" + Hex(army.cells) + ".png");
    std::error_code ec;
    if (fs::exists(path, ec)) return;  // an army's cells never change
    // The painter is built only when a layout picture is actually missing.
    if (!painter_) painter_.emplace(WartoolFolder());
    WriteWholeFile(path, painter_->Png(folder_.ReadMember(army)), Flush::kNone);
  }

  // The page that plays the first battle of each ending the pairing had.
  // Its name holds both armies' cells and the rules' version, so its battle
  // never changes: it is written once.
  void WriteReplayPages(const HillArmy& south, const HillArmy& north, std::set<std::string>& keep) const {
    const auto result = store_.Find(south.cells, north.cells);
    if (!result || !tiles_) return;
    for (Ending e : kAllEndings) {
      // A negative first means that no battle of the pairing had this ending.
      if ((*result)[e].first < 0) continue;
      const std::string page = ReplayPage(south.cells, north.cells, e);
      keep.insert(page);
      std::error_code ec;
      // The page's name fixes its battle, so a page that exists is kept as it is.
      if (fs::exists(dir_ / page, ec)) continue;
      const Replay replay = MakeReplay({south.name, folder_.ReadMember(south)}, {north.name, folder_.ReadMember(north)},
                                      weights().ReplaySeed((*result)[e].first));
      WriteWholeFile(dir_ / page, ReplayPageHtml(replay, *tiles_), Flush::kNone);
    }
  }

  // The old pages are collected first and removed afterwards, so removal never happens during the
  // directory walk. Only names starting with the prefix and ending in .html are touched.
  void RemoveOldPages(std::string_view prefix, const std::set<std::string>& keep) {
    std::error_code ec;
    std::vector<fs::path> old;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".html") && !keep.contains(name)) old.push_back(entry.path());
    }
    for (const fs::path& path : old) fs::remove(path, ec);
  }

  const HillArmy* Member(uint64_t cells) const {
    for (const HillArmy& a : hill_.members) {
      if (a.cells == cells) return &a;
    }
    return nullptr;
  }

  // Finds the army among members and retired armies alike.
  const HillArmy* Anyone(uint64_t cells) const { return hill_.FindCells(cells); }

  std::string ArmyLink(uint64_t cells, const std::string& name) const {
    return "<a href=\"" + ArmyPage(cells) + "\">" + Escape(name) + "</a>";
  }

  // Row army against column army, both sides combined.
  MatrixCell CellOf(const HillArmy& row, const HillArmy& column) const {
    // index_.at throws when either army's cells are not in the ranking.
    return ranking_->Cell(index_.at(row.cells), index_.at(column.cells));
  }

  std::string Summary() const {
    std::string text = std::to_string(hill_.members.size()) + " of " + std::to_string(hill_.size) + " armies, " +
                       std::to_string(hill_.history.size()) + " challenges, ";
    text += hill_.exact() ? "exact: every battle of every pairing on both sides"
                          : "ESTIMATES from " + std::to_string(hill_.states) + " of the 65536 start states per pairing";
    if (hill_.rules_version > 0) text += ", rules version " + std::to_string(hill_.rules_version);
    return "<p id=\"summary\">" + Escape(text) + ".</p>\n";
  }

  std::string StandingsTable() const {
    std::string html =
        "<div class=\"scroll\"><table id=\"standings\">\n<tr><th>RANK</th><th>ARMY</th><th>AUTHOR</th><th>AGE</th>"
        "<th>POINTS</th><th>WIN %</th><th>DRAW %</th><th>LOSS %</th><th>RATING</th></tr>\n";
    for (const HillArmy& a : hill_.members) {
      html += "<tr data-cells=\"" + Hex(a.cells) + "\" data-name=\"" + Escape(a.name) + "\" data-points=\"" +
              site::Exact(a.points) + "\" data-rating=\"" + site::Exact(a.rating) + "\"><td class=\"num\">" +
              std::to_string(a.rank) + "</td><td>" + ArmyLink(a.cells, a.name) + "</td><td>" + Escape(a.author) +
              "</td><td class=\"num\">" + std::to_string(a.age) + "</td><td><span class=\"barbox\"><span class=\"bar\" "
              "style=\"width:" + Fixed("%.1f", 50 * a.points) + "%\"></span></span>" + Fixed("%.3f", a.points) +
              "</td><td class=\"num\">" + Percent(a.win) + "</td><td class=\"num\">" + Percent(a.draw) +
              "</td><td class=\"num\">" + Percent(a.loss) + "</td><td class=\"num\">" + Fixed("%.0f", a.rating) +
              "</td></tr>\n";
    }
    return html + "</table></div>\n";
  }

  std::string HeatMap() const {
    if (!ranking_) return "";
    std::string html = "<h2>Score matrix</h2>\n<p class=\"note\">The row army's share of the points against the column "
                       "army in 100, both sides together; each cell leads to its pairing.</p>\n"
                       "<div class=\"scroll\"><table class=\"matrix\" id=\"matrix\">\n<tr><th></th><th></th>";
    for (const HillArmy& a : hill_.members) {
      html += "<th title=\"" + Escape(a.name) + "\">" + std::to_string(a.rank) + "</th>";
    }
    html += "</tr>\n";
    for (const HillArmy& row : hill_.members) {
      // The rank in a column of its own, so that the names line up.
      html += "<tr><th class=\"rank\">" + std::to_string(row.rank) + "</th><th class=\"row\">" +
              ArmyLink(row.cells, row.name) + "</th>";
      for (const HillArmy& column : hill_.members) {
        if (row.cells == column.cells) {
          html += "<td class=\"self\"></td>";
          continue;
        }
        // Dividing by the points of a win scales the cell to a share from 0 to 1.
        const double share = CellOf(row, column).points / kPointsForWin;
        const uint8_t colour = ShareColour(share);
        html += "<td class=\"c" + std::to_string(colour) + " t" + std::to_string(LetterOn(colour)) + "\"><a href=\"" +
                PairingPage(row.cells, column.cells) + "\" title=\"" + Escape(row.name + " against " + column.name) +
                "\">" + Fixed("%.0f", 100 * share) + "</a></td>";
      }
      html += "</tr>\n";
    }
    html += "</table></div>\n<p>";
    const char* const kSteps[] = {"0-19", "20-39", "40-59", "60-79", "80-100"};
    // Each legend band takes the colour of its middle share, so the legend uses the same
    // ShareColour mapping as the cells.
    const double kMiddles[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    html += "LOSS ";
    for (int i = 0; i < 5; ++i) {
      const uint8_t colour = ShareColour(kMiddles[i]);
      html += "<span class=\"c" + std::to_string(colour) + " t" + std::to_string(LetterOn(colour)) + "\">&nbsp;" +
              kSteps[i] + "&nbsp;</span> ";
    }
    return html + "WIN</p>\n";
  }

  std::string IndexPage() const {
    std::string body = "<h1>The hill</h1>\n" + Summary();
    if (hill_.members.empty()) {
      body += "<p>No armies yet: <code>wartool hill challenge DIR ARMY.war</code> brings the first.</p>\n";
    } else {
      body += "<h2>Standings</h2>\n" + StandingsTable() +
              "<p class=\"note\">Points: expected points per battle (a win 2, a draw 1) against the other members. "
              "Rating: Bradley-Terry strength on the Elo scale (mean 1500). Age: challenges survived.</p>\n" +
              HeatMap();
    }
    if (!hill_.retired.empty()) {
      body += "<p><a href=\"history.html#retired\">" + std::to_string(hill_.retired.size()) +
              (hill_.retired.size() == 1 ? " army" : " armies") + " retired</a></p>\n";
    }
    return site::Page("Talvanor hill", body);
  }

  std::string ChallengeRow(const HillChallenge& c) const {
    std::string result;
    // A place of 0 marks a refused challenge.
    if (c.place == 0) {
      result = "refused: " + Escape(c.refused);
    } else {
      const bool pushed_itself =
          std::find(c.pushed_off.begin(), c.pushed_off.end(), c.army) != c.pushed_off.end();
      // When the challenger itself was pushed off, the row reads "came N, pushed off" instead of
      // "placed N".
      result = (pushed_itself ? "came " : "placed ") + std::to_string(c.place) + (pushed_itself ? ", pushed off" : "");
    }
    std::string pushed;
    for (const std::string& name : c.pushed_off) {
      if (name == c.army) continue;
      for (const HillArmy& a : hill_.retired) {
        // A retired army is matched by both its name and the challenge that pushed it off.
        if (a.name == name && a.left == c.number) pushed += (pushed.empty() ? "" : ", ") + ArmyLink(a.cells, a.name);
      }
    }
    // The army is linked only when it was placed and its cells are still known on the hill;
    // otherwise its name is shown as plain text.
    const std::string army = c.place > 0 && Anyone(c.cells) ? ArmyLink(c.cells, c.army) : Escape(c.army);
    return "<tr><td class=\"num\">" + std::to_string(c.number) + "</td><td>" + Escape(c.time) + "</td><td>" + army +
           "</td><td>" + Escape(c.author) + "</td><td>" + result + "</td><td>" + pushed + "</td></tr>\n";
  }

  std::string HistoryPage() const {
    std::string body = "<h1>History of the hill</h1>\n" + Summary();
    body += "<h2>Challenges</h2>\n<div class=\"scroll\"><table id=\"history\">\n<tr><th>NO.</th><th>TIME (UTC)</th>"
            "<th>ARMY</th><th>AUTHOR</th><th>RESULT</th><th>PUSHED OFF</th></tr>\n";
    // The history is listed newest first.
    for (auto c = hill_.history.rbegin(); c != hill_.history.rend(); ++c) body += ChallengeRow(*c);
    body += "</table></div>\n<h2 id=\"retired\">Retired armies</h2>\n";
    if (hill_.retired.empty()) return site::Page("Talvanor hill: history", body + "<p>None yet.</p>\n");
    body += "<div class=\"scroll\"><table>\n<tr><th>ARMY</th><th>AUTHOR</th><th>JOINED</th><th>LEFT</th>"
            "<th>AGE</th><th>LAST RANK</th><th>POINTS</th></tr>\n";
    for (const HillArmy& a : hill_.retired) {
      body += "<tr><td>" + ArmyLink(a.cells, a.name) + "</td><td>" + Escape(a.author) + "</td><td class=\"num\">" +
              std::to_string(a.joined) + "</td><td class=\"num\">" + std::to_string(a.left) +
              "</td><td class=\"num\">" + std::to_string(a.age) + "</td><td class=\"num\">" + std::to_string(a.rank) +
              "</td><td class=\"num\">" + Fixed("%.3f", a.points) + "</td></tr>\n";
    }
    return site::Page("Talvanor hill: history", body + "</table></div>\n");
  }

  std::vector<HistoryPoint> HistoryOf(const HillArmy& army) const {
    std::vector<HistoryPoint> points;
    for (const HillChallenge& c : hill_.history) {
      for (const HillPlacing& p : c.standings) {
        // Collects one point from each challenge's standings that include the army's cells.
        if (p.cells == army.cells) points.push_back({c.number, p.rank, p.points});
      }
    }
    return points;
  }

  std::string ResultsTable(const HillArmy& army) const {
    struct Row {
      const HillArmy* opponent;
      MatrixCell cell;
      double expected;
    };
    std::vector<Row> rows;
    for (const HillArmy& other : hill_.members) {
      if (other.cells != army.cells) rows.push_back({&other, CellOf(army, other), Predicted(army.rating, other.rating)});
    }
    std::string html = "<h2>Against every member</h2>\n<div class=\"scroll\"><table id=\"results\">\n<tr><th>OPPONENT"
                       "</th><th>WIN %</th><th>DRAW %</th><th>LOSS %</th><th>POINTS</th><th>SHARE</th><th>BY RATING"
                       "</th><th></th></tr>\n";
    for (const Row& r : rows) {
      const double share = r.cell.points / kPointsForWin;
      html += "<tr><td>" + ArmyLink(r.opponent->cells, r.opponent->name) + "</td><td class=\"num\">" +
              Percent(r.cell.win) + "</td><td class=\"num\">" + Percent(r.cell.draw) + "</td><td class=\"num\">" +
              Percent(std::max(0.0, 1 - r.cell.win - r.cell.draw)) + "</td><td class=\"num\">" +
              Fixed("%.3f", r.cell.points) + "</td><td class=\"num\">" + Percent(share) + "</td><td class=\"num\">" +
              Percent(r.expected) + "</td><td><a href=\"" + PairingPage(army.cells, r.opponent->cells) +
              "\">pairing</a></td></tr>\n";
    }
    html += "</table></div>\n<p class=\"note\">Share: its share of the points; by rating: the share the two ratings "
            "predict.</p>\n";
    // Problem opponents: where it does worst against what the ratings predict.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return a.cell.points / kPointsForWin - a.expected < b.cell.points / kPointsForWin - b.expected;
    });
    html += "<h2>Problem opponents</h2>\n";
    std::string items;
    for (size_t i = 0; i < rows.size() && i < kProblemOpponents; ++i) {
      const double below = rows[i].expected - rows[i].cell.points / kPointsForWin;
      // Because of the sort, the first row that is not below its prediction ends the list.
      if (below <= 0) break;
      items += "<li>" + ArmyLink(rows[i].opponent->cells, rows[i].opponent->name) + ": " +
               Percent(rows[i].cell.points / kPointsForWin) + " % of the points where the ratings predict " +
               Percent(rows[i].expected) + " % (<a href=\"" + PairingPage(army.cells, rows[i].opponent->cells) +
               "\">pairing</a>)</li>\n";
    }
    return html + (items.empty() ? "<p>None: it does at least as well as its rating predicts against every member.</p>\n"
                                 : "<ul id=\"problems\">\n" + items + "</ul>\n");
  }

  std::string ArmyPageHtml(const HillArmy& army) const {
    // A member is an army that never left (left == 0); the rest are retired.
    const bool member = army.left == 0;
    std::string body = "<h1>" + Escape(army.name) + "</h1>\n<p>By " + Escape(army.author.empty() ? "(no author)" : army.author) +
                       ". Cells " + Hex(army.cells) + ". " +
                       (member ? "Rank " + std::to_string(army.rank) + " of " + std::to_string(hill_.members.size()) +
                                     ", age " + std::to_string(army.age) + ", " + Fixed("%.3f", army.points) +
                                     " points per battle, rating " + Fixed("%.0f", army.rating) + "."
                               : "Retired: pushed off by challenge " + std::to_string(army.left) + " after " +
                                     std::to_string(army.age) + " challenges, last rank " + std::to_string(army.rank) +
                                     ".") +
                       "</p>\n<h2>Layout</h2>\n<img class=\"layout\" src=\"pictures/army-" + Hex(army.cells) +
                       ".png\" alt=\"The layout of " + Escape(army.name) + ", home row at the top\" width=\"408\" "
                       "height=\"240\">\n";
    // The results table needs the ranking's cells, so it appears only when a ranking exists.
    if (member && ranking_) body += ResultsTable(army);
    const auto history = HistoryOf(army);
    if (!history.empty()) body += "<h2>History</h2>\n" + HistoryChartSvg(history, hill_.size);
    return site::Page("Talvanor hill: " + army.name, body);
  }

  std::string DirectionTable(const HillArmy& south, const HillArmy& north) const {
    // Looks up the result in the given direction only: south's cells first, then north's.
    const auto result = store_.Find(south.cells, north.cells);
    std::string html = "<h2>" + Escape(south.name) + " south, " + Escape(north.name) + " north</h2>\n";
    if (!result) return html + "<p>Not played.</p>\n";
    const PairingResult& r = *result;
    html += "<div class=\"scroll\"><table class=\"endings\">\n<tr><th>ENDING</th><th>BATTLES</th><th>SHARE %</th>"
            "<th>REPLAY IN THE GAME FOLDER</th></tr>\n";
    for (Ending e : kAllEndings) {
      const EndingTally& t = r[e];
      std::string replay = "-";
      if (t.first >= 0) {
        replay = "<code>TALVANOR_SEED=" + weights().ReplaySeed(t.first) + " ./vostrel " + Escape(south.name) + " " +
                 Escape(north.name) + "</code>";
        if (tiles_) replay += " <a href=\"" + ReplayPage(south.cells, north.cells, e) + "\">watch</a>";
      }
      html += "<tr data-ending=\"" + std::string(EndingName(e)) + "\"><td>" + EndingText(e) + "</td><td class=\"num\">" +
              std::to_string(t.states) + "</td><td class=\"num\">" + Percent(r.Share(e)) + "</td><td>" + replay +
              "</td></tr>\n";
    }
    html += "</table></div>\n<p>South " + Fixed("%.3f", r.SouthPoints()) + " points per battle, north " +
            Fixed("%.3f", r.NorthPoints()) + ". Battle length: " + Fixed("%.1f", r.MeanClicks()) +
            " clicks on average, " + std::to_string(r.longest) + " at most, over " + std::to_string(r.states) +
            " battles.</p>\n";
    return html;
  }

  std::string PairingPageHtml(const HillArmy& a, const HillArmy& b) const {
    const MatrixCell cell = CellOf(a, b);
    std::string body = "<h1>" + Escape(a.name) + " against " + Escape(b.name) + "</h1>\n<p>" + ArmyLink(a.cells, a.name) +
                       " wins " + Percent(cell.win) + " %, draws " + Percent(cell.draw) + " %, loses " +
                       Percent(std::max(0.0, 1 - cell.win - cell.draw)) + " % of the battles of both sides together (" +
                       Fixed("%.3f", cell.points) + " points per battle to " +
                       Fixed("%.3f", kPointsForWin * std::max(0.0, 1 - cell.win - cell.draw) + kPointsForDraw * cell.draw) +
                       " for " + ArmyLink(b.cells, b.name) + ").</p>\n";
    body += DirectionTable(a, b) + DirectionTable(b, a);
    body += "<p class=\"note\">A seed replays the battle that starts from the earliest start state with that ending: "
            "in the game folder, with both army files beside the programs.</p>\n";
    return site::Page("Talvanor hill: " + a.name + " against " + b.name, body);
  }

  const StartStateWeights& weights() const {
    // The weights are built on first use. The member is mutable because the const page methods
    // call this.
    if (!weights_) weights_.emplace();
    return *weights_;
  }

  const HillFolder& folder_;
  const HillState& hill_;
  const PairingStore& store_;
  fs::path dir_;
  std::optional<Ranking> ranking_;
  std::map<uint64_t, int> index_;  // cells -> index into ranking_'s armies
  mutable std::optional<StartStateWeights> weights_;
  std::optional<FieldTiles> tiles_;  // the game's pictures for the replay pages
  std::optional<ArmyPainter> painter_;
};

}  // namespace

std::string ArmyPage(uint64_t cells) { return "army-" + Hex(cells) + ".html"; }

std::string ReplayPage(uint64_t south, uint64_t north, Ending ending) {
  // The name includes the rules version, so a change of rules gives new names, and RemoveOldPages
  // drops the replays of the old rules.
  return "replay-" + Hex(south) + "-" + Hex(north) + "-" + std::string(EndingName(ending)) + "-rules" +
         std::to_string(kRulesVersion) + ".html";
}

std::string PairingPage(uint64_t a, uint64_t b) {
  const std::string x = Hex(a);
  const std::string y = Hex(b);
  // The two hex strings are ordered, so (a, b) and (b, a) give the same page.
  return "pair-" + std::min(x, y) + "-" + std::max(x, y) + ".html";
}

void WriteHillSite(const HillFolder& folder, const HillState& hill, const PairingStore& store) {
  SiteWriter(folder, hill, store).Write();
}

bool SiteIsStale(const HillFolder& folder, const HillState& hill) {
  // A missing or unreadable stamp also counts as stale.
  return !HoldsExactly(folder.Site() / kStampName, Stamp(hill));
}

}  // namespace talvanor::wartool
