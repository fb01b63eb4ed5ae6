// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_style.h"

namespace batch {

// Narrow screens show each file as a block of its own, so that no table is
// wider than the phone; long words and names break wherever they must.
const std::string_view kHtmlStyle = R"(
:root { color-scheme: light dark; --fg: #1b1b1b; --bg: #fdfdfb; --muted: #5d5d5d;
  --line: #d4d4cf; --head: #ecebe4; --link: #0645ad; --missing: #a40000; --new: #1e6b2a; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e6e6e3; --bg: #16181b; --muted: #a3a3a0; --line: #3a3d42;
    --head: #24272c; --link: #8ab4f8; --missing: #ff8a80; --new: #7fd48b; }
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
/* A board's page holds tens of thousands of rows: the areas out of sight
   are not laid out until they come near. */
section { content-visibility: auto; contain-intrinsic-size: auto 60rem; }
#filter { width: 100%; max-width: 30rem; font: inherit; padding: 0.3rem 0.5rem; }
.switch { white-space: nowrap; margin-right: 0.75rem; }
nav ul { padding-left: 1.25rem; columns: 16rem; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th, td { text-align: left; vertical-align: top; padding: 0.2rem 0.4rem;
  border-bottom: 1px solid var(--line); }
thead th { background: var(--head); }
thead th:nth-child(2) { text-align: right; }
th button { font: inherit; color: inherit; background: none; border: 0; padding: 0;
  cursor: pointer; text-align: inherit; width: 100%; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
tr.n td:first-child::after { content: "new"; margin-left: 0.4em; padding: 0 0.3em;
  border: 1px solid var(--new); border-radius: 0.2em; color: var(--new);
  font: 600 0.7em system-ui, sans-serif; vertical-align: middle; }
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
  td:nth-child(2):not(.m)::before { content: "Size "; color: var(--muted); }
  td:nth-child(3):not(:empty)::before { content: "Date "; color: var(--muted); }
}
@media print {
  #find { display: none; }
  section { content-visibility: visible; }
  body { max-width: none; color: #000; background: #fff; font-size: 10pt; }
  a { color: #000; text-decoration: none; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  thead th, tr.c th { background: none; }
}
)";

// Shows the filter box and the switch of new files (a page without scripts
// lists every file and has neither) and hides, as the text typed or the
// switch changes, the files that do not match, the headings with none left
// under them, and the areas with none left at all; the index counts what is
// shown. The rows are gone through in slices, so that typing never waits for
// a large page. A click on the Name, Size or Date heading sorts each run of
// rows under a heading by it, and a second click the other way.
const std::string_view kHtmlScript = R"(
(function () {
  'use strict';
  var box = document.getElementById('find');
  if (!box) return;  // an index of its own: nothing to find on it
  var input = document.getElementById('filter');
  var newOnly = document.getElementById('newonly');
  var shown = document.getElementById('shown');
  var each = function (list, f) { Array.prototype.forEach.call(list, f); };
  var areas = [];
  var rows = [];
  var counts = {};
  each(document.querySelectorAll('nav .count[data-area]'), function (el) {
    counts[el.getAttribute('data-area')] = { el: el, text: el.textContent };
  });
  each(document.querySelectorAll('main section'), function (section) {
    var area = { el: section, id: section.id, groups: [], files: 0, hits: 0 };
    var group = { head: null, hits: 0 };
    area.groups.push(group);
    each(section.querySelectorAll('tbody tr'), function (tr) {
      if (tr.className === 'h') return;  // the area's header always shows
      if (tr.className === 'c') {
        group = { head: tr, hits: 0 };
        area.groups.push(group);
        return;
      }
      var cells = tr.cells;
      rows.push({ el: tr, area: area, group: group, fresh: tr.className === 'n',
        text: (cells[0].textContent + ' ' + cells[3].textContent).toLowerCase() });
      area.files += 1;
    });
    areas.push(area);
  });
  var total = rows.length;
  var slice = 25000;
  var job = 0;
  var finish = function (q, onlyNew) {
    var found = 0;
    var narrowed = q !== '' || onlyNew;
    areas.forEach(function (area) {
      area.groups.forEach(function (group) {
        if (group.head) group.head.hidden = narrowed && group.hits === 0;
      });
      area.el.hidden = narrowed && area.hits === 0;
      found += area.hits;
      var count = counts[area.id];
      if (count) {
        count.el.textContent = !narrowed ? count.text
          : '(' + area.hits + ' of ' + area.files + (area.files === 1 ? ' file)' : ' files)');
      }
    });
    shown.textContent = !narrowed ? '' : found + ' of ' + total + ' files';
  };
  var apply = function () {
    var q = input.value.trim().toLowerCase();
    var onlyNew = newOnly.checked;
    var mine = ++job;
    areas.forEach(function (area) {
      area.hits = 0;
      area.groups.forEach(function (group) { group.hits = 0; });
    });
    var from = 0;
    var step = function () {
      if (mine !== job) return;  // typing went on: a newer pass has begun
      var to = Math.min(from + slice, rows.length);
      for (var i = from; i < to; i += 1) {
        var row = rows[i];
        var hit = (q === '' || row.text.indexOf(q) !== -1) && (!onlyNew || row.fresh);
        if (row.el.hidden === hit) row.el.hidden = !hit;
        if (hit) {
          row.group.hits += 1;
          row.area.hits += 1;
        }
      }
      from = to;
      if (from < rows.length) {
        setTimeout(step, 0);
      } else {
        finish(q, onlyNew);
      }
    };
    step();
  };
  // Sorting: the size without its commas, the date as written (ISO), the name
  // in any case; rows of equal keys stay in the order the page gave them.
  var place = 0;
  each(document.querySelectorAll('main tbody tr'), function (tr) { tr.qorPlace = place++; });
  var keyOf = [
    function (tr) { return tr.cells[0].textContent.toLowerCase(); },
    function (tr) { var t = tr.cells[1].textContent.replace(/,/g, ''); return t === '' || isNaN(t) ? -1 : Number(t); },
    function (tr) { return tr.cells[2].textContent; }
  ];
  var sortTable = function (table, column, down) {
    var tbody = table.tBodies[0];
    var runs = [[]];
    var heads = [null];
    each(tbody.rows, function (tr) {
      if (tr.className === 'c' || tr.className === 'h') {
        runs.push([]);
        heads.push(tr);
      } else {
        runs[runs.length - 1].push(tr);
      }
    });
    var key = keyOf[column];
    var order = [];
    runs.forEach(function (run, r) {
      var keyed = run.map(function (tr) { return { tr: tr, k: key(tr), i: tr.qorPlace }; });
      keyed.sort(function (a, b) {
        if (a.k < b.k) return down ? 1 : -1;
        if (a.k > b.k) return down ? -1 : 1;
        return a.i - b.i;
      });
      if (heads[r]) order.push(heads[r]);
      keyed.forEach(function (x) { order.push(x.tr); });
    });
    var rest = document.createDocumentFragment();
    order.forEach(function (tr) { rest.appendChild(tr); });
    tbody.appendChild(rest);
  };
  each(document.querySelectorAll('main table'), function (table) {
    var heads = table.tHead.rows[0].cells;
    for (var c = 0; c < 3; c += 1) {
      (function (column) {
        var th = heads[column];
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = th.textContent;
        th.textContent = '';
        th.appendChild(button);
        th.setAttribute('aria-sort', 'none');
        button.addEventListener('click', function () {
          var down = th.getAttribute('aria-sort') === 'ascending';
          for (var k = 0; k < 3; k += 1) heads[k].setAttribute('aria-sort', 'none');
          th.setAttribute('aria-sort', down ? 'descending' : 'ascending');
          sortTable(table, column, down);
        });
      })(c);
    }
  });
  input.addEventListener('input', apply);
  newOnly.addEventListener('change', apply);
  box.hidden = false;
  if (input.value !== '' || newOnly.checked) apply();
})();
)";

}  // namespace batch
