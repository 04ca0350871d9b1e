"""Loads SAT files with ezdxf's ACIS reader (an independent reader, which
checks the record structure and that every pointer names a record of the
type it must), walks the topology it built and checks what ezdxf leaves
unchecked: owners point back, loops are closed rings whose coedges meet end
to start, partners share their edge, and in a closed solid every edge has
two coedges of opposite sense. Prints one JSON line per file."""
import json
import sys

import ezdxf.acis.api as acis


def start_of(coedge):
    edge = coedge.edge
    return edge.end_vertex if coedge.sense else edge.start_vertex


def end_of(coedge):
    edge = coedge.edge
    return edge.start_vertex if coedge.sense else edge.end_vertex


def check(path):
    problems = []
    bodies = acis.load(open(path).read())
    faces = edges = vertices = loops = coedges = 0
    surface_types = {}
    seen_edges, seen_vertices = set(), set()
    for body in bodies:
        for lump in body.lumps():
            if lump.body is not body:
                problems.append("lump does not point to its body")
            for shell in lump.shells():
                if shell.lump is not lump:
                    problems.append("shell does not point to its lump")
                for face in shell.faces():
                    faces += 1
                    if face.shell is not shell:
                        problems.append("face does not point to its shell")
                    if face.surface.is_none:
                        problems.append("face without surface")
                    name = getattr(face.surface, "type", "?")
                    if name == "unsupported-entity":
                        name = "other"
                    surface_types[name] = surface_types.get(name, 0) + 1
                    for loop in face.loops():
                        loops += 1
                        if loop.face is not face:
                            problems.append("loop does not point to its face")
                        ring = loop.coedges()
                        for i, c in enumerate(ring):
                            coedges += 1
                            nxt = ring[(i + 1) % len(ring)]
                            if c.loop is not loop:
                                problems.append("coedge does not point to its loop")
                            if c.next_coedge is not nxt or nxt.prev_coedge is not c:
                                problems.append("loop is no closed ring")
                            if end_of(c) is not start_of(nxt):
                                problems.append("coedges of a loop do not meet")
                            partners = c.partner_coedges()
                            for p in partners:
                                if p.edge is not c.edge:
                                    problems.append("partner on another edge")
                            if not face.double_sided:
                                if len(partners) != 1:
                                    problems.append("solid edge without one partner")
                                elif partners[0].sense == c.sense:
                                    problems.append("partners of one sense")
                            edge = c.edge
                            if id(edge) not in seen_edges:
                                seen_edges.add(id(edge))
                                edges += 1
                                if edge.curve.is_none:
                                    problems.append("edge without curve")
                                if edge.coedge.edge is not edge:
                                    problems.append("edge's coedge is on another edge")
                                for v in (edge.start_vertex, edge.end_vertex):
                                    if v.is_none or v.point.is_none:
                                        problems.append("edge without vertex point")
                                    elif id(v) not in seen_vertices:
                                        seen_vertices.add(id(v))
                                        vertices += 1
                                        if v.edge.is_none:
                                            problems.append("vertex without edge")
    return {
        "file": path,
        "bodies": len(bodies),
        "faces": faces,
        "loops": loops,
        "coedges": coedges,
        "edges": edges,
        "vertices": vertices,
        "surfaces": surface_types,
        "problems": sorted(set(problems)),
    }


def main():
    for path in sys.argv[1:]:
        try:
            result = check(path)
        except Exception as error:  # the reader's refusal is the finding
            result = {"file": path, "error": "%s: %s" % (type(error).__name__, error)}
        print(json.dumps(result, sort_keys=True))


if __name__ == "__main__":
    main()
