"""Puts string-table keys on the labels a generator writes.

Generators write their labels in English, as the player reads them by
default; `localise(tree)`, which `files.write_json` runs on everything it
writes, gives every label whose text is in the English table
(assets/Strings/en.json) that text's key, and the game shows the key's text
in the player's language. A label such as "DAY 3" takes the key of
"DAY {0}" with its number. `key_of(text)` gives the key of a text for
designer fields that hold a key.
"""
import json
import pathlib
import re

ENGLISH = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Strings" / "en.json"


def _load():
    table = json.loads(ENGLISH.read_text())["strings"]
    exact, patterns = {}, []
    for key, text in table.items():
        if text in exact:
            raise SystemExit(f"{ENGLISH}: \"{text}\" is the English of {exact[text]} and {key}")
        exact[text] = key
        if "{0}" in text:
            parts = re.split(r"\{(\d+)\}", text)
            regex = "".join(re.escape(p) if i % 2 == 0 else r"(\d+)" for i, p in enumerate(parts))
            patterns.append((key, re.compile(regex + r"\Z")))
    return exact, patterns


_EXACT, _PATTERNS = _load()


def match(text):
    """(key, numbers) of a text in the English table, or None."""
    if text in _EXACT:
        return _EXACT[text], []
    found = [(key, [int(n) for n in m.groups()]) for key, regex in _PATTERNS if (m := regex.match(text))]
    if len(found) > 1:
        raise SystemExit(f"\"{text}\" fits several texts of {ENGLISH}: {[k for k, _ in found]}")
    return found[0] if found else None


def key_of(text):
    found = match(text)
    if not found or found[1]:
        raise SystemExit(f"\"{text}\" is not a text of {ENGLISH}")
    return found[0]


def localise(tree):
    """Adds the key (and numbers) to every Text component in the tree whose text is in the table."""
    if isinstance(tree, dict):
        if tree.get("type") == "Text" and "key" not in tree:
            found = match(tree.get("text", ""))
            if found:
                tree["key"] = found[0]
                if found[1]:
                    tree["numbers"] = found[1]
        for value in tree.values():
            localise(value)
    elif isinstance(tree, list):
        for value in tree:
            localise(value)
    return tree
