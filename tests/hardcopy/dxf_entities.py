# Reads a DXF file with ezdxf and prints its entities, one a line:
#   LINE x1 y1 x2 y2
#   TEXT x y text
# Exits non-zero (ezdxf's message on stderr) when the file cannot be read.
import sys

import ezdxf

document = ezdxf.readfile(sys.argv[1])
for entity in document.modelspace():
    kind = entity.dxftype()
    if kind == "LINE":
        start, end = entity.dxf.start, entity.dxf.end
        print(f"LINE {start.x:g} {start.y:g} {end.x:g} {end.y:g}")
    elif kind == "TEXT":
        insert = entity.dxf.insert
        print(f"TEXT {insert.x:g} {insert.y:g} {entity.dxf.text}")
