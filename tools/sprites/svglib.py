"""Small helpers for writing the game's SVG sprites by hand-tuned geometry."""
import math, os

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "assets", "Sprites")

def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s

class Svg:
    def __init__(self, w, h, about):
        self.w, self.h, self.about = w, h, about
        self.defs, self.body, self._n = [], [], 0

    def gid(self, base="g"):
        self._n += 1
        return "%s%d" % (base, self._n)

    def lin(self, x1, y1, x2, y2, stops):
        i = self.gid("l")
        st = "".join(stop(o, c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (i, f(x1), f(y1), f(x2), f(y2), st))
        return "url(#%s)" % i

    def rad(self, cx, cy, r, stops, fx=None, fy=None):
        i = self.gid("r")
        st = "".join(stop(o, c) for o, c in stops)
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (i, f(cx), f(cy), f(r), foc, st))
        return "url(#%s)" % i

    def add(self, el):
        self.body.append(el)

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (f(self.w), f(self.h), f(self.w), f(self.h))]
        out.append("  <!-- %s -->" % self.about.replace(">", "").replace("--", "-"))
        if self.defs:
            out.append("  <defs>")
            out += ["    " + d for d in self.defs]
            out.append("  </defs>")
        out += ["  " + b for b in self.body]
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def save(self, name):
        path = os.path.join(OUT, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())

def stop(o, c):
    if isinstance(c, tuple):
        col, op = c
        return '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), col, f(op))
    return '<stop offset="%s" stop-color="%s"/>' % (f(o), c)

def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(parts)

def rect(x, y, w, h, r=0, **kw):
    rr = ' rx="%s" ry="%s"' % (f(r), f(r)) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), rr, attrs(**kw))

def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))

def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))

def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))

def poly(pts, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw))

def polyline(pts, **kw):
    return '<polyline points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw))

def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r), f(y + h),
               f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))

def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180.0 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def rounded_poly_path(pts, r):
    """A closed polygon with its corners rounded by radius r (quadratic corners)."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1]); l1 = math.hypot(*v1)
        v2 = (p2[0] - p1[0], p2[1] - p1[1]); l2 = math.hypot(*v2)
        rr = min(r, l1 / 2.2, l2 / 2.2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (f(a[0]), f(a[1])))
        d.append("Q%s,%s %s,%s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"

def soft_shadow_rrect(x, y, w, h, r, steps=4, grow=1.5, alpha=0.28, color="#000000"):
    """A soft shadow made of stacked translucent rounded rectangles (no blur filter)."""
    out = []
    for k in range(steps, 0, -1):
        g = grow * k
        out.append(rect(x - g, y - g, w + 2 * g, h + 2 * g, r + g, fill=color, fill_opacity=alpha / steps))
    return out

def soft_shadow_circle(cx, cy, r, steps=4, grow=1.5, alpha=0.28, color="#000000"):
    return [circle(cx, cy, r + grow * k, fill=color, fill_opacity=alpha / steps) for k in range(steps, 0, -1)]
