# Compares the HEADER of drawings as ezdxf's tag loader reads them: for each
# line "original <TAB> saved" of the list file, every variable the original
# names whose values the saved file gives otherwise is printed as
# "file <TAB> name <TAB> original values <TAB> saved values". Last line:
# "compared <N>".
import sys
from ezdxf.lldxf.tagger import ascii_tags_loader


def header(path):
    with open(path, 'rt', encoding='cp1252', errors='replace') as fp:
        tags = ascii_tags_loader(fp)
        variables = {}
        name = None
        in_header = False
        for tag in tags:
            code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
            if code == 0:
                if in_header and value == 'ENDSEC':
                    break
                continue
            if code == 2 and value == 'HEADER':
                in_header = True
                continue
            if not in_header:
                continue
            if code == 9:
                name = value
                variables.setdefault(name, [])
            elif name is not None and name in variables:
                variables[name].append((code, value))
        return variables


def equal(va, vb):
    try:
        return float(va) == float(vb)
    except ValueError:
        return va == vb


def same(a, b):
    """Every value of the original under its code; more pairs in the saved
    file (a z the original left out) are fine."""
    for code, value in a:
        found = [v for c, v in b if c == code]
        if not found or not equal(value, found[0]):
            return False
    return True


count = 0
with open(sys.argv[1], encoding='utf-8') as listing:
    for line in listing:
        original, saved = line.rstrip('\n').split('\t')[:2]
        a = header(original)
        b = header(saved)
        count += 1
        for name, values in a.items():
            if name not in b or not same(values, b[name]):
                print(f"{original}\t{name}\t{values}\t{b.get(name)}")
print(f"compared {count}")
