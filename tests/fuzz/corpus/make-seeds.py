#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs, each named for the shape it gives the reader.

A seed is a starting point, not a test: libFuzzer mutates it, so a seed only has to reach a
branch for the run to explore around it. Each fuzzer gets a valid minimal input, each kind of
damage its reader tells apart, and the sizes at its limits. Run from anywhere; it rewrites the
folders beside it (tests/fuzz/corpus/<fuzzer>/) and removes files that are not its own.
"""
import os
import random
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

RECORD = 32776          # one note record: slot, state, 2 reserved, caret line, 32768 of text
NOTES = 50
RAW = RECORD * NOTES    # 1,638,800 bytes: one raw record file, the largest member read
STAMP = 0x58B16DAF      # 2024-05-17 13:45:30 as MS-DOS date and time


# ---- ZIP building, for layouts and damage the program's writer never makes ----

def deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15, 8)
    return c.compress(data) + c.flush()


class Member:
    def __init__(self, name, data, method=8, **kw):
        self.name = name.encode('latin-1') if isinstance(name, str) else name
        self.data = data
        self.method = method
        self.flags = kw.get('flags', 0)
        self.descriptor = kw.get('descriptor', None)  # None, 'signed', 'unsigned', 'wide'
        self.local_extra = kw.get('local_extra', b'')
        self.central_extra = kw.get('central_extra', b'')
        self.attributes = kw.get('attributes', 0x81A40000)
        self.crc = kw.get('crc', None)          # a wrong CRC-32 in both headers
        self.size = kw.get('size', None)        # a wrong uncompressed size in the central header
        self.local_method = kw.get('local_method', None)


def zip_archive(members, comment=b'', end=None):
    """end: overrides of the end record's fields (disk, central_disk, here, count, size, offset)."""
    out, central = bytearray(), bytearray()
    for m in members:
        payload = deflate(m.data) if m.method == 8 else m.data
        crc = m.crc if m.crc is not None else zlib.crc32(m.data)
        size = m.size if m.size is not None else len(m.data)
        flags = m.flags | (8 if m.descriptor else 0)
        offset = len(out)
        lc, lcs, lus = (0, 0, 0) if m.descriptor else (crc, len(payload), len(m.data))
        local_method = m.local_method if m.local_method is not None else m.method
        out += struct.pack('<IHHHIIIIHH', 0x04034B50, 20, flags, local_method, STAMP, lc, lcs, lus,
                           len(m.name), len(m.local_extra))
        out += m.name + m.local_extra + payload
        if m.descriptor:
            if m.descriptor != 'unsigned':
                out += struct.pack('<I', 0x08074B50)
            if m.descriptor == 'wide':
                out += struct.pack('<IQQ', crc, len(payload), len(m.data))
            else:
                out += struct.pack('<III', crc, len(payload), len(m.data))
        central += struct.pack('<IHHHHIIIIHHHHHII', 0x02014B50, 0x031E, 20, flags, m.method, STAMP,
                               crc, len(payload), size, len(m.name), len(m.central_extra), 0, 0, 0,
                               m.attributes, offset)
        central += m.name + m.central_extra
    fields = dict(disk=0, central_disk=0, here=len(members), count=len(members),
                  size=len(central), offset=len(out))
    fields.update(end or {})
    out += central
    out += struct.pack('<IHHHHIIH', 0x06054B50, fields['disk'], fields['central_disk'],
                       fields['here'], fields['count'], fields['size'], fields['offset'], len(comment))
    return bytes(out + comment)


# ---- note text and raw records ----

WORDS = ('the meeting notes for Tuesday call Anna about invoice budget project review garden '
         'tomatoes buy milk bread and remember to water plants draft chapter seven ideas holiday '
         'train tickets Lisbon library books return before Friday').split()


def note_text(rng, length):
    text, capital = [], True
    size = 0
    while size < length:
        w = rng.choice(WORDS)
        if capital:
            w = w.capitalize()
        capital = False
        c = rng.randrange(100)
        w += '. ' if c < 6 else '.\r\n' if c < 9 else ', ' if c < 11 else ' '
        capital = c < 9
        text.append(w)
        size += len(w)
    return ''.join(text)[:length].encode('latin-1')


def record(slot, state, text, caret=0):
    body = text[:RECORD - 8]
    return struct.pack('<BBHi', slot, state, 0, caret) + body + b'\0' * (RECORD - 8 - len(body))


def raw_image(rng):
    states = (0, 1, 2)
    return b''.join(record(n + 1, states[n % 3], note_text(rng, 40 + n * 7), n % 5)
                    for n in range(NOTES))


def damaged(archive, region, hits, rng):
    """Bytes overwritten with random values at random places of region (start, stop)."""
    b = bytearray(archive)
    for _ in range(hits):
        b[rng.randrange(*region)] = rng.randrange(256)
    return bytes(b)


def central_offset(archive):
    return struct.unpack_from('<I', archive, len(archive) - 22 + 16)[0]


# ---- the seeds of each fuzzer ----

def zip_seeds():
    rng = random.Random(6)
    text = note_text(rng, 4000)
    good = zip_archive([Member('Work.qmn', text)])
    cd = central_offset(good)
    fake_end = zip_archive([])
    return {
        'deflated-member.zip': good,
        'empty-archive.zip': zip_archive([]),
        'data-descriptors-signed-unsigned-wide.zip': zip_archive([
            Member('a.txt', text[:700], descriptor='signed'),
            Member('b.txt', text[700:1400], method=0, descriptor='unsigned'),
            Member('c.txt', text[1400:2100], descriptor='wide')]),
        'extra-fields-differ.zip': zip_archive([Member(
            'x.txt', text[:300], local_extra=b'UT\x09\x00\x03' + bytes(range(1, 9)),
            central_extra=b'UT\x05\x00\x03\x01\x02\x03\x04')]),
        'comment-holding-an-end-record.zip': zip_archive(
            [Member('Work.qmn', text[:300])], comment=b'note ' + fake_end + b' end of comment'),
        'folders-before-the-file.zip': zip_archive([
            Member('notes/', b'', method=0), Member('Attic', b'', method=0, attributes=0x10),
            Member('notes\\old\\', b'', method=0), Member('notes/Work.qmn', text[:400])]),
        # Bad CRC-32, encrypted, an unknown method and a stored size that is not the data's:
        # each fails on extraction, so one archive reaches all four.
        'damaged-members.zip': zip_archive([
            Member('crc.txt', text[:200], crc=0xDEADBEEF),
            Member('secret.txt', text[:200], flags=1),
            Member('bzip2.txt', text[:200], method=12),
            Member('stored.txt', text[:200], method=0, size=150)]),
        # Headers that say less than the stream holds: past the limit, and within it.
        'header-sizes-below-the-streams.zip': zip_archive([
            Member('Bomb.qmn', bytes(2 << 20), size=1000), Member('m.txt', b'q' * 5000, size=1000)]),
        'members-at-and-above-the-limit.zip': zip_archive(
            [Member('Work.qmn', bytes(RAW)), Member('Big.qmn', bytes(RAW + 1))]),
        # A local header without its signature, one past the data, one whose method differs from
        # the central header's, and a data descriptor that does not match.
        'damaged-local-headers.zip': local_damage(text),
        'zip64-end-record.zip': zip_archive([Member('Work.qmn', text[:200])], end={'offset': 0xFFFFFFFF}),
        'split-archive.zip': zip_archive([Member('Work.qmn', text[:200])], end={'disk': 1}),
        'central-directory-past-the-end.zip': zip_archive([Member('Work.qmn', text[:200])],
                                                          end={'size': 0x7000}),
        'bad-central-signature.zip': patched(good, cd, b'PK\x01\x03'),
        # Bytes overwritten at random, as damage on a disk or in a transfer leaves them.
        'random-bytes-in-the-deflate-data.zip': damaged(good, (30 + 8, cd), 3, rng),
    }


def patched(archive, at, data):
    return archive[:at] + data + archive[at + len(data):]


def local_damage(text):
    members = [Member('sig.txt', text[:100]), Member('past.txt', text[:100]),
               Member('method.txt', text[:100], local_method=0),
               Member('descriptor.txt', text[:100], descriptor='signed')]
    a = zip_archive(members)
    a = patched(a, 0, b'PK\x03\x05')
    cd = central_offset(a)
    # The second central entry's local header offset: right at the central directory.
    second = cd + 46 + len('sig.txt')
    a = patched(a, second + 42, struct.pack('<I', cd))
    # The data descriptor (signature, CRC-32, two sizes) ends at the central directory.
    return patched(a, cd - 12, struct.pack('<I', 0x12345678))


def cut_stream(good):
    """The central header's compressed size halved: the stream ends early."""
    cd = central_offset(good)
    b = bytearray(good)
    size = struct.unpack_from('<I', b, cd + 20)[0]
    struct.pack_into('<I', b, cd + 20, size // 2)
    return bytes(b)


def archive_seeds():
    # First byte: bits 0-2 the archive's name (0 Work.qmz, 1 my.notes.qmz, 2 Work.qmn, 4 NoDot),
    # bit 3 a stale output file already there, bit 4 a relative path.
    rng = random.Random(9)
    pad = raw_image(rng)
    small = record(1, 0, b'One note\r\nand its text')
    stale, relative = 8, 16
    good = zip_archive([Member('Work.qmn', small)])
    return {
        'full-pad.qmz': bytes([0]) + zip_archive([Member('Work.qmn', pad)]),
        'stored-member-stale-output-relative-path.qmz':
            bytes([0 | stale | relative]) + zip_archive([Member('Work.qmn', small, method=0)]),
        'member-in-a-folder.qmz': bytes([0]) + zip_archive(
            [Member('notes/', b'', method=0), Member('notes/WORK.QMN', small)]),
        'member-found-by-its-size.qmz': bytes([1 | stale]) + zip_archive(
            [Member('readme.txt', b'Read me first.\r\n'), Member('notes.bin', small * 2)]),
        'two-members-of-pad-size.qmz': bytes([1]) + zip_archive(
            [Member('one.bin', small), Member('two.bin', small)]),
        'archive-named-like-its-output.qmz': bytes([2 | stale]) + zip_archive([Member('Work.qmn', small)]),
        'no-dot-in-the-name.qmz': bytes([4]) + zip_archive([Member('qmn', small)]),
        'member-above-a-raw-file.qmz': bytes([0 | stale]) + zip_archive([Member('Work.qmn', bytes(RAW + 1))]),
        'member-with-a-bad-crc.qmz': bytes([0 | stale]) + zip_archive([Member('Work.qmn', small, crc=1)]),
        'only-a-folder.qmz': bytes([0]) + zip_archive([Member('Work.qmn/', b'', method=0)]),
        'not-an-archive.qmz': bytes([0]) + b'Just some text, not an archive.\r\n',
        'member-with-a-data-descriptor-and-bytes-after-the-archive.qmz': bytes([0]) + zip_archive(
            [Member('Work.qmn', small, descriptor='signed')]) + b'trailing bytes',
        'cut-in-the-central-directory.qmz': bytes([0 | stale]) + good[:central_offset(good) + 30],
        'cut-deflate-stream.qmz': bytes([0 | stale]) + cut_stream(good),
    }


def padfile_seeds():
    # First byte F0: the rest is every one of the 50 records; F1: the rest repeated past a whole
    # raw record file; anything else: the file as it is.
    urgent = record(1, 1, b'Urgent\r\nline two\r\nline three', caret=2)
    completed = record(2, 2, b'Done: ' + b'x' * 60 + b'\r\nafter the title')
    full_text = struct.pack('<BBHi', 3, 0, 0, 0) + b'T' * (RECORD - 8)  # no terminating zero
    return {
        'every-record-urgent.bin': b'\xF0' + urgent,
        'every-record-completed-long-title.bin': b'\xF0' + completed,
        'every-record-text-field-full.bin': b'\xF0' + full_text,
        'every-record-unknown-state.bin': b'\xF0' + record(9, 7, b'\tTabbed\nLF only\rCR only', caret=99),
        'past-a-whole-file.bin': b'\xF1' + urgent[:40],
        'one-whole-record.bin': b'\x00' + urgent,
        'a-record-and-a-part.bin': b'\x00' + completed + urgent[:100],
        'less-than-a-record.bin': b'\x00' + urgent[:37],
        'empty-file.bin': b'\x00',
    }


SETTINGS_ALL = (
    '[EnglishLang]=1\r\n[Theme]=Classic\r\n[ThemeFile]=.\\Themes\\Blue.rgb\r\n[Topmost]=0\r\n'
    '[OpenLast]=1\r\n[AutoStart]=0\r\n[RememberSizePos]=1\r\n[SystemTray]=1\r\n[Alphablend]=0\r\n'
    '[Sticky]=0\r\n[StartInTray]=0\r\n[UseHotkey]=1\r\n[HotkeyMod]=3\r\n[HotkeyVk]=81\r\n'
    '[Left]=100\r\n[Top]=80\r\n[Width]=640\r\n[Height]=480\r\n[PadFile]=.\\Work.qmz\r\n'
    '[Font]=Courier New\r\n[FontSize]=10\r\n[Fontweight]=400\r\n[Fontflags]=0\r\n'
    '[Browser]=C:\\Program Files\\Browser\\browser.exe\r\n[BrowserAlways]=0\r\n'
    '[onStartHideMain]=0\r\n[UseSysDate]=1\r\n[UseLongDate]=0\r\n[UseSysTime]=1\r\n'
    '[DateFirst]=1\r\n[MRU 1]=.\\Work.qmz\r\n[MRU 2]=C:\\Pads\\Home.qmz\r\n[MRU 3]=\r\n'
    '[MRU 4]=\r\n[MRU 5]=\r\n[LoupeWidth]=200\r\n[LoupeHeight]=150\r\n[ExportDir]=.\\\r\n'
    '[AudioDir]=C:\\Recordings\\\r\n[presetMP3]=--preset standard\r\n[presetWAV]=44100\r\n')


def settings_seeds():
    lines = SETTINGS_ALL.split('\r\n')[:-1]
    return {
        'every-key.ini': SETTINGS_ALL,
        'lf-only-lines.ini': '\n'.join(lines) + '\n',
        'cr-only-lines.ini': '\r'.join(lines) + '\r',
        'no-line-end-at-the-end.ini': '[EnglishLang]=0\r\n[Theme]=Ocean',
        'blanks-around-keys-and-values.ini':
            ' \t[Theme] = \t Dark Night \t\r\n\t[Font]=\tArial\t\r\n   [MRU 5]=\t.\\b.qmz\t\r\n',
        'relative-folders.ini':
            '[ThemeFile]=.\\Themes\\Blue.rgb\r\n[PadFile]=.\\notes.qmz\r\n[MRU 1]=.\\a.qmz\r\n'
            '[MRU 2]=.\\sub\\b.qmz\r\n[ExportDir]=.\\\r\n[AudioDir]=.\\Rec\\\r\n'
            '[ThemeFile]=.\\Other\\x.rgb\r\n',
        'numbers-past-int-fractions-and-signs.ini':
            '[HotkeyVk]=99999999999\r\n[Fontflags]=-2.5\r\n[FontSize]= 9.6 \r\n'
            '[LoupeWidth]=  -12.4\r\n[Left]=-2147483649\r\n[Topmost]=1e3\r\n[Sticky]=.5\r\n'
            '[UseHotkey]=5.\r\n[HotkeyMod]=3.x\r\n[DateFirst]=-\r\n[Fontweight]=-x\r\n',
        'key-without-value-and-two-keys-on-a-line.ini':
            '[Theme]\r\n[Topmost][Sticky]=1\r\n[topmost]=1\r\n[Unknown]=7\r\n\r\n',
        'bracket-in-a-value.ini': '[MRU 1]=C:\\[Top]\\a.qmz\r\n[Font]=[Theme]=Odd\r\n',
        'alphablend-on.ini': '[Alphablend]=1\r\n[EnglishLang]=0\r\n',
    }


def settings_file_seeds():
    seeds = settings_seeds()
    # FF FE at the start: the fuzzer stretches the file past the size limit.
    seeds['too-large.ini'] = '\xff\xfe[EnglishLang]=1\r\n'
    return seeds


def theme_seeds():
    ten = ['14599344', '14745599', '4678655', '3145645', '5197615', '15792895', '0', '13499135',
           '0', '10526880']
    return {
        'ten-colours.rgb': '\r\n'.join(ten) + '\r\n',
        'lf-only-lines.rgb': '\n'.join(ten) + '\n',
        'cr-only-lines.rgb': '\r'.join(ten),
        'signs-fractions-and-blanks.rgb': ' 16777215\n-1\r 255.5\n\t65280 \n.7\n-.5\n12.4\n-0\n007\n1e3\n',
        'past-24-bits-and-int.rgb': '2147483648\r\n99999999999\r\n-2147483649\r\n16777216\r\n'
                                    '4294967295\r\n000000000000123\r\n',
        'fewer-than-ten-lines.rgb': '123\r\n456',
        'words-not-numbers.rgb': 'abc\r\nred\r\n#FF0000\r\n0x10\r\n-\r\n5.\r\n3.x\r\n-x\r\n\r\n',
        'more-than-ten-lines.rgb': '\r\n'.join(str(n * 1111) for n in range(1, 14)) + '\r\n',
        'empty.rgb': '',
    }


def handover_seeds():
    # First byte % 3: 0 the hand-over file's bytes, 1 a second copy's command line, 2 the first
    # copy's command line.
    long_path = 'C:\\' + 'Deep\\' * 900 + 'Work.qmz'  # past the 4 KB the running copy reads
    return {
        'file-one-line': '\x00C:\\Pads\\Work.qmz\r\n',
        'file-two-lines-lf': '\x00D:\\First.qmz\nD:\\Second.qmz\r\n',
        'file-cr-only': '\x00D:\\First.qmz\rD:\\Second.qmz',
        'file-no-line-end': '\x00C:\\Pads\\Work.qmz',
        'file-longer-than-the-read': '\x00' + long_path + '\r\n',
        'second-copy-quoted-path-with-blanks': '\x01  "C:\\My Pads\\Work.qmz"  ',
        'second-copy-upper-case-extension': '\x01C:\\Pads\\Notes.QMZ',
        'second-copy-not-a-padfile': '\x01C:\\Pads\\Work.txt',
        'second-copy-no-arguments': '\x01',
        'second-copy-only-quotes': '\x01 "" ',
        'second-copy-line-break-in-the-path': '\x01C:\\Pads\\a\r\nb.qmz',
        'second-copy-path-longer-than-the-read': '\x01' + long_path,
        'first-copy': '\x02"C:\\Pads\\Work.qmz"',
    }


FUZZERS = {
    'zip_fuzz': zip_seeds,
    'archive_fuzz': archive_seeds,
    'padfile_fuzz': padfile_seeds,
    'settings_fuzz': settings_seeds,
    'settings_file_fuzz': settings_file_seeds,
    'theme_fuzz': theme_seeds,
    'handover_fuzz': handover_seeds,
}


def main():
    for fuzzer, make in FUZZERS.items():
        folder = os.path.join(HERE, fuzzer)
        os.makedirs(folder, exist_ok=True)
        seeds = make()
        for name in os.listdir(folder):
            if name not in seeds:
                os.remove(os.path.join(folder, name))
        for name, data in seeds.items():
            if isinstance(data, str):
                data = data.encode('latin-1')
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
        print(f'{fuzzer}: {len(seeds)} seeds', file=sys.stderr)


if __name__ == '__main__':
    main()
