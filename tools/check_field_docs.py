#!/usr/bin/env python3
"""Every field of a weapon or rig class says what it is.

A field here is
  - a class-wide field: a data member of a class's `struct Shared` (what every instance of the
    class shares, registered with `Fields<Shared>`), and
  - a configured field: a data member named in a class's `describe(ClassBuilder<X>&)`, by
    `GR_FIELDS(c, ...)` or `c.field("name", &X::member)`, so a rig loads its value; the member
    may be declared in the class itself or in a base it derives from (`rig::LooseFields`,
    `mz::LoosePart`, ...).
Static constants, functions and the other instance members are not fields.

A field carries its comment when the line that ends its declaration has a trailing `//`
comment, or the line just above the declaration is a `//` comment line (Box2D's definition
structs). A declaration of several names (`Ref<AudioSource> a, b;`) shares its one comment.

Prints `file:line: field Class::name has no comment` for each field without one and fails when
there is one; prints how many fields it checked otherwise.
    tools/check_field_docs.py [--list] [SRC]   (SRC: the source tree, src/ of this checkout by
    default; --list prints every field it counts, with or without its comment)
"""
import os
import re
import sys

ROOTS = ("weapons", "rig")


def blank_comments(text):
    """The text with comments and strings blanked (same length, newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def match_brace(code, i):
    """The index just past the brace that closes the one at `i`."""
    depth = 0
    for j in range(i, len(code)):
        if code[j] == "{":
            depth += 1
        elif code[j] == "}":
            depth -= 1
            if depth == 0:
                return j + 1
    return len(code)


def split_top(s, sep):
    """`s` split at `sep` where no bracket is open."""
    parts, depth, cur = [], 0, []
    for ch in s:
        if ch in "<({[":
            depth += 1
        elif ch in ">)}]":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    parts.append("".join(cur))
    return parts


CLASS_RE = re.compile(r"\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^;{}()]*)?\{")
SKIP_RE = re.compile(
    r"^(using|static|friend|typedef|template|enum|virtual|explicit|GR_\w+|operator|"
    r"public|private|protected|return)\b")


def members(code, start, end):
    """(name, first offset, last offset) of each data member declared directly in code[start:end]."""
    out = []
    i, stmt_start = start, start
    while i < end:
        ch = code[i]
        if ch == "{":
            # A nested body (a function's, a nested type's) or a brace initialiser.
            head = code[stmt_start:i]
            close = match_brace(code, i)
            if "(" in head or re.search(r"\b(class|struct|enum|union)\b", head) or not head.strip():
                if code[close:close + 1] == ";":
                    close += 1
                i = stmt_start = close
                continue
            i = close
            continue
        if ch == ":" and re.fullmatch(r"\s*(public|private|protected)\s*", code[stmt_start:i]):
            i = stmt_start = i + 1
            continue
        if ch == ";":
            stmt = code[stmt_start:i]
            s = stmt.strip()
            if s and not SKIP_RE.match(s) and not re.search(r"\bconstexpr\b", s):
                pieces = split_top(s, ",")
                first = pieces[0]
                decl = split_top(first, "=")[0]
                if "(" not in re.sub(r"\{.*", "", decl):  # not a function
                    for p in pieces:
                        p = re.sub(r"[={].*", "", p, flags=re.S).strip()
                        m = re.search(r"(\w+)\s*(\[[^\]]*\])?$", p)
                        if m:
                            first_off = stmt_start + len(stmt) - len(stmt.lstrip())
                            out.append((m.group(1), first_off, i))
            i = stmt_start = i + 1
            continue
        i += 1
    return out


class Header:
    def __init__(self, path, rel):
        self.rel = rel
        self.text = open(path, encoding="utf-8").read()
        self.lines = self.text.split("\n")
        # Comments and strings blanked, and the component macro, which ends in no semicolon.
        self.code = re.sub(r"\bGR_COMPONENT\([^)]*\)", lambda m: " " * len(m.group(0)),
                           blank_comments(self.text))
        self.line_starts = [0]
        for ln in self.lines:
            self.line_starts.append(self.line_starts[-1] + len(ln) + 1)

    def line_of(self, off):
        lo, hi = 0, len(self.line_starts) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self.line_starts[mid] <= off:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    def commented(self, first, last):
        first_line, last_line = self.line_of(first), self.line_of(last)
        code_line = self.code.split("\n")[last_line - 1]
        if "//" in self.lines[last_line - 1][len(code_line.rstrip()):]:
            return True
        if first_line >= 2 and self.lines[first_line - 2].strip().startswith("//"):
            return True
        return False


def main():
    args = sys.argv[1:]
    listing = "--list" in args
    args = [a for a in args if a != "--list"]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    headers, sources = [], []
    for root in ROOTS:
        for dirpath, _, files in os.walk(os.path.join(src, root)):
            for f in sorted(files):
                path = os.path.join(dirpath, f)
                rel = "src/" + os.path.relpath(path, src).replace(os.sep, "/")
                if f.endswith(".h"):
                    headers.append(Header(path, rel))
                if f.endswith((".h", ".cpp")):
                    sources.append((rel, blank_comments(open(path, encoding="utf-8").read()),
                                    open(path, encoding="utf-8").read()))

    # Every class and struct: its bases and its members; nested ones are also known by their
    # outer class's name ("swipeHoriz::Shared").
    classes = {}
    for h in headers:
        spans = []
        for m in CLASS_RE.finditer(h.code):
            body = m.end() - 1
            close = match_brace(h.code, body)
            spans.append((m.group(2), body, close, m.group(4) or ""))
        for name, body, close, bases in spans:
            outer = [o for o, ob, oc, _ in spans if ob < body and close <= oc]
            full = "::".join(outer + [name])
            base_names = [re.sub(r".*::", "", b.split()[-1]) for b in
                          re.sub(r"\b(public|private|protected|virtual)\b", "", bases[1:]).split(",")
                          if b.strip()]
            classes.setdefault(full, []).append((h, members(h.code, body + 1, close - 1), base_names))

    def find(cls, name, seen=()):
        for h, mem, bases in classes.get(cls, []):
            for n, first, last in mem:
                if n == name:
                    return h, first, last
            for b in bases:
                if b not in seen:
                    hit = find(b, name, seen + (cls,))
                    if hit:
                        return hit
        return None

    fields = {}  # (header rel, first offset) -> (header, first, last, class, name)
    problems = []

    # Class-wide: every data member of a Shared struct.
    for full, entries in classes.items():
        if full.split("::")[-1] != "Shared":
            continue
        for h, mem, _ in entries:
            for n, first, last in mem:
                fields[(h.rel, first, n)] = (h, first, last, full, n)

    # Configured: the names a ClassBuilder registers.
    desc_re = re.compile(r"describe\w*\(\s*ClassBuilder<(\w+)>\s*&\s*(\w+)\s*\)\s*\{")
    for rel, code, _ in sources:
        for m in desc_re.finditer(code):
            cls, var = m.group(1), m.group(2)
            if cls not in classes:
                # A template parameter: the class whose body holds the template.
                enclosing = [c for c, es in classes.items() for h, _, _ in es if h.rel == rel]
                cls = enclosing[0] if enclosing else cls
            body = code[m.end() - 1:match_brace(code, m.end() - 1)]
            names = []
            for g in re.finditer(r"GR_FIELDS\(\s*" + var + r"\s*,([^;]*?)\)\s*;", body, re.S):
                names += [x.strip() for x in g.group(1).split(",") if x.strip()]
            names += re.findall(r"\.field\(\s*\"\s*\"\s*,\s*&\s*\w+::(\w+)\s*\)", body)
            for n in names:
                hit = find(cls, n)
                if not hit:
                    problems.append(f"{rel}: field {cls}::{n} is registered but its declaration "
                                    "was not found")
                    continue
                h, first, last = hit
                fields.setdefault((h.rel, first, n), (h, first, last, cls, n))

    missing = 0
    for key in sorted(fields, key=lambda k: (k[0], k[1])):
        h, first, last, cls, n = fields[key]
        if listing:
            print(f"{h.rel}:{h.line_of(first)}: {cls}::{n}"
                  f"{'' if h.commented(first, last) else '  (no comment)'}")
        if not h.commented(first, last):
            missing += 1
            problems.append(f"{h.rel}:{h.line_of(first)}: field {cls}::{n} has no comment")
    for p in problems:
        if not listing or "no comment" not in p:
            print(p)
    if problems:
        print(f"field docs: {missing} of {len(fields)} fields have no comment", file=sys.stderr)
        return 1
    print(f"field docs: all {len(fields)} fields carry a comment")
    return 0


if __name__ == "__main__":
    sys.exit(main())
