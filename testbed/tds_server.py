#!/usr/bin/env python3
"""A TDS 7.x test server for the Quorvane tests (see testbed/README.md).

Written from Microsoft's protocol description of TDS (MS-TDS) and the
SQL Server catalog procedure documentation. It serves procedures described
in JSON catalog files, answers the catalog procedures a driver sends for
SQLProcedures and SQLProcedureColumns, runs the described procedures,
keeps transactions, honours attention, and logs every request as one JSON
line. It is a test double: never installed, never run outside the tests.

    tds_server.py --catalog FILE [--catalog FILE...] --log FILE
                  --port-file FILE [--pid-file FILE]
"""
import argparse
import copy
import datetime
import decimal
import json
import os
import re
import select
import socket
import struct
import sys
import threading
import time

# Packet types (MS-TDS 2.2.3.1.1)
PKT_SQL_BATCH = 1
PKT_RPC = 3
PKT_REPLY = 4
PKT_ATTENTION = 6
PKT_TRANSACTION_MANAGER = 14
PKT_LOGIN7 = 16
PKT_PRELOGIN = 18

# Tokens (MS-TDS 2.2.7)
TOK_COLMETADATA = 0x81
TOK_ERROR = 0xAA
TOK_INFO = 0xAB
TOK_RETURNVALUE = 0xAC
TOK_LOGINACK = 0xAD
TOK_ROW = 0xD1
TOK_ENVCHANGE = 0xE3
TOK_DONE = 0xFD
TOK_DONEPROC = 0xFE
TOK_DONEINPROC = 0xFF
TOK_RETURNSTATUS = 0x79

DONE_FINAL = 0x00
DONE_MORE = 0x01
DONE_ERROR = 0x02
DONE_COUNT = 0x10
DONE_ATTN = 0x20

# Well-known procedure ids of an RPC request (MS-TDS 2.2.6.6)
PROC_IDS = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
            5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch",
            8: "sp_cursoroption", 9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare",
            12: "sp_execute", 13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}

# Latin1_General_CI_AS: LCID 0x0409, compare flags, sort id 52
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])

TDS_VERSIONS = {0x71000001: "7.1", 0x72090002: "7.2", 0x730A0003: "7.3", 0x730B0003: "7.3",
                0x74000004: "7.4"}


class TdsError(Exception):
    """A server error message: number, severity class, text."""

    def __init__(self, number, text, severity=16, state=1):
        super().__init__(text)
        self.number = number
        self.text = text
        self.severity = severity
        self.state = state


class Cancelled(Exception):
    """The client sent an attention while a request ran."""


class Disconnected(Exception):
    pass


# ---------------------------------------------------------------- types

class SqlType:
    """One SQL Server data type: its catalog row values and its wire form."""

    def __init__(self, declared):
        text = declared.strip().lower()
        base, args = text, []
        if "(" in text:
            base, rest = text.split("(", 1)
            base = base.strip()
            args = [a.strip() for a in rest.rstrip(")").split(",")]
        self.base = base
        self.declared = declared
        length = args[0] if args else None
        if base in ("varchar", "nvarchar", "char", "nchar", "varbinary", "binary"):
            self.size = 8000 if length == "max" else int(length or 1)
            if base.startswith("n") and length != "max":
                self.size = int(length or 1)
        self.precision = int(args[0]) if base in ("decimal", "numeric") and args else 18
        self.scale = int(args[1]) if base in ("decimal", "numeric") and len(args) > 1 else 0
        if base not in TYPE_ROWS:
            raise ValueError("unknown type " + declared)

    def catalog(self, odbc_ver):
        """(DATA_TYPE, TYPE_NAME, PRECISION, LENGTH, SCALE, RADIX, SQL_DATA_TYPE,
        SQL_DATETIME_SUB, CHAR_OCTET_LENGTH, SS_DATA_TYPE)"""
        row = TYPE_ROWS[self.base]
        data_type, prec, length, scale, radix, ss_type = row
        sql_data_type, sub = data_type, None
        octet = None
        if self.base in ("varchar", "char", "varbinary", "binary"):
            prec = length = octet = self.size
        elif self.base in ("nvarchar", "nchar"):
            prec, length, octet = self.size, 2 * self.size, 2 * self.size
        elif self.base in ("decimal", "numeric"):
            prec, length, scale = self.precision, self.precision + 2, self.scale
        elif self.base in ("text", "ntext"):
            octet = length
        if self.base in ("datetime", "smalldatetime"):
            sql_data_type, sub = 9, 3
            if odbc_ver >= 3:
                data_type = 93
        return (data_type, self.base, prec, length, scale, radix, sql_data_type, sub, octet,
                ss_type)

    # -- wire form (MS-TDS 2.2.5.4 data type definitions)
    def type_info(self):
        b = self.base
        if b in ("int", "smallint", "tinyint", "bigint"):
            return bytes([0x26, INT_SIZES[b]])
        if b == "bit":
            return bytes([0x68, 1])
        if b in ("float", "real"):
            return bytes([0x6D, 8 if b == "float" else 4])
        if b in ("datetime", "smalldatetime"):
            return bytes([0x6F, 8 if b == "datetime" else 4])
        if b == "money":
            return bytes([0x6E, 8])
        if b in ("decimal", "numeric"):
            return bytes([0x6A if b == "decimal" else 0x6C, decimal_size(self.precision),
                          self.precision, self.scale])
        if b in ("varchar", "char", "text"):
            size = 8000 if b == "text" else self.size
            return bytes([0xA7 if b != "char" else 0xAF]) + struct.pack("<H", size) + COLLATION
        if b in ("nvarchar", "nchar", "ntext"):
            size = 8000 if b == "ntext" else 2 * self.size
            return bytes([0xE7 if b != "nchar" else 0xEF]) + struct.pack("<H", size) + COLLATION
        if b in ("varbinary", "binary"):
            return bytes([0xA5 if b == "varbinary" else 0xAD]) + struct.pack("<H", self.size)
        raise ValueError("no wire form for " + self.declared)

    def value(self, v):
        b = self.base
        if b in ("varchar", "char", "text", "nvarchar", "nchar", "ntext", "varbinary", "binary"):
            if v is None:
                return b"\xff\xff"
            if b in ("varbinary", "binary"):
                data = bytes.fromhex(v)
            elif b in ("nvarchar", "nchar", "ntext"):
                data = str(v).encode("utf-16-le")
            else:
                data = str(v).encode("cp1252", "replace")
            return struct.pack("<H", len(data)) + data
        if v is None:
            return b"\x00"
        if b in ("int", "smallint", "tinyint", "bigint"):
            n = INT_SIZES[b]
            return bytes([n]) + int(v).to_bytes(n, "little", signed=b != "tinyint")
        if b == "bit":
            return b"\x01" + (b"\x01" if v else b"\x00")
        if b == "float":
            return b"\x08" + struct.pack("<d", float(v))
        if b == "real":
            return b"\x04" + struct.pack("<f", float(v))
        if b == "money":
            units = int(decimal.Decimal(str(v)) * 10000)
            return b"\x08" + struct.pack("<iI", units >> 32, units & 0xFFFFFFFF)
        if b in ("decimal", "numeric"):
            d = decimal.Decimal(str(v)).scaleb(self.scale).to_integral_value()
            size = decimal_size(self.precision)
            return (bytes([size, 1 if d >= 0 else 0]) + int(abs(d)).to_bytes(size - 1, "little"))
        if b in ("datetime", "smalldatetime"):
            t = datetime.datetime.fromisoformat(str(v))
            delta = t - datetime.datetime(1900, 1, 1)
            secs = delta.seconds + delta.microseconds / 1e6
            if b == "smalldatetime":
                return b"\x04" + struct.pack("<HH", delta.days, int(secs // 60))
            return b"\x08" + struct.pack("<iI", delta.days, int(round(secs * 300)))
        raise ValueError("no wire form for " + self.declared)


INT_SIZES = {"tinyint": 1, "smallint": 2, "int": 4, "bigint": 8}

# base type: DATA_TYPE (ODBC 2), PRECISION, LENGTH, SCALE, RADIX, SS_DATA_TYPE
TYPE_ROWS = {
    "int": (4, 10, 4, 0, 10, 38), "smallint": (5, 5, 2, 0, 10, 38),
    "tinyint": (-6, 3, 1, 0, 10, 38), "bigint": (-5, 19, 8, 0, 10, 108),
    "bit": (-7, 1, 1, None, None, 50), "float": (6, 53, 8, None, 2, 109),
    "real": (7, 24, 4, None, 2, 109), "money": (3, 19, 21, 4, 10, 110),
    "decimal": (3, 18, 20, 0, 10, 106), "numeric": (2, 18, 20, 0, 10, 108),
    "datetime": (11, 23, 16, 3, None, 111), "smalldatetime": (11, 16, 16, 0, None, 111),
    "varchar": (12, 0, 0, None, None, 39), "char": (1, 0, 0, None, None, 47),
    "nvarchar": (-9, 0, 0, None, None, 39), "nchar": (-8, 0, 0, None, None, 47),
    "varbinary": (-3, 0, 0, None, None, 37), "binary": (-2, 0, 0, None, None, 45),
    "text": (-1, 2147483647, 2147483647, None, None, 35),
    "ntext": (-10, 1073741823, 2147483646, None, None, 35),
}


def decimal_size(precision):
    return 5 if precision <= 9 else 9 if precision <= 19 else 13 if precision <= 28 else 17


# ---------------------------------------------------------------- catalog

class Procedure:
    def __init__(self, d):
        self.owner = d.get("owner", "dbo")
        self.name = d["name"]
        self.group = int(d.get("group", 1))
        self.parameters = []
        for p in d.get("parameters", []):
            q = dict(p)
            q["sqltype"] = SqlType(p["type"])
            self.parameters.append(q)
        self.return_status = int(d.get("return_status", 0))
        self.result_sets = []
        for rs in d.get("result_sets", []):
            cols = [(c["name"], SqlType(c["type"]), bool(c.get("nullable", True)))
                    for c in rs["columns"]]
            self.result_sets.append((cols, rs.get("rows", [])))
        self.writes = bool(d.get("writes", False))
        self.delay = float(d.get("delay", 0))
        self.temp_table = bool(d.get("temp_table", False))
        self.error = d.get("error")
        self.only_when = d.get("only_when") or {}

    def answers(self, params):
        """Whether a call with these parameters gets the result sets: every
        parameter of only_when was sent with that value (by name, or by
        position when sent without one)."""
        for wanted, value in self.only_when.items():
            sent = None
            for ordinal, p in enumerate(params):
                if p["name"].lower() == wanted.lower() or (
                        not p["name"] and ordinal < len(self.parameters)
                        and self.parameters[ordinal]["name"].lower() == wanted.lower()):
                    sent = p
            if sent is None or str(sent["value"]).strip() != str(value):
                return False
        return True

    def listed_name(self):
        return "%s;%d" % (self.name, self.group)


class Catalog:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            d = json.load(f)
        self.database = d["database"]
        self.dsn = d.get("dsn")
        self.client_charset = d.get("client_charset", "UTF-8")
        self.aliases = d.get("aliases", [])
        self.server_name = d.get("server_name", "Microsoft SQL Server")
        self.server_version = d.get("server_version", [16, 0, 1000])
        self.default_schema = d.get("default_schema", "dbo")
        self.user_schemas = d.get("user_schemas", {})
        self.procedures = [Procedure(p) for p in d.get("procedures", [])]
        for g in d.get("generated", []):
            for i in range(int(g.get("first", 1)), int(g.get("first", 1)) + int(g["count"])):
                p = dict(g["template"])
                p["name"] = g["name_format"] % i
                self.procedures.append(Procedure(p))

    def schema_of(self, user):
        """The default schema of a login user."""
        return self.user_schemas.get(user, self.default_schema)

    def find(self, owner, name, group=None, user=""):
        """The procedure a call by (possibly qualified) name reaches: an owner
        given, else the caller's default schema's, else dbo's."""
        for schema in ([owner] if owner else [self.schema_of(user), "dbo"]):
            for p in self.procedures:
                if (p.owner.lower() == schema.lower() and p.name.lower() == name.lower()
                        and (group is None or p.group == group)):
                    return p
        return None


def like(pattern, text):
    """T-SQL LIKE, case-insensitive: % any run, _ one character, [...] a set."""
    p, t = pattern.lower(), text.lower()
    memo = {}

    def match(i, j):
        key = (i, j)
        if key in memo:
            return memo[key]
        if i == len(p):
            r = j == len(t)
        elif p[i] == "%":
            r = match(i + 1, j) or (j < len(t) and match(i, j + 1))
        elif j == len(t):
            r = False
        elif p[i] == "_":
            r = match(i + 1, j + 1)
        elif p[i] == "[" and "]" in p[i + 2:] or p[i:i + 2] == "[]":
            close = p.index("]", i + 2) if p[i + 1] != "]" else p.index("]", i + 2)
            body = p[i + 1:close]
            negate = body.startswith("^") and len(body) > 1
            if negate:
                body = body[1:]
            hit, k = False, 0
            while k < len(body):
                if k + 2 < len(body) and body[k + 1] == "-":
                    hit = hit or body[k] <= t[j] <= body[k + 2]
                    k += 3
                else:
                    hit = hit or body[k] == t[j]
                    k += 1
            r = (hit != negate) and match(close + 1, j + 1)
        else:
            r = p[i] == t[j] and match(i + 1, j + 1)
        memo[key] = r
        return r

    if "%" not in p and "_" not in p and "[" not in p:
        return p == t
    return match(0, 0)


# ---------------------------------------------------------------- encoding

def b_varchar(s):
    data = s.encode("utf-16-le")
    return bytes([len(data) // 2]) + data


def us_varchar(s):
    data = s.encode("utf-16-le")
    return struct.pack("<H", len(data) // 2) + data


def done(token, status, count=0, cmd=0xC1):
    return struct.pack("<BHHQ", token, status, cmd, count)


def envchange(kind, new, old):
    body = bytes([kind]) + new + old
    return struct.pack("<BH", TOK_ENVCHANGE, len(body)) + body


def message_token(token, number, text, severity, state, server, proc="", line=1):
    body = (struct.pack("<iBB", number, state, severity) + us_varchar(text) + b_varchar(server)
            + b_varchar(proc) + struct.pack("<i", line))
    return struct.pack("<BH", token, len(body)) + body


def colmetadata(columns):
    out = [struct.pack("<BH", TOK_COLMETADATA, len(columns))]
    for name, sqltype, nullable in columns:
        flags = 0x01 if nullable else 0x00
        flags |= 0x08  # updateable unknown
        out.append(struct.pack("<IH", 0, flags) + sqltype.type_info() + b_varchar(name))
    return b"".join(out)


def rows_bytes(columns, rows):
    types = [c[1] for c in columns]
    out = []
    for r in rows:
        out.append(bytes([TOK_ROW]))
        for t, v in zip(types, r):
            out.append(t.value(v))
    return b"".join(out)


# ---------------------------------------------------------------- decoding

class Reader:
    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("request ends early")
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def b_varchar(self):
        return self.take(2 * self.u8()).decode("utf-16-le")

    def us_varchar(self):
        return self.take(2 * self.u16()).decode("utf-16-le")

    def at_end(self):
        return self.pos >= len(self.data)


def skip_all_headers(r, version):
    """ALL_HEADERS precedes batches, RPCs and transaction requests from 7.2 on;
    returns the transaction descriptor it carries (or None)."""
    if version < 0x72000000:
        return None
    start = r.pos
    total = r.u32()
    descriptor = None
    while r.pos < start + total:
        length = r.u32()
        kind = r.u16()
        body = r.take(length - 6)
        if kind == 2:
            descriptor = body[:8]
    r.pos = start + total
    return descriptor


def read_type_info(r):
    """Returns (type byte, info dict) of a TYPE_INFO (MS-TDS 2.2.5.6)."""
    t = r.u8()
    info = {"t": t}
    if t in (0x30, 0x32, 0x34, 0x38, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x7A, 0x7F, 0x1F):
        info["fixed"] = {0x30: 1, 0x32: 1, 0x34: 2, 0x38: 4, 0x3A: 4, 0x3B: 4, 0x3C: 8,
                         0x3D: 8, 0x3E: 8, 0x7A: 4, 0x7F: 8, 0x1F: 0}[t]
    elif t in (0x26, 0x68, 0x6D, 0x6E, 0x6F, 0x24):
        info["len"] = r.u8()
    elif t in (0x6A, 0x6C, 0x37, 0x3F):
        info["len"] = r.u8()
        info["prec"] = r.u8()
        info["scale"] = r.u8()
    elif t == 0x28:
        pass
    elif t in (0x29, 0x2A, 0x2B):
        info["scale"] = r.u8()
    elif t in (0xA7, 0xAF, 0xE7, 0xEF):
        info["max"] = r.u16()
        info["collation"] = r.take(5)
    elif t in (0xA5, 0xAD):
        info["max"] = r.u16()
    elif t in (0x23, 0x63, 0x22):
        info["max"] = r.u32()
        if t != 0x22:
            r.take(5)
    else:
        raise ValueError("parameter type 0x%02x not understood" % t)
    return t, info


def read_plp(r):
    total = struct.unpack("<Q", r.take(8))[0]
    if total == 0xFFFFFFFFFFFFFFFF:
        return None
    chunks = []
    while True:
        n = r.u32()
        if n == 0:
            break
        chunks.append(r.take(n))
    return b"".join(chunks)


def read_value(r, t, info):
    if "fixed" in info:
        raw = r.take(info["fixed"])
        return decode_fixed(t, raw)
    if t == 0x28:
        n = r.u8()
        if n == 0:
            return None
        days = int.from_bytes(r.take(n), "little")
        return str(datetime.date(1, 1, 1) + datetime.timedelta(days=days))
    if t in (0x29, 0x2A, 0x2B):
        n = r.u8()
        return None if n == 0 else r.take(n).hex()
    if t in (0x26, 0x68, 0x6D, 0x6E, 0x6F, 0x24, 0x6A, 0x6C, 0x37, 0x3F):
        n = r.u8()
        if n == 0:
            return None
        raw = r.take(n)
        if t == 0x26:
            return int.from_bytes(raw, "little", signed=n != 1)
        if t == 0x68:
            return raw[0] != 0
        if t == 0x6D:
            return struct.unpack("<d" if n == 8 else "<f", raw)[0]
        if t in (0x6A, 0x6C, 0x37, 0x3F):
            v = decimal.Decimal(int.from_bytes(raw[1:], "little")).scaleb(-info["scale"])
            return str(v if raw[0] else -v)
        if t == 0x6F:
            if n == 4:
                days, minutes = struct.unpack("<HH", raw)
                return str(datetime.datetime(1900, 1, 1)
                           + datetime.timedelta(days=days, minutes=minutes))
            days, ticks = struct.unpack("<iI", raw)
            return str(datetime.datetime(1900, 1, 1)
                       + datetime.timedelta(days=days, milliseconds=ticks * 10 / 3))
        if t == 0x6E:
            if n == 4:
                return str(decimal.Decimal(struct.unpack("<i", raw)[0]) / 10000)
            hi, lo = struct.unpack("<iI", raw)
            return str(decimal.Decimal((hi << 32) | lo) / 10000)
        return raw.hex()
    if t in (0xA7, 0xAF, 0xE7, 0xEF, 0xA5, 0xAD):
        if info["max"] == 0xFFFF:
            raw = read_plp(r)
        else:
            n = r.u16()
            raw = None if n == 0xFFFF else r.take(n)
        if raw is None:
            return None
        if t in (0xE7, 0xEF):
            return raw.decode("utf-16-le", "replace")
        if t in (0xA7, 0xAF):
            return raw.decode("cp1252", "replace")
        return raw.hex()
    if t in (0x23, 0x63, 0x22):
        # In a request the long types carry no text pointer: a length, the data
        n = r.u32()
        if n == 0xFFFFFFFF:
            return None
        raw = r.take(n)
        if t == 0x22:
            return raw.hex()
        return raw.decode("utf-16-le" if t == 0x63 else "cp1252", "replace")
    raise ValueError("value of type 0x%02x not understood" % t)


def decode_fixed(t, raw):
    if t in (0x30,):
        return raw[0]
    if t in (0x32,):
        return raw[0] != 0
    if t in (0x34, 0x38, 0x7F):
        return int.from_bytes(raw, "little", signed=True)
    if t == 0x3E:
        return struct.unpack("<d", raw)[0]
    if t == 0x3B:
        return struct.unpack("<f", raw)[0]
    return raw.hex() if raw else None


def parse_rpc(data, version):
    r = Reader(data)
    descriptor = skip_all_headers(r, version)
    n = r.u16()
    if n == 0xFFFF:
        pid = r.u16()
        name = PROC_IDS.get(pid, "proc#%d" % pid)
    else:
        name = r.take(2 * n).decode("utf-16-le")
    r.u16()  # option flags
    params = []
    while not r.at_end():
        if data[r.pos] in (0x80, 0xFF):
            break  # a second RPC of a batch: not used by the tests' drivers
        pname = r.b_varchar()
        status = r.u8()
        t, info = read_type_info(r)
        value = read_value(r, t, info)
        params.append({"name": pname, "output": bool(status & 1), "value": value,
                       "wire_type": t, "info": info})
    return name, params, descriptor


def split_name(name):
    """[db].[owner].[name] or db..name into (owner, name, group)."""
    parts, cur, i, bracket = [], "", 0, False
    while i < len(name):
        c = name[i]
        if bracket:
            if c == "]":
                if name[i + 1:i + 2] == "]":
                    cur += "]"
                    i += 1
                else:
                    bracket = False
            else:
                cur += c
        elif c == "[":
            bracket = True
        elif c == ".":
            parts.append(cur)
            cur = ""
        else:
            cur += c
        i += 1
    parts.append(cur)
    base = parts[-1]
    owner = parts[-2] if len(parts) >= 2 and parts[-2] else None
    group = None
    if ";" in base:
        base, g = base.rsplit(";", 1)
        if g.strip().isdigit():
            group = int(g)
    return owner, base.strip(), group


# ---------------------------------------------------------------- server

class Server:
    def __init__(self, catalogs, log_path):
        self.catalogs = {}
        for path in catalogs:
            c = Catalog(path)
            self.catalogs[c.database.lower()] = c
            for alias in c.aliases:
                # The same procedures under another database name, DSN and server name
                a = copy.copy(c)
                a.database = alias["database"]
                a.dsn = alias.get("dsn")
                a.server_name = alias.get("server_name", c.server_name)
                a.server_version = alias.get("server_version", c.server_version)
                a.client_charset = alias.get("client_charset", c.client_charset)
                self.catalogs[a.database.lower()] = a
        self.log_file = open(log_path, "a", encoding="utf-8")
        self.log_lock = threading.Lock()
        self.connections = 0
        self.conn_lock = threading.Lock()

    def log(self, entry):
        line = json.dumps(entry, ensure_ascii=False, sort_keys=True)
        with self.log_lock:
            self.log_file.write(line + "\n")
            self.log_file.flush()

    def next_connection(self):
        with self.conn_lock:
            self.connections += 1
            return self.connections


class Connection:
    def __init__(self, server, sock):
        self.server = server
        self.sock = sock
        self.id = server.next_connection()
        self.packet_size = 4096
        self.version = 0x74000004
        self.catalog = None
        self.app = ""
        self.user = ""
        self.transaction = None  # descriptor bytes while a transaction is open
        self.pending_writes = []
        self.next_transaction = 1
        self.prepared = {}
        self.next_handle = 1
        self.pushed_back = None

    # -- packets
    def recv_exact(self, n):
        chunks = []
        while n:
            b = self.sock.recv(n)
            if not b:
                raise Disconnected()
            chunks.append(b)
            n -= len(b)
        return b"".join(chunks)

    def read_message(self):
        """One whole client message: (packet type, payload)."""
        if self.pushed_back:
            m, self.pushed_back = self.pushed_back, None
            return m
        payload = []
        while True:
            header = self.recv_exact(8)
            kind, status, length = struct.unpack(">BBH", header[:4])
            payload.append(self.recv_exact(length - 8))
            if status & 0x01:
                return kind, b"".join(payload)

    def send(self, data, kind=PKT_REPLY):
        room = self.packet_size - 8
        chunks = [data[i:i + room] for i in range(0, len(data), room)] or [b""]
        out = []
        for i, chunk in enumerate(chunks):
            status = 0x01 if i == len(chunks) - 1 else 0x00
            out.append(struct.pack(">BBHHBB", kind, status, len(chunk) + 8, 0, (i + 1) % 256, 0))
            out.append(chunk)
        self.sock.sendall(b"".join(out))

    def log(self, kind, **fields):
        entry = {"conn": self.id, "request": kind, "app": self.app,
                 "database": self.catalog.database if self.catalog else None,
                 "time": round(time.time(), 3)}
        entry.update(fields)
        self.server.log(entry)

    def wait(self, seconds):
        """Sleeps while watching for an attention; raises Cancelled on one."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.sock], [], [], left)
            if ready:
                message = self.read_message()
                if message[0] == PKT_ATTENTION:
                    raise Cancelled()
                self.pushed_back = message
                return

    # -- the conversation
    def run(self):
        try:
            while True:
                kind, payload = self.read_message()
                self.dispatch(kind, payload)
        except (Disconnected, ConnectionError, OSError):
            pass
        finally:
            if self.catalog is not None:
                self.log("disconnect", undone=[w for w in self.pending_writes])
            self.sock.close()

    def dispatch(self, kind, payload):
        if kind == PKT_PRELOGIN:
            self.prelogin(payload)
        elif kind == PKT_LOGIN7:
            self.login(payload)
        elif kind == PKT_ATTENTION:
            self.log("attention", during=None)
            self.send(done(TOK_DONE, DONE_ATTN))
        elif kind in (PKT_SQL_BATCH, PKT_RPC, PKT_TRANSACTION_MANAGER):
            handler = {PKT_SQL_BATCH: self.batch, PKT_RPC: self.rpc,
                       PKT_TRANSACTION_MANAGER: self.transaction_request}[kind]
            try:
                out = handler(payload)
            except Cancelled:
                self.log("attention", during=self.current)
                self.send(done(TOK_DONE, DONE_ATTN))
                return
            except TdsError as e:
                out = self.error(e) + done(TOK_DONE, DONE_ERROR)
            except (ValueError, KeyError, IndexError, TypeError) as e:
                self.log("fault", text=repr(e))
                out = self.error(TdsError(0, "test server: %r" % (e,), 16)) \
                    + done(TOK_DONE, DONE_ERROR)
            self.send(out)
        else:
            self.log("unknown", packet_type=kind)
            self.send(self.error(TdsError(0, "packet type %d not served" % kind, 20))
                      + done(TOK_DONE, DONE_ERROR))

    def error(self, e):
        return message_token(TOK_ERROR, e.number, e.text, e.severity, e.state, "QUORVANE")

    def prelogin(self, payload):
        # Options: VERSION, ENCRYPTION (not supported), INSTOPT, THREADID, MARS (off)
        options = [(0, bytes([16, 0, 0x03, 0xE8, 0, 0])), (1, b"\x02"), (2, b"\x00"),
                   (3, b""), (4, b"\x00")]
        header_len = 5 * len(options) + 1
        head, body = b"", b""
        for kind, data in options:
            head += struct.pack(">BHH", kind, header_len + len(body), len(data))
            body += data
        self.log_pre = True
        self.send(head + b"\xff" + body)

    def login(self, payload):
        r = Reader(payload)
        r.u32()
        self.version = struct.unpack("<I", r.take(4))[0]
        self.packet_size = max(512, min(32767, r.u32()))
        r.take(4 + 4 + 4 + 4 + 4 + 4)  # versions, pid, connection id, flags, time zone, lcid
        fields = []
        for _ in range(9):
            off, length = r.u16(), r.u16()
            fields.append(payload[off:off + 2 * length].decode("utf-16-le", "replace"))
        host, user, _password, app, server_name, _ext, library, language, database = fields
        self.user, self.app = user, app
        version_reply = self.version if self.version in TDS_VERSIONS else 0x74000004
        if self.version not in TDS_VERSIONS:
            self.version = 0x74000004
        catalog = self.server.catalogs.get(database.lower()) if database else None
        if catalog is None and not database and len(self.server.catalogs) == 1:
            catalog = next(iter(self.server.catalogs.values()))
        if catalog is None:
            self.server.log({"conn": self.id, "request": "login", "app": app, "user": user,
                             "database": database, "ok": False})
            e = TdsError(4060, 'Cannot open database "%s" requested by the login. '
                         'The login failed.' % database, 11)
            self.send(self.error(e) + done(TOK_DONE, DONE_ERROR))
            return
        self.catalog = catalog
        self.log("login", user=user, host=host, library=library, server=server_name,
                 tds_version=TDS_VERSIONS.get(version_reply, hex(version_reply)), ok=True)
        out = [envchange(1, b_varchar(catalog.database), b_varchar("master")),
               message_token(TOK_INFO, 5701, "Changed database context to '%s'."
                             % catalog.database, 0, 2, "QUORVANE"),
               envchange(7, bytes([5]) + COLLATION, b"\x00"),
               envchange(2, b_varchar("us_english"), b_varchar("")),
               message_token(TOK_INFO, 5703, "Changed language setting to us_english.", 0, 1,
                             "QUORVANE")]
        name = catalog.server_name
        major, minor, build = (list(catalog.server_version) + [0, 0, 0])[:3]
        ack = (bytes([1]) + struct.pack(">I", version_reply) + b_varchar(name)
               + bytes([major, minor, (build >> 8) & 0xFF, build & 0xFF]))
        out.append(struct.pack("<BH", TOK_LOGINACK, len(ack)) + ack)
        out.append(envchange(4, b_varchar(str(self.packet_size)), b_varchar("4096")))
        out.append(done(TOK_DONE, DONE_FINAL, 0, 0))
        self.send(b"".join(out))

    # -- transactions
    def begin(self):
        self.transaction = struct.pack("<Q", (self.id << 32) | self.next_transaction)
        self.next_transaction += 1
        self.pending_writes = []
        return envchange(8, bytes([8]) + self.transaction, b"\x00")

    def end(self, commit):
        old = self.transaction
        undone = [] if commit else self.pending_writes
        self.transaction, self.pending_writes = None, []
        return envchange(9 if commit else 10, b"\x00", bytes([8]) + old), undone

    def transaction_request(self, payload):
        r = Reader(payload)
        skip_all_headers(r, self.version)
        request = r.u16()
        self.current = {5: "begin", 7: "commit", 8: "rollback"}.get(request, str(request))
        out = []
        fields = {}
        if request == 5:
            r.u8()  # isolation level
            name = r.b_varchar() if not r.at_end() else ""
            if self.transaction is not None:
                raise TdsError(0, "a transaction is already open", 16)
            out.append(self.begin())
        elif request in (7, 8):
            name = r.b_varchar() if not r.at_end() else ""
            then_begin = (r.u8() & 0x01) if not r.at_end() else 0
            fields["then_begin"] = bool(then_begin)
            if self.transaction is not None:
                token, undone = self.end(request == 7)
                out.append(token)
                fields["undone"] = undone
            else:
                fields["open"] = False
            if then_begin:
                out.append(self.begin())
        else:
            self.log("transaction", action=self.current)
            raise TdsError(0, "transaction request %d not served" % request, 16)
        self.log("transaction", action=self.current, **fields)
        out.append(done(TOK_DONE, DONE_FINAL))
        return b"".join(out)

    # -- language requests
    def batch(self, payload):
        r = Reader(payload)
        skip_all_headers(r, self.version)
        text = payload[r.pos:].decode("utf-16-le", "replace")
        self.current = {"batch": text}
        self.log("batch", text=text)
        stripped = " ".join(text.strip().rstrip(";").split())
        lower = stripped.lower()
        words = lower.split(" ", 1)
        if not stripped or words[0] == "set":
            return done(TOK_DONE, DONE_FINAL)
        if lower in ("begin tran", "begin transaction"):
            return self.begin() + done(TOK_DONE, DONE_FINAL)
        if lower in ("commit", "commit tran", "commit transaction", "rollback",
                     "rollback tran", "rollback transaction"):
            if self.transaction is None:
                raise TdsError(3902 if lower.startswith("c") else 3903,
                               "The %s TRANSACTION request has no corresponding BEGIN "
                               "TRANSACTION." % ("COMMIT" if lower.startswith("c") else "ROLLBACK"))
            token, undone = self.end(lower.startswith("c"))
            self.log("transaction", action="commit" if lower.startswith("c") else "rollback",
                     undone=undone)
            return token + done(TOK_DONE, DONE_FINAL)
        if words[0] in ("exec", "execute"):
            return self.exec_text(stripped.split(" ", 1)[1] if len(words) > 1 else "")
        if lower in ("select db_name()", "select @@spid", "select @@version"):
            return self.select_scalar(lower)
        m = SYSOBJECTS_QUERY.match(lower)
        if m:
            return self.sysobjects_procedures(int(m.group(2)) if m.group(2) else None,
                                              bool(m.group(1)))
        raise TdsError(102, "Incorrect syntax near '%s'." % stripped[:40], 15)

    def select_scalar(self, lower):
        if lower == "select db_name()":
            cols, v = [("", SqlType("nvarchar(128)"), True)], self.catalog.database
        elif lower == "select @@spid":
            cols, v = [("", SqlType("smallint"), False)], self.id
        else:
            cols, v = [("", SqlType("nvarchar(300)"), False)], self.catalog.server_name
        return (colmetadata(cols) + rows_bytes(cols, [[v]])
                + done(TOK_DONE, DONE_COUNT, 1))

    def sysobjects_procedures(self, uid, with_owner):
        """SELECT name [, user_name(uid)] FROM sysobjects WHERE type = 'p'
        [AND uid = n]: the compatibility view's procedure rows, with the
        owner's user name; dbo's procedures have uid 1, other owners 5 onwards
        in order of first appearance."""
        owners = {"dbo": 1}
        rows = []
        for p in self.catalog.procedures:
            owner_uid = owners.setdefault(p.owner.lower(), 4 + len(owners))
            if uid is None or uid == owner_uid:
                rows.append([p.name, p.owner] if with_owner else [p.name])
        cols = [("name", sysname(128), False)]
        if with_owner:
            cols.append(("", sysname(128), True))
        return colmetadata(cols) + rows_bytes(cols, rows) + done(TOK_DONE, DONE_COUNT, len(rows))

    def exec_text(self, rest):
        """EXEC name [arg, ...] with literal arguments: 12, 'text', N'text', NULL,
        @name = value."""
        name, args = parse_exec(rest)
        params = [{"name": n, "output": False, "value": v} for n, v in args]
        sets, status, _ = self.call(name, params, "exec")
        return self.procedure_reply(sets, status, [], final=False) + done(TOK_DONE, DONE_FINAL)

    # -- remote procedure calls
    def rpc(self, payload):
        name, params, _ = parse_rpc(payload, self.version)
        self.current = {"rpc": name}
        owner, base, group = split_name(name)
        special = {"sp_prepare": self.sp_prepare, "sp_prepexec": self.sp_prepexec,
                   "sp_execute": self.sp_execute, "sp_unprepare": self.sp_unprepare,
                   "sp_executesql": self.sp_executesql}.get(base.lower())
        if special is not None:
            self.log("rpc", name=name, params=logged_params(params))
            return special(params)
        sets, status, outputs = self.call(name, params, "rpc")
        return self.procedure_reply(sets, status, outputs)

    def call(self, name, params, how):
        """Runs a catalog procedure or one of the catalog's: (result sets, return
        status, RETURNVALUE tokens for the output parameters)."""
        owner, base, group = split_name(name)
        catalog_proc = CATALOG_PROCEDURES.get(base.lower())
        if catalog_proc is not None:
            self.log(how, name=name, params=logged_params(params))
            sets, status = catalog_proc(self, params)
            return sets, status, []
        proc = self.catalog.find(owner, base, group, self.user)
        self.log(how, name=name, params=logged_params(params),
                 found=proc is not None, in_transaction=self.transaction is not None)
        if proc is None:
            raise TdsError(2812, "Could not find stored procedure '%s'." % name, 16, 62)
        if proc.delay:
            self.wait(proc.delay)
        if proc.error:
            raise TdsError(50000, proc.error, 16)
        if proc.writes:
            target = "%s.%s" % (proc.owner, proc.name)
            if self.transaction is not None:
                self.pending_writes.append(target)
            self.log("write", procedure=target, in_transaction=self.transaction is not None)
        sets = proc.result_sets if proc.answers(params) else []
        return sets, proc.return_status, self.output_values(proc, params)

    def output_values(self, proc, params):
        """RETURNVALUE tokens for the output parameters the caller passed."""
        out = []
        by_name = {p["name"].lower(): p for p in proc.parameters}
        for ordinal, sent in enumerate(params):
            if not sent["output"]:
                continue
            declared = by_name.get(sent["name"].lower()) if sent["name"] else None
            if declared is None and ordinal < len(proc.parameters):
                declared = proc.parameters[ordinal]
            if declared is None:
                continue
            value = declared.get("output_value", sent["value"])
            out.append(return_value(ordinal, declared["name"], declared["sqltype"], value))
        return out

    def procedure_reply(self, result_sets, status, outputs, final=True):
        out = []
        for columns, rows in result_sets:
            out.append(colmetadata(columns))
            out.append(rows_bytes(columns, rows))
            out.append(done(TOK_DONEINPROC, DONE_MORE | DONE_COUNT, len(rows)))
        out.append(struct.pack("<Bi", TOK_RETURNSTATUS, status))
        out.extend(outputs)
        out.append(done(TOK_DONEPROC, DONE_FINAL if final else DONE_MORE))
        return b"".join(out)

    # -- prepared statements and parameterised text
    def statement_procedure(self, stmt):
        """The catalog procedure an EXEC text names, and the text's arguments."""
        words = (stmt or "").strip().split(None, 1)
        if not words or words[0].lower() not in ("exec", "execute") or len(words) < 2:
            raise TdsError(102, "Incorrect syntax near '%s'." % (stmt or "")[:40], 15)
        name, args = parse_exec(words[1])
        return name, args

    def bind_text_args(self, args, values):
        """Arguments of an EXEC text with ? and @Pn markers replaced by the values."""
        named = {v["name"].lower(): v for v in values if v["name"]}
        positional = iter(values)
        out = []
        for pname, value in args:
            if value == "?":
                value = next(positional, {"value": None})["value"]
            elif isinstance(value, str) and value.lower() in named:
                value = named[value.lower()]["value"]
            out.append({"name": pname, "output": False, "value": value})
        return out

    def sp_prepare(self, params):
        """sp_prepare @handle OUTPUT, @params, @stmt, @options: with option 1 the
        reply carries the statement's column metadata; nothing is run."""
        values = [p["value"] for p in params]
        stmt = values[2] if len(values) > 2 else ""
        options = values[3] if len(values) > 3 else 0
        name, _ = self.statement_procedure(stmt)
        owner, base, group = split_name(name)
        proc = self.catalog.find(owner, base, group, self.user)
        if proc is None:
            raise TdsError(2812, "Could not find stored procedure '%s'." % name, 16, 62)
        if proc.temp_table:
            raise TdsError(208, "Invalid object name '#work'.", 16, 1)
        handle = self.new_handle(stmt)
        out = []
        if options and int(options) & 1:
            columns = proc.result_sets[0][0] if proc.result_sets else []
            out.append(colmetadata(columns) if columns
                       else struct.pack("<BH", TOK_COLMETADATA, 0xFFFF))
            out.append(done(TOK_DONEINPROC, DONE_MORE))
        out.append(struct.pack("<Bi", TOK_RETURNSTATUS, 0))
        out.append(return_value(0, params[0]["name"], SqlType("int"), handle))
        out.append(done(TOK_DONEPROC, DONE_FINAL))
        return b"".join(out)

    def new_handle(self, stmt):
        handle = self.next_handle
        self.next_handle += 1
        self.prepared[handle] = stmt
        return handle

    def run_statement(self, stmt, values):
        name, args = self.statement_procedure(stmt)
        sets, status, _ = self.call(name, self.bind_text_args(args, values), "exec")
        return sets

    def sets_reply(self, sets, extra):
        out = []
        for columns, rows in sets:
            out.append(colmetadata(columns))
            out.append(rows_bytes(columns, rows))
            out.append(done(TOK_DONEINPROC, DONE_MORE | DONE_COUNT, len(rows)))
        out.append(struct.pack("<Bi", TOK_RETURNSTATUS, 0))
        out.extend(extra)
        out.append(done(TOK_DONEPROC, DONE_FINAL))
        return b"".join(out)

    def sp_prepexec(self, params):
        """sp_prepexec @handle OUTPUT, @params, @stmt, values...: prepares and runs."""
        stmt = params[2]["value"] if len(params) > 2 else ""
        sets = self.run_statement(stmt, params[3:])
        handle = self.new_handle(stmt)
        return self.sets_reply(sets, [return_value(0, params[0]["name"], SqlType("int"),
                                                   handle)])

    def sp_execute(self, params):
        handle = params[0]["value"] if params else None
        stmt = self.prepared.get(handle)
        if stmt is None:
            raise TdsError(8179, "Could not find prepared statement with handle %s." % handle)
        return self.sets_reply(self.run_statement(stmt, params[1:]), [])

    def sp_executesql(self, params):
        stmt = params[0]["value"] if params else ""
        return self.sets_reply(self.run_statement(stmt, params[2:]), [])

    def sp_unprepare(self, params):
        self.prepared.pop(params[0]["value"] if params else None, None)
        return struct.pack("<Bi", TOK_RETURNSTATUS, 0) + done(TOK_DONEPROC, DONE_FINAL)


def logged_params(params):
    return [{"name": p["name"], "value": p["value"], "output": p["output"]} for p in params]


def return_value(ordinal, name, sqltype, value):
    return (bytes([TOK_RETURNVALUE]) + struct.pack("<H", ordinal) + b_varchar(name) + b"\x01"
            + struct.pack("<IH", 0, 0x01) + sqltype.type_info() + sqltype.value(value))


SYSOBJECTS_QUERY = re.compile(r"select name(\s*,\s*user_name\(uid\))? from sysobjects "
                              r"where type\s*=\s*'p'(?: and uid\s*=\s*(\d+))?$")


def parse_exec(rest):
    """Splits 'name arg, arg' into the name and (parameter name, value) pairs. A
    leading '@status =' (the variable that takes the return status) is skipped."""
    rest = rest.strip()
    if rest.startswith("@"):
        k = 1
        while k < len(rest) and (rest[k].isalnum() or rest[k] in "_@#$"):
            k += 1
        after = rest[k:].lstrip()
        if after.startswith("="):
            rest = after[1:].lstrip()
    i, bracket = 0, False
    while i < len(rest):
        c = rest[i]
        if bracket:
            if c == "]":
                if rest[i + 1:i + 2] == "]":
                    i += 1
                else:
                    bracket = False
        elif c == "[":
            bracket = True
        elif c.isspace():
            break
        i += 1
    name, args_text = rest[:i], rest[i:].strip()
    args = []
    j = 0
    while j < len(args_text):
        while j < len(args_text) and args_text[j] in " ,\t\r\n":
            j += 1
        if j >= len(args_text):
            break
        pname = ""
        if args_text[j] == "@":
            k = j
            while k < len(args_text) and args_text[k] not in "= ,":
                k += 1
            after = args_text[k:].lstrip()
            if after.startswith("="):
                pname = args_text[j:k]
                j = len(args_text) - len(after) + 1
                while j < len(args_text) and args_text[j] == " ":
                    j += 1
        if args_text[j:j + 2].upper() == "N'":
            j += 1
        if args_text[j] == "'":
            k, val = j + 1, ""
            while k < len(args_text):
                if args_text[k] == "'":
                    if args_text[k + 1:k + 2] == "'":
                        val += "'"
                        k += 2
                        continue
                    break
                val += args_text[k]
                k += 1
            args.append((pname, val))
            j = k + 1
        else:
            k = j
            while k < len(args_text) and args_text[k] not in ",":
                k += 1
            token = args_text[j:k].strip()
            if token.upper() == "NULL":
                value = None
            else:
                try:
                    value = int(token)
                except ValueError:
                    try:
                        value = float(token)
                    except ValueError:
                        value = token
            args.append((pname, value))
            j = k
    return name, args


# ---------------------------------------------------------------- catalog procedures

def named_args(params, names):
    """Maps RPC parameters, by name or else by position, to the documented names."""
    out = {n: None for n in names}
    for i, p in enumerate(params):
        key = p["name"].lower() if p["name"] else (names[i] if i < len(names) else None)
        if key in out:
            out[key] = p["value"]
    return out


def sysname(n):
    return SqlType("nvarchar(%d)" % n)


SP_STORED_PROCEDURES_COLUMNS = [
    ("PROCEDURE_QUALIFIER", sysname(128), True), ("PROCEDURE_OWNER", sysname(128), True),
    ("PROCEDURE_NAME", sysname(134), True), ("NUM_INPUT_PARAMS", SqlType("int"), True),
    ("NUM_OUTPUT_PARAMS", SqlType("int"), True), ("NUM_RESULT_SETS", SqlType("int"), True),
    ("REMARKS", SqlType("varchar(254)"), True), ("PROCEDURE_TYPE", SqlType("smallint"), True)]


def sp_stored_procedures(conn, params):
    """sp_stored_procedures @sp_name, @sp_owner, @sp_qualifier, @fUsePattern:
    every procedure whose name and owner match (all owners when none is given),
    named name;group, ordered by owner and name."""
    a = named_args(params, ["@sp_name", "@sp_owner", "@sp_qualifier", "@fusepattern"])
    catalog = conn.catalog
    if a["@sp_qualifier"] not in (None, "", catalog.database) and \
            a["@sp_qualifier"].lower() != catalog.database.lower():
        raise TdsError(15250, "The database name component of the object qualifier must be "
                       "the name of the current database.")
    pattern = a["@sp_name"] if a["@sp_name"] is not None else "%"
    owner = a["@sp_owner"]
    use_pattern = a["@fusepattern"] in (None, 1, True, "1")
    matches = (like if use_pattern else (lambda p, t: p.lower() == t.lower()))
    rows = []
    for p in catalog.procedures:
        if not matches(pattern, p.name) and not matches(pattern, p.listed_name()):
            continue
        if owner is not None and not matches(owner, p.owner):
            continue
        rows.append((p.owner.lower(), p.name.lower(), p.group,
                     [catalog.database, p.owner, p.listed_name(), -1, -1, -1, None, 2]))
    rows.sort(key=lambda r: r[:3])
    return [(SP_STORED_PROCEDURES_COLUMNS, [r[3] for r in rows])], 0


def sproc_columns_shape():
    s = sysname
    i, sm = SqlType("int"), SqlType("smallint")
    return [("PROCEDURE_QUALIFIER", s(128), True), ("PROCEDURE_OWNER", s(128), True),
            ("PROCEDURE_NAME", s(134), True), ("COLUMN_NAME", s(128), True),
            ("COLUMN_TYPE", sm, True), ("DATA_TYPE", sm, True), ("TYPE_NAME", s(128), True),
            ("PRECISION", i, True), ("LENGTH", i, True), ("SCALE", sm, True),
            ("RADIX", sm, True), ("NULLABLE", sm, True), ("REMARKS", SqlType("varchar(254)"), True),
            ("COLUMN_DEF", s(4000), True), ("SQL_DATA_TYPE", sm, True),
            ("SQL_DATETIME_SUB", sm, True), ("CHAR_OCTET_LENGTH", i, True),
            ("ORDINAL_POSITION", i, True), ("IS_NULLABLE", SqlType("varchar(254)"), True),
            ("SS_DATA_TYPE", SqlType("tinyint"), True)]


SP_SPROC_COLUMNS_COLUMNS = sproc_columns_shape()


def sp_sproc_columns(conn, params):
    """sp_sproc_columns @procedure_name, @procedure_owner, @procedure_qualifier,
    @column_name, @ODBCVer, @fUsePattern. With no owner, a name is looked up as
    the caller's default schema's procedure, else the database owner's."""
    a = named_args(params, ["@procedure_name", "@procedure_owner", "@procedure_qualifier",
                            "@column_name", "@odbcver", "@fusepattern"])
    catalog = conn.catalog
    pattern = a["@procedure_name"] if a["@procedure_name"] is not None else "%"
    group = None
    if ";" in pattern:
        pattern, g = pattern.rsplit(";", 1)
        group = int(g) if g.strip().isdigit() else None
    owner = a["@procedure_owner"]
    column = a["@column_name"]
    odbc_ver = int(a["@odbcver"] or 2)
    use_pattern = a["@fusepattern"] in (None, 1, True, "1")
    matches = (like if use_pattern else (lambda p, t: p.lower() == t.lower()))
    found = [p for p in catalog.procedures
             if matches(pattern, p.name) and (group is None or p.group == group)]
    if owner is not None:
        found = [p for p in found if matches(owner, p.owner)]
    else:
        chosen = {}
        for schema in ("dbo", catalog.schema_of(conn.user)):  # the default schema wins
            for p in found:
                if p.owner.lower() == schema.lower():
                    chosen[(p.name.lower(), p.group)] = p
        found = list(chosen.values())
    found.sort(key=lambda p: (p.owner.lower(), p.name.lower(), p.group))
    rows = []
    ret = SqlType("int").catalog(odbc_ver)
    for p in found:
        entries = [("@RETURN_VALUE", 5, ret, 0, None)]
        for ordinal, q in enumerate(p.parameters, 1):
            kind = q.get("column_type", 2 if q.get("output") else 1)
            entries.append((q["name"], kind, q["sqltype"].catalog(odbc_ver), ordinal, q))
        for name, kind, c, ordinal, q in entries:
            if column is not None and not matches(column, name):
                continue
            data_type, type_name, prec, length, scale, radix, sql_type, sub, octet, ss = c
            nullable = 1 if q is not None else 0
            if q is not None:
                row_over = q.get("catalog", {})
            else:
                row_over = {}
            row = [catalog.database, p.owner, p.listed_name(), name, kind, data_type,
                   type_name, prec, length, scale, radix, nullable, None, q.get("default")
                   if q else None, sql_type, sub, octet, ordinal, "YES" if nullable else "NO",
                   ss]
            for key, value in row_over.items():
                row[[c[0] for c in SP_SPROC_COLUMNS_COLUMNS].index(key)] = value
            rows.append(row)
    return [(SP_SPROC_COLUMNS_COLUMNS, rows)], 0


CATALOG_PROCEDURES = {"sp_stored_procedures": sp_stored_procedures,
                      "sp_sproc_columns": sp_sproc_columns}


# ---------------------------------------------------------------- main

def serve(server, listener):
    while True:
        sock, _ = listener.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn = Connection(server, sock)
        threading.Thread(target=conn.run, daemon=True).start()


def write_dsns(path, server, driver, port):
    with open(path, "w", encoding="utf-8") as f:
        for c in server.catalogs.values():
            if not c.dsn:
                continue
            f.write("[%s]\nDescription=Quorvane TDS test server: %s (%s)\nDriver=%s\n"
                    "Server=127.0.0.1\nPort=%d\nTDS_Version=7.4\nDatabase=%s\n"
                    % (c.dsn, c.database, c.server_name, driver, port, c.database))
            if c.client_charset:
                f.write("ClientCharset=%s\n" % c.client_charset)
            f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--catalog", action="append", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--pid-file")
    ap.add_argument("--odbc-ini", help="writes a FreeTDS DSN for every catalog with a dsn")
    ap.add_argument("--driver", default="QuorvaneFreeTDS")
    args = ap.parse_args()
    server = Server(args.catalog, args.log)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    if args.pid_file:
        with open(args.pid_file + ".tmp", "w") as f:
            f.write("%d\n" % os.getpid())
        os.replace(args.pid_file + ".tmp", args.pid_file)
    if args.odbc_ini:
        write_dsns(args.odbc_ini, server, args.driver, listener.getsockname()[1])
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % listener.getsockname()[1])
    os.replace(args.port_file + ".tmp", args.port_file)
    try:
        serve(server, listener)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
