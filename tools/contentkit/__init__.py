"""What the content generators share: the command line (`cli`), writing JSON
and PNG files (`files`), the palette (`palette`), user-interface nodes
(`ui`), world nodes with meshes, colliders and bodies (`world`), and the
string table's keys on labels (`strings`).

The generators are modules of the `tools` package and run from the
repository root, e.g. `python3 -m tools.scenes.make_gameplay --help`;
`tools/regenerate` runs all of them in order.
"""
