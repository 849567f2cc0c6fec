#!/usr/bin/python3
"""Fails unless every call in the program's sources that makes a GDI or USER object is one that
OWNED names: a call whose result goes at once to an owner of platform/Handles.h, or to a class that
counts what it holds (HandleCount.h). So every handle the program holds is counted, and the tests
that compare the live counts before and after a long run see any one handle kept, at once.

The executable's imports are read too: a creating function reached some other way (a pointer to
it, a macro of another name) is imported without a call here to match, and fails as well.

Usage: check_handle_owners.py SOURCE_DIR EXE OBJDUMP
"""

import os
import re
import subprocess
import sys

# The folders of the program's own sources: everything linked into zentrik.exe.
FOLDERS = ["stopwatch", "text", "layout", "system", "platform", "controls", "about", "app"]

# The Win32 functions that make a GDI or USER object which its caller must give back, by name
# without the A or W ending. (MessageBox and DialogBox make their windows and destroy them before
# they return: nothing is left to the caller.)
CREATORS = """
    CreateBitmap CreateBitmapIndirect CreateCompatibleBitmap CreateDIBitmap CreateDIBSection
    CreateDiscardableBitmap LoadBitmap CreateMappedBitmap
    CreateSolidBrush CreateHatchBrush CreatePatternBrush CreateDIBPatternBrush CreateDIBPatternBrushPt
    CreateBrushIndirect
    CreatePen CreatePenIndirect ExtCreatePen
    CreateFont CreateFontIndirect CreateFontIndirectEx
    CreateRectRgn CreateRectRgnIndirect CreateRoundRectRgn CreateEllipticRgn CreateEllipticRgnIndirect
    CreatePolygonRgn CreatePolyPolygonRgn ExtCreateRegion PathToRegion
    CreatePalette CreateHalftonePalette CreateColorSpace
    CreateDC CreateCompatibleDC CreateIC GetDC GetDCEx GetWindowDC BeginPaint
    CreateMetaFile CreateEnhMetaFile CloseMetaFile CloseEnhMetaFile CopyMetaFile CopyEnhMetaFile
    GetMetaFile GetEnhMetaFile SetMetaFileBitsEx SetEnhMetaFileBits SetWinMetaFileBits
    CreateWindow CreateWindowEx CreateDialog CreateDialogParam CreateDialogIndirect
    CreateDialogIndirectParam CreateMDIWindow
    CreateMenu CreatePopupMenu LoadMenu LoadMenuIndirect
    CreateIcon CreateIconIndirect CreateIconFromResource CreateIconFromResourceEx CreateCursor
    LoadIcon LoadCursor LoadCursorFromFile LoadImage CopyIcon CopyCursor CopyImage
    ExtractIcon ExtractIconEx ExtractAssociatedIcon PrivateExtractIcons SHGetFileInfo
    CreateAcceleratorTable LoadAccelerators
    SetTimer SetCoalescableTimer SetWindowsHookEx SetWinEventHook CreateCaret BeginDeferWindowPos
    CreateDesktop CreateWindowStation OpenDesktop OpenInputDesktop OpenWindowStation
    ImageList_Create ImageList_LoadImage ImageList_Duplicate ImageList_Merge ImageList_Read
    CreateToolbarEx CreateStatusWindow CreateUpDownControl CreatePropertySheetPage
""".split()

# (source, function): calls there, and who holds what they make.
OWNED = {
    ("platform/Handles.h", "CreatePen"): (1, "TPenScope's own pen, a TGdiHandle"),
    ("platform/Handles.h", "CreateRectRgn"): (1, "TClipScope's saved clip region, a TGdiHandle"),
    ("platform/Handles.h", "GetDC"): (1, "TWindowDC, which counts it"),
    ("platform/Handles.h", "BeginPaint"): (1, "TPaintDC, which counts it"),
    ("platform/WindowHandle.cpp", "CreateWindowEx"): (1, "a TWindowHandle, counted by the window procedure"),
    ("platform/WindowHandle.cpp", "LoadImage"): (1, "an icon, a TIconHandle"),
    ("platform/WindowHandle.cpp", "SetWindowsHookEx"): (1, "the GUI thread's message hook, a THookHandle"),
    ("platform/WindowHandle.cpp", "LoadCursor"): (1, "the arrow: a shared system cursor, nothing to free"),
    ("platform/MouseRouter.h", "LoadCursor"): (1, "a shared system cursor, nothing to free"),
    ("platform/ResourceArt.cpp", "LoadImage"): (1, "a bitmap, a TGdiHandle"),
    ("platform/ResourceArt.cpp", "CreateDIBSection"): (1, "a picture drawn for the DPI, a TGdiHandle"),
    ("platform/Graphics.cpp", "CreateDIBSection"): (2, "bitmaps, TGdiHandles"),
    ("platform/Graphics.cpp", "CreateFont"): (1, "TFont's font, a TGdiHandle"),
    ("platform/Graphics.cpp", "CreateCompatibleDC"): (2, "memory DCs, TMemoryDCHandles"),
    ("platform/ExtCtrls.cpp", "SetTimer"): (1, "TTimer, which counts it"),
}

NAMES = "|".join(sorted(CREATORS, key=len, reverse=True))
CALL = re.compile(r"(\.|->)?\s*(?:::)?\b(" + NAMES + r")(?:A|W)?\s*\(")
IMPORT = re.compile(r"^(" + NAMES + r")(?:A|W)?$")
# Comments, string and character literals, each replaced by spaces (keeping its line breaks).
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def calls(path):
    """(line, function) of each call of a creating function in the source, member calls apart."""
    with open(path, encoding="utf-8") as f:
        text = NOISE.sub(blank, f.read())
    found = []
    for m in CALL.finditer(text):
        if not m.group(1):
            found.append((text.count("\n", 0, m.start(2)) + 1, m.group(2)))
    return found


def imported(exe, objdump):
    """The names the executable imports."""
    out = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    names = set()
    in_imports = False
    for line in out.splitlines():
        if "DLL Name:" in line:
            in_imports = True
        elif in_imports:
            fields = line.split()
            if len(fields) >= 3 and re.fullmatch(r"[0-9a-f]+", fields[0]) and re.fullmatch(r"\d+", fields[1]):
                names.add(fields[2])
    return names


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, exe, objdump = sys.argv[1:]
    failures = []
    seen = {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                for line, function in calls(os.path.join(dirpath, name)):
                    if (rel, function) in OWNED:
                        seen.setdefault((rel, function), []).append(line)
                    else:
                        failures.append(
                            f"{rel}:{line}: {function} makes a GDI or USER object outside its owners: "
                            "hand it to one of platform/Handles.h, which counts it"
                        )
    for (rel, function), (count, owner) in OWNED.items():
        lines = seen.get((rel, function), [])
        if len(lines) == count:
            print(f"ok    {rel}: {function} x{count}: {owner}")
        else:
            at = ", ".join(map(str, lines)) or "none"
            failures.append(f"{rel}: {function} is called {len(lines)} times (lines {at}), not {count}: {owner}")

    imports = imported(exe, objdump)
    if not imports:
        failures.append(f"no import table found in {exe}")
    owned_functions = {function for _, function in OWNED}
    for name in sorted(imports):
        m = IMPORT.match(name)
        if m and m.group(1) not in owned_functions:
            failures.append(f"{exe} imports {name}, which no owner calls")

    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
