// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_style.h"

namespace batch {

// Narrow screens show each file as a block of its own, so that no table is
// wider than the phone; long words and names break wherever they must.
const std::string_view kHtmlStyle = R"(
:root { color-scheme: light dark; --fg: #1b1b1b; --bg: #fdfdfb; --muted: #5d5d5d;
  --line: #d4d4cf; --head: #ecebe4; --link: #0645ad; --missing: #a40000; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e6e6e3; --bg: #16181b; --muted: #a3a3a0; --line: #3a3d42;
    --head: #24272c; --link: #8ab4f8; --missing: #ff8a80; }
}
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 72rem; padding: 0.75rem; color: var(--fg);
  background: var(--bg); font: 1rem/1.4 system-ui, sans-serif; overflow-wrap: anywhere; }
a { color: var(--link); }
h1 { font-size: 1.6rem; margin: 0.25rem 0; }
h2 { font-size: 1.25rem; margin: 1.5rem 0 0.5rem; }
.note, .count { color: var(--muted); }
#find { position: sticky; top: 0; margin: 0; padding: 0.5rem 0; background: var(--bg);
  border-bottom: 1px solid var(--line); }
section, nav { scroll-margin-top: 5.5rem; }
#filter { width: 100%; max-width: 30rem; font: inherit; padding: 0.3rem 0.5rem; }
nav ul { padding-left: 1.25rem; columns: 16rem; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th, td { text-align: left; vertical-align: top; padding: 0.2rem 0.4rem;
  border-bottom: 1px solid var(--line); }
thead th { background: var(--head); }
col.name { width: 9.5rem; } col.size { width: 6.5rem; } col.date { width: 7.5rem; }
td:nth-child(2), td:nth-child(3) { white-space: nowrap; }
td:first-child { font-family: ui-monospace, monospace; }
td:nth-child(2) { text-align: right; }
td.m { color: var(--missing); }
tr.c th { background: var(--head); font-weight: 600; }
tr.h pre { margin: 0; font-family: ui-monospace, monospace; white-space: pre; overflow-x: auto; }
[hidden] { display: none !important; }
@media (max-width: 40rem) {
  table, tbody, tr, td, th { display: block; width: auto; }
  thead, colgroup { display: none; }
  tr { border-bottom: 1px solid var(--line); padding: 0.3rem 0; }
  td, th { border: 0; padding: 0.05rem 0; }
  td:nth-child(-n+3) { display: inline-block; margin-right: 0.75rem; }
  td:nth-child(2) { text-align: left; }
}
@media print {
  #find { display: none; }
  body { max-width: none; color: #000; background: #fff; font-size: 10pt; }
  a { color: #000; text-decoration: none; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  thead th, tr.c th { background: none; }
}
)";

// Shows the filter box (a page without scripts lists every file and has
// none) and hides, as the text typed changes, the files whose name and
// description do not hold it, the headings with none left under them, and
// the areas with none left at all.
const std::string_view kHtmlScript = R"(
(function () {
  'use strict';
  var box = document.getElementById('find');
  var input = document.getElementById('filter');
  var shown = document.getElementById('shown');
  var each = function (list, f) { Array.prototype.forEach.call(list, f); };
  var areas = [];
  var total = 0;
  each(document.querySelectorAll('main section'), function (section) {
    var area = { el: section, groups: [] };
    var group = { head: null, rows: [] };
    area.groups.push(group);
    each(section.querySelectorAll('tbody tr'), function (tr) {
      if (tr.className === 'h') return;  // the area's header always shows
      if (tr.className === 'c') {
        group = { head: tr, rows: [] };
        area.groups.push(group);
        return;
      }
      var cells = tr.cells;
      group.rows.push({ el: tr,
        text: (cells[0].textContent + ' ' + cells[3].textContent).toLowerCase() });
      total += 1;
    });
    areas.push(area);
  });
  var apply = function () {
    var q = input.value.trim().toLowerCase();
    var found = 0;
    areas.forEach(function (area) {
      var inArea = 0;
      area.groups.forEach(function (group) {
        var n = 0;
        group.rows.forEach(function (row) {
          var hit = q === '' || row.text.indexOf(q) !== -1;
          if (row.el.hidden === hit) row.el.hidden = !hit;
          if (hit) n += 1;
        });
        if (group.head) group.head.hidden = q !== '' && n === 0;
        inArea += n;
      });
      area.el.hidden = q !== '' && inArea === 0;
      found += inArea;
    });
    shown.textContent = q === '' ? '' : found + ' of ' + total + ' files';
  };
  input.addEventListener('input', apply);
  box.hidden = false;
  if (input.value !== '') apply();
})();
)";

}  // namespace batch
