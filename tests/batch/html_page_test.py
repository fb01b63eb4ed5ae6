#!/usr/bin/env python3
"""The page of the board's files as an HTML5 parser reads it (html5lib, strict):
no parse error, every text of the descriptions files escaped, and what the
page lists for all files and for the new ones."""

import os
import re
import unittest

import page_board

try:
    import html5lib
except ImportError:  # the test fails, naming what to install
    html5lib = None

NS = "{http://www.w3.org/1999/xhtml}"


def text(el):
    """The element's text, a line break where the page has a <br>."""
    parts = [el.text or ""]
    for child in el:
        parts.append("\n" if child.tag == NS + "br" else text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def parse(path):
    if html5lib is None:
        raise AssertionError("html5lib is missing: apt-get install python3-html5lib")
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    return data, parser.parse(data)


def rows(tree, section_id):
    section = [s for s in tree.iter(NS + "section") if s.get("id") == section_id][0]
    out = []
    for tr in section.iter(NS + "tr"):
        # A row ends where the next begins: the line end is in its last cell.
        if tr.get("class") == "c":
            out.append(("heading", text(tr).rstrip("\n")))
        elif tr.get("class") == "h":
            out.append(("header", text(tr).rstrip("\n")))
        elif tr.find(NS + "td") is not None:
            out.append(tuple(text(td).rstrip("\n") for td in tr.findall(NS + "td")))
    return out


class PageOfAllFiles(unittest.TestCase):
    """The sysop's own copy, with the entries whose file is gone."""

    @classmethod
    def setUpClass(cls):
        cls.board = page_board.Board()
        cls.ran = cls.board.qormgr("all-files", "--show-missing", "--html", "files.html")
        cls.data, cls.tree = parse(os.path.join(cls.board.path, "files.html"))

    @classmethod
    def tearDownClass(cls):
        cls.board.close()

    def test_the_run_reports_each_area_and_the_page(self):
        self.assertEqual(self.ran.returncode, 0, self.ran.stderr)
        self.assertEqual(self.ran.stdout.decode(),
                         "Games & <Fun>: 7 files listed\nUtilities: 2 files listed\n"
                         "Empty: nothing to list\nfiles.html: written\n")

    def test_utf8_with_the_board_name_as_title_and_nothing_to_fetch(self):
        self.assertTrue(self.data.startswith(b"<!DOCTYPE html>"))
        self.data.decode("utf-8")
        self.assertEqual(text(self.tree.find(".//%stitle" % NS)), "Night & Day <BBS>")
        self.assertEqual(text(self.tree.find(".//%sh1" % NS)), "Night & Day <BBS>")
        for tag, attr in (("link", "href"), ("img", "src"), ("script", "src"), ("iframe", "src")):
            for el in self.tree.iter(NS + tag):
                self.assertIsNone(el.get(attr), tag)
        self.assertEqual(len(list(self.tree.iter(NS + "script"))), 1)

    def test_the_index_counts_the_files_and_links_to_each_section(self):
        nav = self.tree.find(".//%snav" % NS)
        links = [(a.get("href"), text(a)) for a in nav.iter(NS + "a")]
        self.assertEqual(links, [("#area-1", "Games & <Fun>"), ("#area-2", "Utilities")])
        # Each area's entries and the bytes of its files, and the board's in all.
        self.assertEqual([text(li) for li in nav.iter(NS + "li")],
                         ["Games & <Fun> (7 files, 98 bytes)", "Utilities (2 files, 1.2 MB)"])
        total = [p for p in nav.iter(NS + "p") if p.get("id") == "total"][0]
        self.assertEqual(text(total), "9 files, 1.2 MB in all")
        ids = [s.get("id") for s in self.tree.iter(NS + "section")]
        self.assertEqual(ids, ["area-1", "area-2"])

    def test_each_row_with_its_file_as_the_host_has_it(self):
        games = rows(self.tree, "area-1")
        names = [r[0] for r in games]
        self.assertEqual(names, ["header", "heading", "PACMAN.ZIP", "XSS.ZIP", "CAFE.ZIP",
                                 "heading", "ZORK.ZIP", "GONE.ZIP", "lower.zip", "WIDE.ZIP"])
        # The lines above the first entry: the area's header, as they stand.
        self.assertEqual(games[0], ("header", " Games of the CD-ROM\n -------------------"))
        games = games[1:]
        self.assertEqual(games[0], ("heading", "--- Arcade & <Action> ---"))
        # Each line of the description is a line of its own, without its layout mark.
        self.assertEqual(games[1][3], "Eats dots\nand a level pack\nfor two players")
        self.assertEqual(games[2][3], "<script>alert(1)</script> shows &amp; as text")
        self.assertEqual(games[3][3], "Café games, £5")
        self.assertEqual(games[6][1:3], ("missing", ""))
        self.assertRegex(games[7][2], r"^\d{4}-\d\d-\d\d$")
        self.assertEqual(games[7][1], "17")  # "data of LOWER.ZIP"
        self.assertEqual(rows(self.tree, "area-2")[0][:2], ("PKZIP.EXE", "1,234,567"))
        self.assertNotIn(b"SECRET", self.data)

    def test_each_area_tells_its_files_and_bytes_and_leads_back_to_the_index(self):
        for section in self.tree.iter(NS + "section"):
            counts = [p for p in section.iter(NS + "p") if p.get("class") == "count"]
            self.assertEqual(len(counts), 1, section.get("id"))
            self.assertRegex(text(counts[0]), r"^\d+ files?, [\d.]+ (bytes?|KB|MB|GB)$")
            back = [a for a in section.iter(NS + "a") if a.get("href") == "#areas"]
            self.assertEqual(len(back), 1, section.get("id"))
        # Only the files that are there count: Utilities' two files, one of 1,234,567 bytes.
        utilities = [s for s in self.tree.iter(NS + "section") if s.get("id") == "area-2"][0]
        count = [p for p in utilities.iter(NS + "p") if p.get("class") == "count"][0]
        self.assertRegex(text(count), r"^2 files, 1\.2 MB$")
        self.assertIsNotNone(self.tree.find(".//%snav[@id='areas']" % NS))

    def test_no_markup_of_the_descriptions_reaches_the_page(self):
        self.assertNotIn(b"<script>alert", self.data)
        self.assertIn(b"&lt;script&gt;alert(1)&lt;/script&gt; shows &amp;amp; as text", self.data)


class PageForCallers(unittest.TestCase):
    def test_an_entry_whose_file_is_gone_is_not_offered(self):
        board = page_board.Board()
        try:
            ran = board.qormgr("all-files", "--html", "files.html")
            self.assertEqual(ran.returncode, 0, ran.stderr)
            self.assertIn("Games & <Fun>: 6 files listed\n", ran.stdout.decode())
            data, tree = parse(os.path.join(board.path, "files.html"))
            names = [r[0] for r in rows(tree, "area-1")]
            self.assertNotIn("GONE.ZIP", names)
            self.assertIn("ZORK.ZIP", names)
            self.assertNotIn(b"class=m", data)
        finally:
            board.close()


class PagesOfTheAreas(unittest.TestCase):
    """--html-dir: an index page and a page an area, each whole HTML."""

    def test_an_index_and_a_page_an_area_that_lead_to_each_other(self):
        board = page_board.Board()
        try:
            pages = os.path.join(board.path, "pages")
            os.makedirs(pages)
            with open(os.path.join(pages, "area-9.html"), "w") as stale:
                stale.write("an area no longer listed")
            with open(os.path.join(pages, "notes.html"), "w") as own:
                own.write("the sysop's own")
            ran = board.qormgr("all-files", "--html-dir", "pages")
            self.assertEqual(ran.returncode, 0, ran.stderr.decode())
            self.assertEqual(sorted(os.listdir(pages)),
                             ["area-1.html", "area-2.html", "index.html", "notes.html"])
            _, index = parse(os.path.join(pages, "index.html"))
            nav = index.find(".//%snav" % NS)
            self.assertEqual([(a.get("href"), text(a)) for a in nav.iter(NS + "a")],
                             [("area-1.html", "Games & <Fun>"), ("area-2.html", "Utilities")])
            self.assertEqual(list(index.iter(NS + "section")), [])
            _, games = parse(os.path.join(pages, "area-1.html"))
            self.assertEqual([s.get("id") for s in games.iter(NS + "section")], ["area-1"])
            backs = [a.get("href") for a in games.iter(NS + "a")
                     if text(a) in ("All file areas", "Back to the file areas")]
            self.assertEqual(backs, ["index.html", "index.html"])
            self.assertEqual([r[0] for r in rows(games, "area-1")][:3],
                             ["header", "heading", "PACMAN.ZIP"])
        finally:
            board.close()


class PageOfNewFiles(unittest.TestCase):
    def test_only_the_files_of_the_last_days_under_their_headings(self):
        board = page_board.Board()
        try:
            cases = {
                # The area's header stays above its new files, as the headings do.
                1: {"area-1": ["header", "heading", "PACMAN.ZIP", "XSS.ZIP", "heading",
                               "WIDE.ZIP"]},
                7: {"area-1": ["header", "heading", "PACMAN.ZIP", "XSS.ZIP", "heading",
                               "lower.zip", "WIDE.ZIP"],
                    "area-2": ["PKZIP.EXE"]},
            }
            for days, expected in cases.items():
                with self.subTest(days=days):
                    _, tree = parse(board.page("new-files", "--days", str(days)))
                    got = {s.get("id"): [r[0] for r in rows(tree, s.get("id"))]
                           for s in tree.iter(NS + "section")}
                    self.assertEqual(got, expected)
                    note = text(tree.find(".//%sp" % NS))
                    self.assertRegex(note, r"^New files since \d{4}-\d\d-\d\d$")
            ran = board.qormgr("new-files", "--days", "0", "--html", "-", "--dry-run")
            self.assertEqual(ran.returncode, 0, ran.stderr)
            self.assertFalse(os.path.exists(os.path.join(board.path, "-")))
            parse_bytes = html5lib.HTMLParser(strict=True).parse
            parse_bytes(ran.stdout)
        finally:
            board.close()


if __name__ == "__main__":
    page_board.take_tools()
    page_board.main()
