"""One option style for every generator: argparse, `--assets DIR` for where
the files go (default: this repository's assets/), `--help` that writes
nothing."""
import argparse
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"


def arguments(doc, configure=None):
    """Parses the command line of a generator whose module docstring is `doc`; `configure(parser)` adds its own
    options."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--assets", type=pathlib.Path, default=ASSETS,
                        help="the asset folder to write into (default: %(default)s)")
    if configure:
        configure(parser)
    return parser.parse_args()
