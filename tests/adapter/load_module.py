"""Reads an adapter's table as a stranger would, with a declaration of its own."""

import ctypes
import sys


class Table(ctypes.Structure):
    _fields_ = [("size", ctypes.c_uint32), ("head", ctypes.c_uint8 * 4),
                ("slots", ctypes.c_void_p * 47)]


export = ctypes.CDLL(sys.argv[1]).fnKssystem
export.restype = ctypes.POINTER(Table)
table = export().contents
print(table.size, *table.head)
print(*(8 + 4 * slot for slot, entry in enumerate(table.slots) if entry))

find = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p)(table.slots[46])
for name in ("ScanGetDefaultSoundFile", "GetBatteryStatus", "GPSStart"):
    wide = (name + "\0").encode("utf-16-le")
    function = ctypes.c_void_p(1)
    print(name, find(wide, None), find(wide, ctypes.byref(function)), function.value != 1)
