"""The command line the asset tools share: one optional assets folder, and --help.

A tool's usage is its module docstring. --help prints it and ends the run before anything is
written; an unknown option or a second folder is refused with exit status 2.
"""
import os
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))


def assets_folder(usage, default=ASSETS):
    """The folder named on the command line, or `default`; exits for --help and for bad arguments."""
    args = sys.argv[1:]
    if "-h" in args or "--help" in args:
        print(usage.strip())
        sys.exit(0)
    name = os.path.basename(sys.argv[0])
    bad = [a for a in args if a.startswith("-")]
    if bad or len(args) > 1:
        print("%s: %s (see --help)" % (name, "unknown option " + bad[0] if bad else "one folder at most"),
              file=sys.stderr)
        sys.exit(2)
    return args[0] if args else default
