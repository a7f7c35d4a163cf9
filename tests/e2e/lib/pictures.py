"""Pictures for the end-to-end scripts: the game's PNG screenshots, the frame
buffer of a virtual X display (Xvfb -fbdir), and where the screen's picture
stands in a window."""
import struct
import zlib


def read_png(path):
    """A paletted 8-bit PNG as (rows of palette indexes, palette of (r, g, b))."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file"
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour_type) == (8, 3), f"{path}: not a paletted 8-bit picture"
    plte = chunks[b"PLTE"]
    palette = [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    raw = zlib.decompress(chunks[b"IDAT"])
    rows, prev, stride = [], bytearray(width), width + 1
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, up_left = prev[x], prev[x - 1] if x else 0
            if kind == 1: line[x] = (line[x] + left) & 255
            elif kind == 2: line[x] = (line[x] + up) & 255
            elif kind == 3: line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append(line)
        prev = line
    return rows, palette


def read_frame_buffer(path, x, y, w, h):
    """A region of an Xvfb frame buffer (XWD, 32 bits a pixel) as rows of 0xRRGGBB."""
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = header[0], header[7], header[11], header[12]
    masks, colours = header[14:17], header[19]
    assert bits_per_pixel == 32 and masks == (0xFF0000, 0xFF00, 0xFF), "not a 24-bit RGB display"
    pixels = data[header_size + colours * 12:]
    layout = ("<" if byte_order == 0 else ">") + f"{w}I"
    return [[v & 0xFFFFFF for v in struct.unpack_from(layout, pixels, row * bytes_per_line + x * 4)]
            for row in range(y, y + h)]


def picture_faults(window, screen, palette, rect, most=10):
    """Where the window (rows of 0xRRGGBB) differs from the screen shown in
    `rect` = (x, y, w, h) on black: every pixel outside the rect must be black,
    and every screen pixel whose neighbours share its colour must show in its
    own colour at the middle of its place. Gives at most `most` faults."""
    rx, ry, rw, rh = rect
    height, width = len(screen), len(screen[0])
    faults = []
    for y, line in enumerate(window):
        outside = line if not ry <= y < ry + rh else line[:max(rx, 0)] + line[rx + rw:]
        if any(outside):
            faults.append(f"window row {y} is not black outside the picture")
            if len(faults) >= most:
                return faults
    rgb = [(r << 16) | (g << 8) | b for r, g, b in palette]
    for sy in range(1, height - 1):
        above, here, below = screen[sy - 1], screen[sy], screen[sy + 1]
        wy = ry + (2 * sy + 1) * rh // (2 * height)
        for sx in range(1, width - 1):
            colour = here[sx]
            if not (above[sx - 1:sx + 2] == here[sx - 1:sx + 2] == below[sx - 1:sx + 2] ==
                    bytes((colour, colour, colour))):
                continue
            wx = rx + (2 * sx + 1) * rw // (2 * width)
            shown, expected = window[wy][wx], rgb[colour]
            if shown != expected and any(abs((shown >> s & 255) - (expected >> s & 255)) > 2 for s in (16, 8, 0)):
                faults.append(f"screen pixel ({sx}, {sy}) shows at window ({wx}, {wy}) as {shown:06x}, "
                              f"not {expected:06x}")
                if len(faults) >= most:
                    return faults
    return faults
