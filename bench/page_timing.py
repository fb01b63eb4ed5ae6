#!/usr/bin/env python3
"""The web page of a large board in Chromium (headless, through Selenium):
the time to the load event and the first filter result, and the median time
the filter takes to answer a key, as make bench prints them.
    bench/page_timing.py PAGE.html
prints "LOAD_MS KEY_MS"."""

import pathlib
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Types KEY into the filter and calls back with the ms until the filter's
# pass has ended (it then writes the count of what is shown, even unchanged).
ANSWER = """
var key = arguments[0], done = arguments[arguments.length - 1];
var box = document.getElementById('filter'), shown = document.getElementById('shown');
var start = performance.now();
var seen = new MutationObserver(function () { seen.disconnect(); done(performance.now() - start); });
seen.observe(shown, { childList: true, characterData: true, subtree: true });
box.value += key;
box.dispatchEvent(new Event('input'));
"""


def main():
    url = pathlib.Path(sys.argv[1]).resolve().as_uri()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=1280,900"):
        options.add_argument(arg)
    browser = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                               options=options)
    browser.set_script_timeout(60)
    try:
        browser.get(url)
        load = browser.execute_script(
            "return performance.timing.loadEventEnd - performance.timing.navigationStart")
        first = browser.execute_async_script(ANSWER, "7")
        keys = sorted(browser.execute_async_script(ANSWER, k) for k in "0a1b")
        print("%d %d" % (load + first, keys[len(keys) // 2]))
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
