// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/glyph_fallback.h"

namespace screen {

namespace {

struct Near {
  char32_t c;
  char line_drawing;  // 0: none
  char ascii;
};

// Lines, blocks and symbols, in the order of their code points.
constexpr Near kNear[] = {
    {U'\u00A0', 0, ' '},   {U'\u00A1', 0, '!'},   {U'\u00A2', 0, 'c'},   {U'\u00A3', '}', 'L'},
    {U'\u00A5', 0, 'Y'},   {U'\u00A7', 0, 'S'},   {U'\u00AA', 0, 'a'},   {U'\u00AB', 0, '<'},
    {U'\u00AC', 0, '-'},   {U'\u00B0', 'f', 'o'}, {U'\u00B1', 'g', '+'}, {U'\u00B2', 0, '2'},
    {U'\u00B5', 0, 'u'},   {U'\u00B6', 0, 'P'},   {U'\u00B7', '~', '.'}, {U'\u00BA', 0, 'o'},
    {U'\u00BB', 0, '>'},   {U'\u00BC', 0, '4'},   {U'\u00BD', 0, '2'},   {U'\u00BF', 0, '?'},
    {U'\u00D7', 0, 'x'},   {U'\u00F7', 0, '/'},   {U'\u0192', 0, 'f'},   {U'\u0393', 0, 'G'},
    {U'\u0398', 0, 'O'},   {U'\u03A3', 0, 'S'},   {U'\u03A6', 0, 'F'},   {U'\u03A9', 0, 'O'},
    {U'\u03B1', 0, 'a'},   {U'\u03B4', 0, 'd'},   {U'\u03B5', 0, 'e'},   {U'\u03C0', '{', 'p'},
    {U'\u03C3', 0, 's'},   {U'\u03C4', 0, 't'},   {U'\u03C6', 0, 'f'},   {U'\u2022', '~', 'o'},
    {U'\u203C', 0, '!'},   {U'\u207F', 0, 'n'},   {U'\u20A7', 0, 'P'},   {U'\u2190', ',', '<'},
    {U'\u2191', '-', '^'}, {U'\u2192', '+', '>'}, {U'\u2193', '.', 'v'}, {U'\u2194', 0, '-'},
    {U'\u2195', 0, '|'},   {U'\u21A8', 0, '|'},   {U'\u2219', '~', '.'}, {U'\u221A', 0, 'v'},
    {U'\u221E', 0, '8'},   {U'\u221F', 'm', 'L'}, {U'\u2229', 0, 'n'},   {U'\u2248', 0, '~'},
    {U'\u2260', '|', '#'}, {U'\u2261', 0, '='},   {U'\u2264', 'y', '<'}, {U'\u2265', 'z', '>'},
    {U'\u2302', 0, '^'},   {U'\u2310', 0, '-'},   {U'\u2320', 0, '('},   {U'\u2321', 0, ')'},
    {U'\u2580', '0', '#'}, {U'\u2584', '0', '#'}, {U'\u2588', '0', '#'}, {U'\u258C', '0', '#'},
    {U'\u2590', '0', '#'}, {U'\u2591', 'h', '#'}, {U'\u2592', 'a', '#'}, {U'\u2593', 'a', '#'},
    {U'\u25A0', '0', '#'}, {U'\u25AC', 0, '-'},   {U'\u25B2', 0, '^'},   {U'\u25BA', 0, '>'},
    {U'\u25BC', 0, 'v'},   {U'\u25C4', 0, '<'},   {U'\u25CB', 0, 'o'},   {U'\u25D8', 0, '#'},
    {U'\u25D9', 0, 'o'},   {U'\u263A', 0, 'o'},   {U'\u263B', 0, 'o'},   {U'\u263C', 0, '*'},
    {U'\u2640', 0, '+'},   {U'\u2642', 0, '>'},   {U'\u2660', 0, '^'},   {U'\u2663', 0, '&'},
    {U'\u2665', 0, 'v'},   {U'\u2666', '`', '+'}, {U'\u266A', 0, 'd'},   {U'\u266B', 0, 'd'},
};

// Latin-1 letters U+00C0 to U+00FF without their accents.
constexpr char kLatin1Letters[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
// One letter for each of the 64 code points, plus the closing NUL. A letter dropped or added would
// shift the answers after it, so the build stops instead.
static_assert(sizeof kLatin1Letters == 0x40 + 1);

const Near* find_near(char32_t c) {
  for (const Near& n : kNear)
    if (n.c == c) return &n;
  return nullptr;
}

// Which way the lines of a box-drawing character go.
struct Arms {
  bool up, down, left, right;
};

// Each case fills `arms` and yields true through the comma operator. On false `arms` is left as it
// was.
bool box_arms(char32_t c, Arms& arms) {
  switch (c) {
    case U'\u2500':
      return arms = {false, false, true, true}, true;
    case U'\u2502':
      return arms = {true, true, false, false}, true;
    case U'\u250C':
      return arms = {false, true, false, true}, true;
    case U'\u2510':
      return arms = {false, true, true, false}, true;
    case U'\u2514':
      return arms = {true, false, false, true}, true;
    case U'\u2518':
      return arms = {true, false, true, false}, true;
    case U'\u251C':
      return arms = {true, true, false, true}, true;
    case U'\u2524':
      return arms = {true, true, true, false}, true;
    case U'\u252C':
      return arms = {false, true, true, true}, true;
    case U'\u2534':
      return arms = {true, false, true, true}, true;
    case U'\u253C':
      return arms = {true, true, true, true}, true;
    case U'\u2550':
      return arms = {false, false, true, true}, true;
    case U'\u2551':
      return arms = {true, true, false, false}, true;
    default:
      break;
  }
  // U+2552 to U+256C: the double and mixed boxes, three of each shape.
  if (c < U'\u2552' || c > U'\u256C') return false;
  static constexpr Arms kShapes[] = {
      {false, true, false, true}, {false, true, true, false}, {true, false, false, true},
      {true, false, true, false}, {true, true, false, true},  {true, true, true, false},
      {false, true, true, true},  {true, false, true, true},  {true, true, true, true}};
  // Three neighbouring code points share a shape, so the division picks it: U+2557 is 5 past the
  // start, 5 / 3 = 1, down and left, the same corner as U+2510. The last, U+256C, gives 26 / 3 =
  // 8, the final entry.
  arms = kShapes[(c - U'\u2552') / 3];
  return true;
}

// Shapes with more arms must be tested first: a tee with up, down and right would also pass the
// corner test for down and right and come out as 'l' instead of 't'.
char line_letter_of(Arms a) {
  if (a.up && a.down && a.left && a.right) return 'n';
  if (a.up && a.down && a.right) return 't';
  if (a.up && a.down && a.left) return 'u';
  if (a.down && a.left && a.right) return 'w';
  if (a.up && a.left && a.right) return 'v';
  if (a.down && a.right) return 'l';
  if (a.down && a.left) return 'k';
  if (a.up && a.right) return 'm';
  if (a.up && a.left) return 'j';
  if (a.up || a.down) return 'x';
  return 'q';
}

}  // namespace

char line_drawing_letter(char32_t c) {
  Arms arms{};
  if (box_arms(c, arms)) return line_letter_of(arms);
  // A symbol in the table may still give 0 here, when it has an ASCII look-alike but no
  // line-drawing letter.
  if (const Near* n = find_near(c)) return n->line_drawing;
  return 0;
}

char ascii_stand_in(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
  Arms arms{};
  if (box_arms(c, arms)) {
    char letter = line_letter_of(arms);
    // Only straight lines keep their direction; corners, tees and crossings become '+'. U+2554 has
    // the arms down and right, so its letter is 'l' and the result '+'.
    return letter == 'q' ? '-' : letter == 'x' ? '|' : '+';
  }
  // Comes before the table, so U+00D7 and U+00F7, which are in both, are answered from the string.
  // U+00E9 is at index 41, an 'e'.
  if (c >= U'\u00C0' && c <= U'\u00FF') return kLatin1Letters[c - U'\u00C0'];
  if (const Near* n = find_near(c)) return n->ascii;
  // Control characters and DEL end here too, as no earlier step matches them.
  return '?';
}

}  // namespace screen
