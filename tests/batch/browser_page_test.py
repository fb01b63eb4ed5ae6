#!/usr/bin/env python3
"""The page of the board's files in a real browser: Debian's Chromium,
headless, driven through chromium-driver by Selenium (python3-selenium)."""

import json
import os
import pathlib
import shutil
import unittest

import page_board

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException, WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    webdriver = None


def start_browser(scripts=True):
    """A headless Chromium; a failure to start names what to install."""
    if webdriver is None:
        raise AssertionError("Selenium is missing: apt-get install python3-selenium")
    for path, package in ((CHROMIUM, "chromium"), (DRIVER, "chromium-driver")):
        if not shutil.which(path):
            raise AssertionError("%s is missing: apt-get install %s" % (path, package))
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-extensions", "--window-size=1200,900"):
        options.add_argument(arg)
    if not scripts:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    try:
        return webdriver.Chrome(service=Service(executable_path=DRIVER), options=options)
    except WebDriverException as e:
        raise AssertionError("the headless browser did not start (Debian packages chromium "
                             "and chromium-driver): %s" % e.msg) from e


class PageInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.board = page_board.Board()
        cls.url = pathlib.Path(cls.board.page("all-files")).as_uri()
        cls.browser = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.board.close()

    def setUp(self):
        self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "", "features": []})
        self.browser.get(self.url)
        self.filter = self.browser.find_element(By.ID, "filter")

    def shown_names(self):
        return [td.text for td in
                self.browser.find_elements(By.CSS_SELECTOR, "tr:not(.h) > td:first-child")
                if td.is_displayed()]

    def test_loads_without_console_errors_or_requests(self):
        self.browser.get(self.url)  # a load of its own, to read its logs whole
        errors = [e for e in self.browser.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        requested = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requested.append(message["params"]["request"]["url"])
        self.assertEqual(set(requested), {self.url})

    def test_the_index_links_reach_their_sections(self):
        for link in self.browser.find_elements(By.CSS_SELECTOR, "nav a"):
            target = link.get_attribute("href").split("#")[1]
            self.browser.execute_script("window.scrollTo(0, 0)")  # back at the index
            link.click()
            heading = self.browser.find_element(By.CSS_SELECTOR, "#%s h2" % target)
            top, bottom = self.browser.execute_script(
                "var r = arguments[0].getBoundingClientRect();"
                "var f = document.getElementById('find').getBoundingClientRect();"
                "return [r.top, f.bottom];", heading)
            self.assertEqual(self.browser.execute_script("return location.hash"), "#" + target)
            # In view, and not under the filter box that stays on top.
            self.assertGreaterEqual(top, bottom - 1, target)
            self.assertLess(top, 900, target)
            self.assertEqual(heading.text, link.text)

    def test_the_filter_narrows_every_table_and_clearing_it_shows_all(self):
        everything = self.shown_names()
        self.assertEqual(len(everything), 8)  # the entry of a gone file is not offered
        cases = [
            ("pac", ["PACMAN.ZIP"]),
            ("UNDERGROUND", ["ZORK.ZIP"]),  # description, any case
            ("level pack", ["PACMAN.ZIP"]),  # a continuation line
            (".zip", [n for n in everything if n.lower().endswith(".zip")]),
            ("café", ["CAFE.ZIP"]),
            ("missing", []),  # the size column is not searched
        ]
        for typed, names in cases:
            with self.subTest(typed=typed):
                self.filter.clear()
                self.filter.send_keys(typed)
                self.assertEqual(self.shown_names(), names)
        self.filter.clear()
        self.filter.send_keys("zork")
        headings = {h.get_attribute("textContent").strip(): h.is_displayed() for h in
                    self.browser.find_elements(By.CSS_SELECTOR, "tr.c th")}
        self.assertEqual(headings, {"--- Arcade & <Action> ---": False, "--- Adventure ---": True})
        self.assertFalse(self.browser.find_element(By.ID, "area-2").is_displayed())
        self.assertEqual(self.browser.find_element(By.ID, "shown").text, "1 of 8 files")
        self.filter.clear()
        self.filter.send_keys("p")
        self.filter.send_keys("\b")
        self.assertEqual(self.shown_names(), everything)
        self.assertTrue(self.browser.find_element(By.ID, "area-2").is_displayed())

    def test_new_only_and_the_index_counts_follow_the_filter(self):
        counts = lambda: [el.text for el in
                          self.browser.find_elements(By.CSS_SELECTOR, "nav li .count")]
        self.assertEqual(counts(), ["(6 files, 98 bytes)", "(2 files, 1.2 MB)"])
        new_only = self.browser.find_element(By.ID, "newonly")
        new_only.click()
        # Changed in the last seven days (new_files_days).
        self.assertEqual(self.shown_names(),
                         ["PACMAN.ZIP", "XSS.ZIP", "lower.zip", "WIDE.ZIP", "PKZIP.EXE"])
        self.assertEqual(counts(), ["(4 of 6 files)", "(1 of 2 files)"])
        new_only.click()
        self.filter.send_keys("zork")
        self.assertEqual(counts(), ["(1 of 6 files)", "(0 of 2 files)"])
        self.filter.clear()
        self.filter.send_keys("x")
        self.filter.send_keys("\b")
        self.assertEqual(counts(), ["(6 files, 98 bytes)", "(2 files, 1.2 MB)"])
        marked = [tr.find_element(By.TAG_NAME, "td").text for tr in
                  self.browser.find_elements(By.CSS_SELECTOR, "tr.n")]
        self.assertEqual(marked, ["PACMAN.ZIP", "XSS.ZIP", "lower.zip", "WIDE.ZIP", "PKZIP.EXE"])

    def test_each_table_sorts_by_a_click_of_its_headings(self):
        def names():
            return [td.text for td in self.browser.find_elements(
                By.CSS_SELECTOR, "#area-1 tbody tr:not(.h):not(.c) > td:first-child")]
        def click(column):
            self.browser.find_elements(By.CSS_SELECTOR, "#area-1 thead th button")[column].click()
        def sorted_as():
            return [th.get_attribute("aria-sort") for th in
                    self.browser.find_elements(By.CSS_SELECTOR, "#area-1 thead th")[:3]]
        server = names()
        self.assertEqual(server, ["PACMAN.ZIP", "XSS.ZIP", "CAFE.ZIP", "ZORK.ZIP", "lower.zip",
                                  "WIDE.ZIP"])
        # Each run of rows under a heading sorts on its own, the headings stay.
        cases = [
            (0, "ascending", ["CAFE.ZIP", "PACMAN.ZIP", "XSS.ZIP", "lower.zip", "WIDE.ZIP",
                              "ZORK.ZIP"]),
            (0, "descending", ["XSS.ZIP", "PACMAN.ZIP", "CAFE.ZIP", "ZORK.ZIP", "WIDE.ZIP",
                               "lower.zip"]),
            (1, "ascending", ["XSS.ZIP", "CAFE.ZIP", "PACMAN.ZIP", "ZORK.ZIP", "WIDE.ZIP",
                              "lower.zip"]),
            (2, "ascending", ["CAFE.ZIP", "PACMAN.ZIP", "XSS.ZIP", "ZORK.ZIP", "lower.zip",
                              "WIDE.ZIP"]),
            (2, "descending", ["PACMAN.ZIP", "XSS.ZIP", "CAFE.ZIP", "WIDE.ZIP", "lower.zip",
                               "ZORK.ZIP"]),
        ]
        for column, way, expected in cases:
            with self.subTest(column=column, way=way):
                click(column)
                self.assertEqual(names(), expected)
                self.assertEqual(sorted_as().count("none"), 2)
                self.assertEqual(sorted_as()[column], way)
        headings = [th.get_attribute("textContent").strip() for th in
                    self.browser.find_elements(By.CSS_SELECTOR, "#area-1 tr.c th")]
        self.assertEqual(headings, ["--- Arcade & <Action> ---", "--- Adventure ---"])
        # The filter still finds what it found.
        self.filter.send_keys("zork")
        self.assertEqual(self.shown_names(), ["ZORK.ZIP"])

    def test_headings_stand_over_their_columns(self):
        th = self.browser.find_elements(By.CSS_SELECTOR, "#area-2 thead th")
        td = self.browser.find_elements(By.CSS_SELECTOR, "#area-2 tbody tr:first-child td")
        for column in range(4):
            with self.subTest(column=column):
                self.assertAlmostEqual(th[column].rect["x"], td[column].rect["x"], delta=1)
        self.assertEqual(self.browser.execute_script(
            "return getComputedStyle(arguments[0]).textAlign", th[1]), "right")

    def test_markup_in_a_description_is_text_and_opens_no_dialog(self):
        row = self.browser.find_element(By.XPATH, "//td[text()='XSS.ZIP']/..")
        self.assertEqual(row.find_elements(By.TAG_NAME, "td")[3].text,
                         "<script>alert(1)</script> shows &amp; as text")
        with self.assertRaises(NoAlertPresentException):
            self.browser.switch_to.alert.text
        self.assertEqual(len(self.browser.find_elements(By.TAG_NAME, "script")), 1)
        self.assertEqual(self.browser.title, "Night & Day <BBS>")

    def test_no_horizontal_scroll_at_a_phones_width(self):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        self.browser.get(self.url)
        scroll, width = self.browser.execute_script(
            "return [document.documentElement.scrollWidth, window.innerWidth]")
        self.assertEqual(width, 360)
        self.assertLessEqual(scroll, width)
        wide = self.browser.find_element(By.XPATH, "//td[text()='WIDE.ZIP']/../td[4]")
        self.assertLessEqual(wide.rect["x"] + wide.rect["width"], 360)
        # The size and the date carry their labels.
        size, date = self.browser.find_elements(By.XPATH, "//td[text()='ZORK.ZIP']/../td")[1:3]
        label = "return getComputedStyle(arguments[0], '::before').content"
        self.assertEqual(self.browser.execute_script(label, size), '"Size "')
        self.assertEqual(self.browser.execute_script(label, date), '"Date "')
        self.assertTrue(size.is_displayed() and date.is_displayed())


    def test_desktop_and_phone_widths_in_light_and_dark(self):
        """The geometry at each width and scheme, and a screenshot of each
        beside the test's log for a person to look at."""
        for width, height in ((1280, 900), (390, 844)):
            for scheme in ("light", "dark"):
                with self.subTest(width=width, scheme=scheme):
                    self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 1,
                        "mobile": width < 600})
                    self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                        "media": "", "features": [{"name": "prefers-color-scheme",
                                                   "value": scheme}]})
                    self.browser.get(self.url)
                    scroll, inner = self.browser.execute_script(
                        "return [document.documentElement.scrollWidth, window.innerWidth]")
                    self.assertLessEqual(scroll, inner)
                    # No two cells of a row overlap, and each shows.
                    overlaps = self.browser.execute_script("""
                        var bad = [];
                        document.querySelectorAll('#area-2 tbody tr').forEach(function (tr) {
                          var r = Array.prototype.map.call(tr.cells, function (c) {
                            return c.getBoundingClientRect(); });
                          for (var i = 0; i < r.length; i++) for (var j = i + 1; j < r.length; j++)
                            if (r[i].width && r[j].width && r[i].left < r[j].right - 1 &&
                                r[j].left < r[i].right - 1 && r[i].top < r[j].bottom - 1 &&
                                r[j].top < r[i].bottom - 1) bad.push(tr.cells[0].textContent);
                        });
                        return bad;""")
                    self.assertEqual(overlaps, [])
                    self.browser.save_screenshot(os.path.join(
                        os.getcwd(), "files-page-%d-%s.png" % (width, scheme)))

    def test_dark_and_light_schemes_and_print(self):
        def background(features, media=""):
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                         {"media": media, "features": features})
            return self.browser.execute_script(
                "return getComputedStyle(document.body).backgroundColor")
        light = background([{"name": "prefers-color-scheme", "value": "light"}])
        dark = background([{"name": "prefers-color-scheme", "value": "dark"}])
        self.assertNotEqual(light, dark)
        self.assertEqual(background([{"name": "prefers-color-scheme", "value": "dark"}], "print"),
                         "rgb(255, 255, 255)")
        self.assertFalse(self.browser.find_element(By.ID, "find").is_displayed())


class PageWithoutScripts(unittest.TestCase):
    def test_every_row_is_shown_and_no_filter_box(self):
        board = page_board.Board()
        browser = start_browser(scripts=False)
        try:
            browser.get(pathlib.Path(board.page("all-files")).as_uri())
            rows = browser.find_elements(By.CSS_SELECTOR, "tbody tr")
            self.assertEqual(len(rows), 11)  # the area's header among them, no gone file
            self.assertTrue(all(r.is_displayed() for r in rows))
            self.assertFalse(browser.find_element(By.ID, "find").is_displayed())
        finally:
            browser.quit()
            board.close()


if __name__ == "__main__":
    page_board.take_tools()
    page_board.main()
