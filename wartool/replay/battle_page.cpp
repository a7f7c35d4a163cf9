/*
 * Builds the self-contained replay page. FilmJson turns the film into JSON, with the start and
 * each click as packed cell changes. SpriteSheet and Caption embed the game's pictures as PNG data
 * addresses. BattlePage wraps all of this with the palette styles, the controls and the player
 * script. The packing here and the unpacking in kScript must agree on the digits, the look table,
 * NaturalCode's rule for a look's own code, and the hex form of non-finite codes.
 */
#include "wartool/replay/battle_page.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/screen.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/hill/site_html.h"
#include "wartool/outputs/picture_canvas.h"
#include "wartool/replay/page_data.h"

namespace talvanor::wartool {
namespace {

using Json = nlohmann::json;

// A finite code as a number (a single survives the trip through a double); any
// other as the hex of its bits, so the page holds every cell exactly.
Json CodeJson(float code) {
  // Example: 2.5 goes out as the number 2.5. NaN or an infinity, which a JSON number cannot hold,
  // goes out as eight hex digits, and the script's setCode writes them back as raw bits.
  if (std::isfinite(code)) return code;
  char bits[9];
  std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<uint32_t>(code));
  return bits;
}

// Every tile side by side, 10 pixels each, in the order of `tile_order`.
std::string SpriteSheet(const FieldTiles& tiles, Json& tile_order) {
  // The map iterates in ascending tile number, and tile_order records that order so the script can
  // find a tile's column. The sheet is one row of tiles: pixel (x, y) of the tile in column c
  // lands at y * count * 10 + c * 10 + x. The 39 tiles FromGameFolder makes give a sheet 390 by
  // 10.
  const int count = static_cast<int>(tiles.tiles().size());
  std::vector<uint8_t> sheet(static_cast<size_t>(count) * kCellPixels * kCellPixels);
  int column = 0;
  for (const auto& [tile, pixels] : tiles.tiles()) {
    tile_order.push_back(tile);
    for (int y = 0; y < kCellPixels; ++y) {
      for (int x = 0; x < kCellPixels; ++x) sheet[y * count * kCellPixels + column * kCellPixels + x] = pixels[y * kCellPixels + x];
    }
    ++column;
  }
  return PngDataUri(sheet, count * kCellPixels, kCellPixels);
}

// A caption in the game's lettering, as the battle screen shows the armies.
std::string Caption(const std::string& text, uint8_t box) {
  // The canvas is exactly as wide as the text and one glyph high. The letters are yellow on `box`,
  // which BattlePage sets to blue for north and red for south.
  Canvas canvas(TextWidth(text), kGlyphHeight);
  canvas.Text(0, 0, kYellow, box, text);
  return PngDataUri(canvas.pixels(), canvas.width(), canvas.height());
}

std::string ArmyCaption(const ReplayArmy& army) {
  const std::string author = TrimmedAuthor(army.army);
  // Two spaces separate the name and the author; when the trimmed author is empty, only the name
  // shows.
  return author.empty() ? army.name : army.name + "  " + author;
}

// Only printable ASCII reaches the page's text; the lettering shows the rest.
std::string PlainText(const std::string& text) {
  std::string plain;
  // Each byte is checked alone, so every byte of a multi-byte UTF-8 letter becomes its own '?'.
  // The result is then escaped for HTML.
  for (char c : text) plain += (c >= 32 && c < 127) ? c : '?';
  return site::Escape(plain);
}

// The looks a cell can have: the battle picture beneath, then the tiles.
std::vector<int> LookTable(const FieldTiles& tiles) {
  // Index 0 is kBeneathTile, followed by the tiles in ascending number. A look travels as its
  // index here, and the script turns it back into a tile number through film.looks, which is this
  // table.
  std::vector<int> table = {kBeneathTile};
  for (const auto& entry : tiles.tiles()) table.push_back(entry.first);
  return table;
}

// The code a look shows: its piece's, else an empty cell's.
float NaturalCode(int tile) { return tile >= 1 && tile <= 68 ? static_cast<float>(tile) : 0; }

// Changes packed four characters each, as the page reads them: the cell
// (0-1599) and the look (its place in the table, twice, plus 1 when framed)
// in two base-64 digits each. A code other than the look's own follows in
// "codes" as [cell, code]. A click of a big battle changes hundreds of cells.
Json PackedChanges(const std::vector<CellChange>& changes, const std::vector<int>& table) {
  std::string packed;
  Json codes = Json::array();
  for (const CellChange& change : changes) {
    // Example: with the table [-1, 0, 1..18, 51..68, 100, 104], tile 51 sits at index 20, so its
    // look is 40, or 41 when framed. Cell 1599 is 24 * 64 + 63 and packs as "Y/".
    const int look = static_cast<int>(std::find(table.begin(), table.end(), change.look.tile) - table.begin()) * 2 +
                     (change.look.framed ? 1 : 0);
    for (int value : {change.cell, look}) {
      packed += kBase64Digits[value / 64];
      packed += kBase64Digits[value % 64];
    }
    // The comparison is bitwise, so a -0 or a NaN payload does not pass for the look's own code
    // and is sent exactly. Only codes the script could not derive from the look are listed.
    if (std::bit_cast<uint32_t>(change.code) != std::bit_cast<uint32_t>(NaturalCode(change.look.tile))) {
      codes.push_back({change.cell, CodeJson(change.code)});
    }
  }
  return {{"changes", packed}, {"codes", codes}};
}

Json FilmJson(const BattleFilm& film, const std::vector<int>& table) {
  // The start as changes from an empty field.
  std::vector<CellChange> start;
  for (int i = 0; i < kFieldCells; ++i) {
    // The script's reset leaves every cell with code 0 and the default look, so only cells that
    // differ from that are sent. -0 compares equal to 0, and signbit is what catches it.
    if (film.start_codes[i] != 0 || std::signbit(film.start_codes[i]) || film.start_looks[i] != CellLook{}) {
      start.push_back({i, film.start_codes[i], film.start_looks[i]});
    }
  }
  Json clicks = Json::array();
  // ClickEvents needs the counts from before the click. They start at the film's start counts, and
  // each click's counts become the next click's before-counts.
  ArmyCounts north = film.north, south = film.south;
  for (size_t c = 0; c < film.clicks.size(); ++c) {
    const ClickFrame& click = film.clicks[c];
    const bool last = c + 1 == film.clicks.size();
    Json entry = PackedChanges(click.changes, table);
    entry["line"] = StealthLine(click.click_counter, click.north_score, click.south_score);
    // Only the last click carries the ending, so the events list marks where the battle ended.
    entry["events"] = ClickEvents(north, south, click, last ? std::optional(film.outcome.ending) : std::nullopt);
    entry["north"] = click.north.pieces;
    entry["south"] = click.south.pieces;
    clicks.push_back(entry);
    north = click.north;
    south = click.south;
  }
  // The digits travel with the data, so the script decodes with the same alphabet the changes were
  // packed in.
  return {{"digits", kBase64Digits},
          {"start", PackedChanges(start, table)},
          {"looks", table},
          {"north", film.north.pieces},
          {"south", film.south.pieces},
          {"clicks", clicks},
          {"ending", EndingText(film.outcome.ending)}};
}

// Defines --c0 to --c15 from the game's palette, so every var(--cN) colour in kStyle is a game
// colour.
std::string PaletteCss() {
  std::string css = ":root{";
  for (int i = 0; i < 16; ++i) {
    char colour[32];
    std::snprintf(colour, sizeof colour, "--c%d:#%06x;", i, kVgaPalette[i]);
    css += colour;
  }
  return css + "}";
}

// The 400-pixel canvas is shown at 800 CSS pixels with pixelated scaling, so each game pixel
// becomes a sharp 2 by 2 block.
constexpr const char* kStyle = R"CSS(
body{background:var(--c0);color:var(--c7);font:16px/1.4 "DejaVu Sans Mono",monospace;margin:16px}
h1{color:var(--c14);font-size:18px;margin:0 0 8px}
.screen{display:inline-block;background:var(--c0);border:2px solid var(--c8);padding:8px}
.caption{display:block;height:26px;image-rendering:pixelated;margin:4px 0}
canvas{display:block;width:800px;height:800px;image-rendering:pixelated;border:1px solid var(--c8)}
.controls{margin:10px 0;display:flex;gap:6px;align-items:center;flex-wrap:wrap}
button,select{background:var(--c1);color:var(--c15);border:1px solid var(--c9);font:inherit;padding:2px 10px;cursor:pointer}
button:hover,select:hover{background:var(--c9)}
input[type=range]{width:800px;accent-color:var(--c14)}
.status span{color:var(--c15)}
#stealth{color:var(--c10);white-space:pre}
#ending{color:var(--c14);font-weight:bold}
#events{color:var(--c7);max-height:160px;overflow:auto;margin:8px 0;padding:0;list-style:none;width:800px}
#events a{color:var(--c11)}
#events li.now{background:var(--c1)}
)CSS";

// The player keeps the cells in a 1600 x 4 byte buffer as little-endian singles, so fieldHash
// reads exactly the bytes the trace hashes. show clamps the target click. Going back, it resets
// and reapplies from the start; going forward, it applies clicks one by one. It draws only once
// the sprite sheet has loaded, and the sheet's onload draws later otherwise. Click n shows the
// counts of film.clicks[n - 1], and reaching the last click stops playback. The events list links
// to #click=N, which hashchange feeds back into show.
constexpr const char* kScript = R"JS(
"use strict";
const film = JSON.parse(document.getElementById("film").textContent);
const DIGITS = film.digits;
const last = film.clicks.length;
const cells = new DataView(new ArrayBuffer(1600 * 4));
const bytes = new Uint8Array(cells.buffer);
const tiles = new Int32Array(1600), framed = new Uint8Array(1600);
const sheet = new Image();
const order = new Map(film.sheet.order.map((tile, i) => [tile, i]));
const canvas = document.getElementById("field"), pen = canvas.getContext("2d");
const slider = document.getElementById("slider");
const list = document.getElementById("events");
let shown = -1, timer = null;

// A code the recording wrote as hex is a single's bits, kept exactly.
function setCode(i, code) {
  if (typeof code === "string") cells.setUint32(4 * i, parseInt(code, 16) >>> 0, true);
  else cells.setFloat32(4 * i, code, true);
}
const digit = ch => DIGITS.indexOf(ch);
function apply(change) {
  const c = change.changes;
  for (let k = 0; k < c.length; k += 4) {
    const cell = digit(c[k]) * 64 + digit(c[k + 1]), look = digit(c[k + 2]) * 64 + digit(c[k + 3]);
    const tile = film.looks[look >> 1];
    tiles[cell] = tile;
    framed[cell] = look & 1;
    setCode(cell, tile >= 1 && tile <= 68 ? tile : 0);
  }
  for (const [cell, code] of change.codes) setCode(cell, code);
}
function reset() {
  for (let i = 0; i < 1600; ++i) setCode(i, 0);
  tiles.fill(0);
  framed.fill(0);
  apply(film.start);
}
// FNV-1a 64 over the cells as little-endian singles, row 1 first: the trace's field hash.
function fieldHash() {
  const mask = (1n << 64n) - 1n, prime = 0x100000001b3n;
  let h = 0xcbf29ce484222325n;
  for (const b of bytes) h = ((h ^ BigInt(b)) * prime) & mask;
  return h.toString(16).padStart(16, "0");
}
function draw() {
  for (let i = 0; i < 1600; ++i) {
    const x = (i % 40) * 10, y = Math.floor(i / 40) * 10;
    const at = order.get(tiles[i]);
    if (at === undefined) {
      pen.fillStyle = film.sheet.beneath;
      pen.fillRect(x, y, 10, 10);
    } else {
      pen.drawImage(sheet, at * 10, 0, 10, 10, x, y, 10, 10);
    }
    if (framed[i]) {
      pen.strokeStyle = film.sheet.frame;
      pen.strokeRect(x + 0.5, y + 0.5, 9, 9);
    }
  }
}
function text(id, value) { document.getElementById(id).textContent = value; }
function show(click) {
  click = Math.max(0, Math.min(last, click | 0));
  if (click < shown || shown < 0) { reset(); shown = 0; }
  while (shown < click) apply(film.clicks[shown++]);
  const at = click === 0 ? null : film.clicks[click - 1];
  text("click", click);
  text("field-hash", fieldHash());
  text("stealth", at ? at.line : "C: 0 N: 0 S: 0 ");
  text("north-pieces", at ? at.north : film.north);
  text("south-pieces", at ? at.south : film.south);
  text("ending", click === last ? film.ending : "");
  text("happened", at ? at.events : "");
  slider.value = click;
  for (const li of list.children) {
    li.classList.toggle("now", +li.dataset.click === click);
    // Keeps the click's line in the list's view, without moving the page.
    if (+li.dataset.click === click) list.scrollTop = li.offsetTop - list.offsetTop - list.clientHeight / 2;
  }
  if (sheet.complete) draw();
  if (click === last) pause();
}
function pause() {
  clearInterval(timer);
  timer = null;
  text("play", "Play");
}
function play() {
  if (timer) return pause();
  if (shown === last) show(0);
  text("play", "Pause");
  timer = setInterval(() => show(shown + 1), 1000 / +document.getElementById("speed").value);
}
function nextEvent() {
  for (let c = shown + 1; c <= last; ++c) if (film.clicks[c - 1].events) return show(c);
}
function fromAddress() {
  const m = /click=(\d+)/.exec(location.hash);
  show(m ? +m[1] : 0);
}
film.clicks.forEach((c, i) => {
  if (!c.events) return;
  const li = document.createElement("li"), a = document.createElement("a");
  li.dataset.click = i + 1;
  a.href = "#click=" + (i + 1);
  a.textContent = "click " + (i + 1);
  li.append(a, " " + c.events);
  list.append(li);
});
slider.max = last;
slider.oninput = () => { pause(); show(+slider.value); };
document.getElementById("play").onclick = play;
document.getElementById("back").onclick = () => { pause(); show(shown - 1); };
document.getElementById("forward").onclick = () => { pause(); show(shown + 1); };
document.getElementById("next").onclick = () => { pause(); nextEvent(); };
document.getElementById("speed").onchange = () => { if (timer) { pause(); play(); } };
document.addEventListener("keydown", e => {
  if (e.target.tagName === "SELECT") return;
  if (e.key === " ") { e.preventDefault(); play(); }
  if (e.key === "ArrowLeft") { pause(); show(shown - 1); }
  if (e.key === "ArrowRight") { pause(); show(shown + 1); }
  if (e.key === "n") { pause(); nextEvent(); }
});
window.addEventListener("hashchange", fromAddress);
sheet.onload = draw;
sheet.src = film.sheet.src;
fromAddress();
)JS";

}  // namespace

// The sheet part of the data holds the sprite sheet, the tile order that maps a tile number to its
// column, and the CSS colours for cells with no tile and for frames.
std::string BattlePage(const Replay& replay, const BattleFilm& film, const FieldTiles& tiles) {
  Json data = FilmJson(film, LookTable(tiles));
  Json order = Json::array();
  char beneath[16], frame[16];
  std::snprintf(beneath, sizeof beneath, "#%06x", kVgaPalette[kBeneathColour]);
  std::snprintf(frame, sizeof frame, "#%06x", kVgaPalette[kFrameColour]);
  const std::string sheet = SpriteSheet(tiles, order);
  data["sheet"] = {{"src", sheet}, {"order", order}, {"beneath", beneath}, {"frame", frame}};
  // The replace handler turns text that is not valid UTF-8 into replacement characters instead of
  // making dump throw.
  std::string json = data.dump(-1, ' ', false, Json::error_handler_t::replace);
  // "</" would end the script element early.
  for (size_t at = 0; (at = json.find("</", at)) != std::string::npos; at += 3) json.replace(at, 2, "<\\/");

  // The names and the seed pass through PlainText before they go into the title and heading.
  const std::string title = PlainText(replay.south.name) + " against " + PlainText(replay.north.name);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>" + title + " - Talvanor replay</title>\n<style>" + PaletteCss() + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>" + title + " (seed " + PlainText(replay.seed) + ")</h1>\n<div class=\"screen\">\n";
  // The alt text is the plain form of the caption; the picture shows the caption in the game's
  // lettering.
  page += "<img class=\"caption\" alt=\"North: " + PlainText(ArmyCaption(replay.north)) + "\" src=\"" +
          Caption(ArmyCaption(replay.north), kBlue) + "\">\n";
  page += "<canvas id=\"field\" width=\"400\" height=\"400\"></canvas>\n";
  page += "<img class=\"caption\" alt=\"South: " + PlainText(ArmyCaption(replay.south)) + "\" src=\"" +
          Caption(ArmyCaption(replay.south), kRed) + "\">\n";
  page += R"HTML(<div class="controls">
<button id="back" title="one click back (left arrow)">&lt;</button>
<button id="play" title="play or pause (space)">Play</button>
<button id="forward" title="one click forward (right arrow)">&gt;</button>
<button id="next" title="the next piece destroyed, key piece taken or the end (n)">Next event</button>
<label>Speed <select id="speed"><option value="1">1 click/s</option><option value="2">2 clicks/s</option>
<option value="4" selected>4 clicks/s</option><option value="8">8 clicks/s</option><option value="16">16 clicks/s</option></select></label>
</div>
<input id="slider" type="range" min="0" max="0" value="0" aria-label="click">
<div class="status">Click <span id="click">0</span> &nbsp; <span id="stealth"></span> &nbsp;
North pieces <span id="north-pieces"></span>, south pieces <span id="south-pieces"></span></div>
<div class="status">Field <span id="field-hash"></span> &nbsp; <span id="happened"></span> &nbsp; <span id="ending"></span></div>
<ul id="events"></ul>
</div>
)HTML";
  // The browser does not run a script of type application/json; the player reads it through
  // textContent.
  page += "<script type=\"application/json\" id=\"film\">" + json + "</script>\n";
  // The player script comes after every element it looks up by id, so those elements exist when it
  // runs.
  page += std::string("<script>") + kScript + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace talvanor::wartool
