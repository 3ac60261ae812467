"""Shared set-up of the content tests: command-line paths and tool imports.

Each test file takes its paths as options before the usual unittest
arguments, e.g. `test_trim.py --tools-dir tools/audio -v`. A test file
calls `setup` before importing tool modules and `run` at the end.
"""

import argparse
import os
import sys
import unittest

_REST = []


def setup(*option_names):
    """Reads the named --options; --tools-dir goes on the import path."""
    parser = argparse.ArgumentParser(add_help=False)
    for name in option_names:
        parser.add_argument("--" + name)
    known, rest = parser.parse_known_args()
    missing = [n for n in option_names if getattr(known, n.replace("-", "_")) is None]
    if missing:
        sys.exit("missing option(s): %s" % ", ".join("--" + n for n in missing))
    _REST[:] = rest
    if getattr(known, "tools_dir", None):
        sys.path.insert(0, os.path.abspath(known.tools_dir))
    return known


def run():
    unittest.main(argv=[sys.argv[0]] + _REST)
