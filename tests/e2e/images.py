"""Pictures as rows of RGB bytes: PNG files and X window dumps read with the standard library
alone, and exact search of one picture inside another."""
import struct
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # one bytes object of width * 3 per row

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def crop(self, x, y, width, height):
        return Image(width, height, [row[3 * x:3 * (x + width)] for row in self.rows[y:y + height]])

    def write_ppm(self, path):
        with open(path, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            out.write(b"".join(self.rows))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, channels):
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 0xFF
        rows.append(line)
        previous = line
    return rows


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: what the program's bitmaps and Qt's writer give. The
    alpha channel is dropped; the pictures compared here are opaque."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at = 8
    compressed = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    channels = 3 if color == 2 else 4
    rows = _unfilter(zlib.decompress(compressed), width, height, channels)
    if channels == 4:
        rows = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
    return Image(width, height, [bytes(row) for row in rows])


def read_xwd(data):
    """A dump of a 24-bit TrueColor screen as xwd writes it: three or four bytes a pixel."""
    fields = struct.unpack(">25I", data[:100])
    header_size, version, depth = fields[0], fields[1], fields[3]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colors = fields[19]
    size = bits_per_pixel // 8
    if version != 7 or depth != 24 or size not in (3, 4) or masks != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError("only a 24-bit TrueColor dump is read")
    at = header_size + 12 * colors
    # Least significant byte first puts blue at the lowest address.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (size - 3, size - 2, size - 1)
    rows = []
    for y in range(height):
        line = data[at + y * bytes_per_line:at + y * bytes_per_line + size * width]
        rgb = bytearray(3 * width)
        rgb[0::3] = line[red::size]
        rgb[1::3] = line[green::size]
        rgb[2::3] = line[blue::size]
        rows.append(bytes(rgb))
    return Image(width, height, rows)


def find_all(image, template, limit=64):
    """Every place (x, y) where `template` appears in `image` pixel for pixel, up to `limit`."""
    # The template row with the most colours anchors the search: few false starts.
    anchor = max(range(template.height), key=lambda r: len(set(template.rows[r][i:i + 3]
                                                               for i in range(0, 3 * template.width, 3))))
    needle = template.rows[anchor]
    found = []
    for y in range(anchor, image.height - template.height + anchor + 1):
        row = image.rows[y]
        at = row.find(needle)
        while at != -1:
            if at % 3 == 0:
                x, top = at // 3, y - anchor
                if all(image.rows[top + r][at:at + len(needle)] == template.rows[r]
                       for r in range(template.height)):
                    found.append((x, top))
                    if len(found) >= limit:
                        return found
            at = row.find(needle, at + 1)
    return found


def find(image, template):
    places = find_all(image, template, limit=1)
    return places[0] if places else None
