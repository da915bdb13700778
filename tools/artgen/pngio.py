"""Minimal PNG writing and reading (8-bit RGBA, no interlace) with zlib."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)


# a filtered byte's cost is its distance from zero as a signed byte
_COST = bytes(v if v < 128 else 256 - v for v in range(256))


def _byte_diff(a, b, stride):
    """(a - b) & 0xff for every byte of two rows at once: the rows as big integers, each byte's
    top bit set in a and cleared in b so that no borrow crosses into the next byte, then the top
    bits put right."""
    high = int.from_bytes(b'\x80' * stride, 'big')
    x = int.from_bytes(a, 'big')
    y = int.from_bytes(b, 'big')
    mask = (1 << (8 * stride)) - 1
    return (((x | high) - (y & ~high & mask)) ^ ((x ^ y ^ mask) & high)).to_bytes(stride, 'big')


def _filter_rows(w, h, rgba):
    """Per row pick None, Sub or Up, whichever has the smallest byte sum."""
    stride = w * 4
    out = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = bytes(rgba[y * stride:(y + 1) * stride])
        left = bytes(4) + row[:-4] if stride else row
        sub = _byte_diff(row, left, stride)
        up = _byte_diff(row, prev, stride)
        best_kind, best = 0, row
        best_cost = sum(row.translate(_COST))
        for kind, cand in ((1, sub), (2, up)):
            cost = sum(cand.translate(_COST))
            if cost < best_cost:
                best_kind, best, best_cost = kind, cand, cost
        out.append(best_kind)
        out += best
        prev = row
    return bytes(out)


def write_png(path, w, h, rgba):
    raw = _filter_rows(w, h, rgba)
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', ihdr) +
            _chunk(b'IDAT', zlib.compress(raw, 9)) + _chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(data)


def read_png(path):
    """Reads the PNGs this tool writes (RGBA8); returns (w, h, bytearray)."""
    with open(path, 'rb') as f:
        data = f.read()
    pos = 8
    idat = b''
    w = h = 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            if depth != 8 or ctype != 6:
                raise ValueError('%s: only 8-bit RGBA is supported' % path)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    out = bytearray(w * h * 4)
    prev = bytearray(stride)
    p = 0
    for y in range(h):
        ft = raw[p]
        row = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = prev[i]
            if ft == 1:
                row[i] = (row[i] + left) & 0xff
            elif ft == 2:
                row[i] = (row[i] + up) & 0xff
            elif ft == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xff
            elif ft == 4:
                ul = prev[i - 4] if i >= 4 else 0
                pa, pb, pc = abs(up - ul), abs(left - ul), abs(left + up - 2 * ul)
                pr = left if pa <= pb and pa <= pc else (up if pb <= pc else ul)
                row[i] = (row[i] + pr) & 0xff
        out[y * stride:(y + 1) * stride] = row
        prev = row
    return w, h, out


class Image:
    """Straight 8-bit RGBA image used for packing frames into atlases."""

    def __init__(self, w, h, data=None):
        self.w, self.h = w, h
        self.data = data if data is not None else bytearray(w * h * 4)

    def blit(self, src, x, y):
        sw = src.w * 4
        for row in range(src.h):
            d = ((y + row) * self.w + x) * 4
            self.data[d:d + sw] = src.data[row * sw:(row + 1) * sw]

    def save(self, path):
        write_png(path, self.w, self.h, self.data)
