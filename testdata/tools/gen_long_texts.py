# usage: command -p python3 gen_long_texts.py OUTDIR  (Debian python3 with python3-ezdxf)
"""Generate R2000 (AC1015) DXF files of very long texts for load-time benchmarks.
usage: gen_long_texts.py OUTDIR
  long_texts.dxf        a TEXT and an MTEXT of 10,000,000 characters each (words and spaces, one line)
  long_paragraphs.dxf   an MTEXT of 1,500,000 paragraphs ("\\P" between short lines), 500 wide
"""
import sys, os, time
import ezdxf

WORDS = ["drafting", "line", "arc", "of", "the", "wall", "beam", "door", "section", "A-A", "1:50", "%%c12"]


def words(n):
    out, size, i = [], 0, 0
    while size < n:
        w = WORDS[i % len(WORDS)]
        out.append(w)
        size += len(w) + 1
        i += 1
    return " ".join(out)[:n]


def save(doc, out, name):
    path = os.path.join(out, name)
    doc.saveas(path)
    return os.path.getsize(path) / 1e6


out = sys.argv[1]
os.makedirs(out, exist_ok=True)

t0 = time.perf_counter()
doc = ezdxf.new("R2000")
msp = doc.modelspace()
line = words(10_000_000)
msp.add_text(line, dxfattribs={"height": 2.5, "insert": (0, 0)})
msp.add_mtext(line, dxfattribs={"char_height": 2.5, "insert": (0, -20)})
print(f"long_texts.dxf: {save(doc, out, 'long_texts.dxf'):.1f} MB, {time.perf_counter() - t0:.1f} s", flush=True)

t0 = time.perf_counter()
doc = ezdxf.new("R2000")
msp = doc.modelspace()
paragraphs = "\\P".join(f"{i} {WORDS[i % len(WORDS)]}" for i in range(1_500_000))
msp.add_mtext(paragraphs, dxfattribs={"char_height": 2.5, "insert": (0, 0), "width": 500.0})
print(f"long_paragraphs.dxf: {save(doc, out, 'long_paragraphs.dxf'):.1f} MB, {time.perf_counter() - t0:.1f} s",
      flush=True)
