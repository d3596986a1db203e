"""The smallest PNG writer the art scripts need, standard library only.

Pictures come in as 8-bit RGBA and are written as small as the standard library allows without changing
a decoded pixel: a palette (with its transparency) where the picture has at most 256 colours, and of the
row filters and deflate strategies tried, whichever gives the fewest bytes.
"""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(kind, line, prev, bpp):
    if kind == 0:
        return line
    out = bytearray(len(line))
    for x, value in enumerate(line):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        if kind == 1:
            predicted = a
        elif kind == 2:
            predicted = b
        elif kind == 3:
            predicted = (a + b) >> 1
        else:
            predicted = _paeth(a, b, prev[x - bpp] if x >= bpp else 0)
        out[x] = (value - predicted) & 0xFF
    return bytes(out)


def _cost(filtered):
    """The usual heuristic for a row's filter: the smallest sum of the bytes read as signed."""
    return sum(v if v < 128 else 256 - v for v in filtered)


def _streams(lines, bpp):
    """Candidate filtered images: one filter for every row, and the best filter picked row by row."""
    kinds = (0, 1, 2, 3, 4)
    zero = bytes(len(lines[0]))
    per_kind = {k: [] for k in kinds}
    for y, line in enumerate(lines):
        prev = lines[y - 1] if y else zero
        for k in kinds:
            per_kind[k].append(bytes([k]) + _filtered(k, line, prev, bpp))
    yield from (b"".join(rows) for rows in per_kind.values())
    yield b"".join(min((per_kind[k][y] for k in kinds), key=lambda row: _cost(row[1:]))
                   for y in range(len(lines)))


def _smallest_deflate(streams):
    best = None
    for stream in streams:
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
            packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            packed = packer.compress(stream) + packer.flush()
            if best is None or len(packed) < len(best):
                best = packed
    return best


def _palette_lines(width, pixels):
    """Index rows, the palette and its transparency, or None when the picture has over 256 colours."""
    colours = sorted(set(pixels), key=lambda c: (c[3] == 255, c))  # translucent first: a short tRNS
    if len(colours) > 256:
        return None
    index = {c: i for i, c in enumerate(colours)}
    depth = next(d for d in (1, 2, 4, 8) if len(colours) <= 1 << d)
    per_byte = 8 // depth
    lines = []
    for start in range(0, len(pixels), width):
        line = bytearray()
        for x in range(0, width, per_byte):
            packed = 0
            for k in range(per_byte):
                value = index[pixels[start + x + k]] if x + k < width else 0
                packed = (packed << depth) | value
            line.append(packed)
        lines.append(bytes(line))
    palette = b"".join(bytes(c[:3]) for c in colours)
    alphas = bytes(c[3] for c in colours if c[3] != 255)
    return depth, lines, palette, alphas


def png_bytes(width, height, raw):
    """A PNG file of `raw`: `height` rows, each a filter byte (0) then `width` RGBA pixels."""
    stride = 1 + 4 * width
    rgba = [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]
    pixels = [tuple(line[i:i + 4]) for line in rgba for i in range(0, len(line), 4)]
    indexed = _palette_lines(width, pixels)
    if indexed is None:
        header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
        extra = b""
        data = _smallest_deflate(_streams(rgba, 4))
    else:
        depth, lines, palette, alphas = indexed
        header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
        extra = _chunk(b"PLTE", palette) + (_chunk(b"tRNS", alphas) if alphas else b"")
        data = _smallest_deflate(_streams(lines, 1))
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + extra + _chunk(b"IDAT", data)
            + _chunk(b"IEND", b""))
