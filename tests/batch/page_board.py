"""The board of html_test_board and the pages qormgr writes of it, for the
tests of the page of the board's files. Each test script is run as
    SCRIPT HTML_TEST_BOARD QORMGR
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = {}


def take_tools():
    """The two programs from the command line, before unittest sees it."""
    if len(sys.argv) < 3:
        sys.exit("usage: %s HTML_TEST_BOARD QORMGR [unittest options]" % sys.argv[0])
    TOOLS["board"], TOOLS["qormgr"] = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]


class Board:
    """A fresh board in a temporary directory."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="qor-page-")
        self.path = os.path.join(self._dir.name, "board")
        subprocess.run([TOOLS["board"], self.path], check=True)

    def qormgr(self, *args):
        return subprocess.run([TOOLS["qormgr"], *args], cwd=self.path, capture_output=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8"))

    def page(self, *args, name="files.html"):
        """Writes the page with `qormgr ARGS --html NAME`; its path."""
        ran = self.qormgr(*args, "--html", name)
        if ran.returncode not in (0, 1):
            raise AssertionError("qormgr %s failed: %s" % (" ".join(args), ran.stderr.decode()))
        return os.path.join(self.path, name)

    def close(self):
        self._dir.cleanup()


def main():
    unittest.main(verbosity=2)
