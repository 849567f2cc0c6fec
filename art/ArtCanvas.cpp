// Shapes, colours and the supersampled canvas of the artwork.
#include "art/ArtCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

TRgbF Lerp(const TRgbF& a, const TRgbF& b, double t)
{
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TRgbF Gradient(std::initializer_list<TColourStop> list, double t)
{
    const TColourStop* stops = list.begin();
    const std::size_t n = list.size();
    t = std::max(stops[0].At, std::min(stops[n - 1].At, t));
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const TColourStop& a = stops[k];
        const TColourStop& b = stops[k + 1];
        if (t <= b.At)
            return Lerp(a.Colour, b.Colour, b.At > a.At ? (t - a.At) / (b.At - a.At) : 0.0);
    }
    return stops[n - 1].Colour;
}

double Luma(const TRgbF& c)
{
    return 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
}

// Halves to even without nearbyint, which saves and restores the floating-point state on each
// call under mingw (77 ns a call under Wine); v - floor(v) is exact for these magnitudes.
int Clamp8(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    double r = std::floor(v);
    const double d = v - r;
    if (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    return int(r);
}

TRgb8 Rgb8(const TRgbF& c)
{
    return TRgb8(Clamp8(c.R)) << 16 | TRgb8(Clamp8(c.G)) << 8 | TRgb8(Clamp8(c.B));
}

double Radians(double degrees)
{
    return degrees * (Pi / 180.0);
}

namespace {

double Square(double v)
{
    return v * v;
}

template <typename Test>
class TTested : public TShape {
public:
    TTested(const TBox& box, Test test) : TShape(box), FTest(std::move(test)) {}
    bool Inside(double x, double y) const override { return FTest(x, y); }

private:
    Test FTest;
};
template <typename Test>
TShapePtr Make(const TBox& box, Test test)
{
    return std::make_shared<TTested<Test>>(box, std::move(test));
}
}

TShapePtr Disc(double cx, double cy, double r)
{
    return Make(TBox{cx - r, cy - r, cx + r, cy + r},
                [=](double x, double y) { return Square(x - cx) + Square(y - cy) <= r * r; });
}

TShapePtr Ring(double cx, double cy, double r0, double r1)
{
    return Make(TBox{cx - r1, cy - r1, cx + r1, cy + r1}, [=](double x, double y) {
        const double d = Square(x - cx) + Square(y - cy);
        return r0 * r0 <= d && d <= r1 * r1;
    });
}

TShapePtr Rect(double x0, double y0, double x1, double y1)
{
    return Make(TBox{x0, y0, x1, y1}, [=](double x, double y) { return x0 <= x && x < x1 && y0 <= y && y < y1; });
}

TShapePtr RoundRect(double x0, double y0, double x1, double y1, double r)
{
    return Make(TBox{x0, y0, x1, y1}, [=](double x, double y) {
        if (!(x0 <= x && x <= x1 && y0 <= y && y <= y1))
            return false;
        const double dx = std::max({x0 + r - x, 0.0, x - (x1 - r)});
        const double dy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
        return dx * dx + dy * dy <= r * r;
    });
}

TShapePtr Stroke(double x0, double y0, double x1, double y1, double w0, double w1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double sum = dx * dx + dy * dy;
    const double length2 = sum != 0 ? sum : 1e-9;
    const double m = std::max(w0, w1) / 2;
    return Make(TBox{std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m},
                [=](double x, double y) {
                    const double t = std::max(0.0, std::min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2));
                    const double r = (w0 + (w1 - w0) * t) / 2;
                    const double px = x0 + dx * t - x, py = y0 + dy * t - y;
                    return px * px + py * py <= r * r;
                });
}

TShapePtr Union(std::vector<TShapePtr> shapes)
{
    TBox box = shapes.front()->Box;
    for (const TShapePtr& s : shapes) {
        box.X0 = std::min(box.X0, s->Box.X0);
        box.Y0 = std::min(box.Y0, s->Box.Y0);
        box.X1 = std::max(box.X1, s->Box.X1);
        box.Y1 = std::max(box.Y1, s->Box.Y1);
    }
    return Make(box, [shapes = std::move(shapes)](double x, double y) {
        for (const TShapePtr& s : shapes)
            if (s->Inside(x, y))
                return true;
        return false;
    });
}

TShapePtr Polyline(const std::vector<std::pair<double, double>>& points, double width)
{
    std::vector<TShapePtr> parts;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        parts.push_back(Stroke(points[k].first, points[k].second, points[k + 1].first, points[k + 1].second, width));
    return Union(std::move(parts));
}

TShapePtr Rotated(TShapePtr shape, double cx, double cy, double degrees)
{
    const double a = Radians(degrees);
    const double ca = std::cos(a), sa = std::sin(a);
    const TBox b = shape->Box;
    TBox box{};
    bool first = true;
    for (const double px : {b.X0, b.X1})
        for (const double py : {b.Y0, b.Y1}) {
            const double x = cx + (px - cx) * ca - (py - cy) * sa;
            const double y = cy + (px - cx) * sa + (py - cy) * ca;
            box = first ? TBox{x, y, x, y}
                        : TBox{std::min(box.X0, x), std::min(box.Y0, y), std::max(box.X1, x), std::max(box.Y1, y)};
            first = false;
        }
    return Make(box, [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        return shape->Inside(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca);
    });
}

TShapePtr Offset(TShapePtr shape, double dx, double dy)
{
    const TBox b = shape->Box;
    return Make(TBox{b.X0 + dx, b.Y0 + dy, b.X1 + dx, b.Y1 + dy},
                [=](double x, double y) { return shape->Inside(x - dx, y - dy); });
}

// ---------------------------------------------------------------------------------------------
TArtCanvas::TArtCanvas(int width, int height, int ss, double scale, double ox, double oy)
    : FWidth(width), FHeight(height), FSs(ss), FScale(scale), FOx(ox), FOy(oy)
{
}

void TArtCanvas::Fill(TPaint paint)
{
    FOps.push_back({nullptr, std::move(paint), 1.0, 0, FWidth * FSs, 0, FHeight * FSs});
}

TBox TArtCanvas::ToPixels(const TBox& b) const
{
    const double s = FScale;
    return {b.X0 * s + FOx, b.Y0 * s + FOy, b.X1 * s + FOx, b.Y1 * s + FOy};
}

void TArtCanvas::Draw(TShapePtr shape, TPaint paint, double alpha)
{
    const TBox p = ToPixels(shape->Box);
    const int i0 = std::max(0, int(std::floor(p.X0 * FSs)));
    const int i1 = std::min(FWidth * FSs, int(std::ceil(p.X1 * FSs)) + 1);
    const int j0 = std::max(0, int(std::floor(p.Y0 * FSs)));
    const int j1 = std::min(FHeight * FSs, int(std::ceil(p.Y1 * FSs)) + 1);
    FOps.push_back({std::move(shape), std::move(paint), alpha, i0, i1, j0, j1});
}

bool TArtCanvas::Reaches(std::size_t op, int x, int y) const
{
    const Op& o = FOps[op];
    return o.I0 < (x + 1) * FSs && x * FSs < o.I1 && o.J0 < (y + 1) * FSs && y * FSs < o.J1;
}

TCell TArtCanvas::ResolvePixel(int x, int y, std::size_t first) const
{
    std::vector<const Op*> ops;
    for (std::size_t k = first; k < FOps.size(); ++k)
        if (Reaches(k, x, y))
            ops.push_back(&FOps[k]);
    return Render(x, y, ops);
}

// The pixel from the operations given, which hold every one that reaches it, in order.
TCell TArtCanvas::Render(int x, int y, const std::vector<const Op*>& ops) const
{
    const int i0 = x * FSs, i1 = i0 + FSs, j0 = y * FSs, j1 = j0 + FSs;
    const Op* here[256];
    std::size_t count = 0;
    for (const Op* o : ops)
        if (o->I0 < i1 && i0 < o->I1 && o->J0 < j1 && j0 < o->J1 && count < std::size(here))
            here[count++] = o;
    assert(count < std::size(here) && "more operations on one pixel than the artwork draws");
    double r = 0, g = 0, b = 0;
    int drawn = 0;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const double px = ((i + 0.5) / FSs - FOx) / FScale;
            const double py = ((j + 0.5) / FSs - FOy) / FScale;
            bool any = false;
            TRgbF c;
            for (std::size_t k = 0; k < count; ++k) {
                const Op& o = *here[k];
                if (i < o.I0 || i >= o.I1 || j < o.J0 || j >= o.J1)
                    continue;
                if (o.Shape && !o.Shape->Inside(px, py))
                    continue;
                const TRgbF paint = o.Paint.At(px, py);
                c = o.Alpha >= 1.0 || !any ? paint : Lerp(c, paint, o.Alpha);
                any = true;
            }
            if (any) {
                r += c.R;
                g += c.G;
                b += c.B;
                ++drawn;
            }
        }
    if (!drawn)
        return {};
    return {{r / drawn, g / drawn, b / drawn}, drawn / double(FSs * FSs)};
}

std::vector<TCell> TArtCanvas::Resolve() const
{
    std::vector<TCell> cells;
    cells.reserve(std::size_t(FWidth) * std::size_t(FHeight));
    std::vector<const Op*> row;
    for (int y = 0; y < FHeight; ++y) {
        row.clear();
        for (const Op& o : FOps)
            if (o.J0 < (y + 1) * FSs && y * FSs < o.J1)
                row.push_back(&o);
        for (int x = 0; x < FWidth; ++x)
            cells.push_back(Render(x, y, row));
    }
    return cells;
}

std::vector<TRgb8> TArtCanvas::Image() const
{
    std::vector<TRgb8> image;
    for (const TCell& c : Resolve())
        image.push_back(Rgb8(c.Colour));
    return image;
}
