"""World nodes: a transform, meshes, colliders and rigid bodies. Sizes of
meshes are finished extents (a cylinder primitive is two units tall, so its
height is halved); positions, sizes and centres are rounded to 0.1 mm so
the files diff well."""


def rounded(values, digits=4):
    return [round(v, digits) for v in values] if digits is not None else list(values)


def node(name, components=(), children=(), position=None, rotation=None, scale=None, layer=None, tag=None,
         active=True, **extra):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = rounded(position)
    if rotation is not None:
        n["rotation"] = list(rotation)
    if scale is not None:
        n["scale"] = list(scale)
    n.update(extra)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def primitive_scale(kind, size):
    """`size` as the finished extent: the cylinder primitive is two units tall."""
    return (size[0], size[1] / 2, size[2]) if kind == "Cylinder" else tuple(size)


def mesh(kind, colour, size=(1, 1, 1), center=(0, 0, 0), transparent=False, unlit=False, shadows=True, digits=4):
    """A MeshRenderer; `digits=None` keeps the size and centre as computed."""
    material = {"color": colour}
    if transparent:
        material["transparent"] = True
    if unlit:
        material["unlit"] = True
    m = {"type": "MeshRenderer", "mesh": kind, "size": rounded(primitive_scale(kind, size), digits),
         "center": rounded(center, digits), "material": material}
    if not shadows:
        m["castShadows"] = False
    return m


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": rounded(size), "center": rounded(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, center=(0, 0, 0)):
    return {"type": "SphereCollider", "radius": radius, "center": rounded(center)}


def cylinder_collider(size):
    return {"type": "MeshCollider", "mesh": "Cylinder", "size": list(primitive_scale("Cylinder", size))}


def capsule_collider(radius, height, direction, center):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "direction": direction,
            "center": rounded(center)}


def body(mass, kinematic=False, drag=0.0, gravity=True):
    b = {"type": "Rigidbody", "mass": mass}
    if kinematic:
        b["isKinematic"] = True
    if drag:
        b["drag"] = drag
    if not gravity:
        b["useGravity"] = False
    return b
