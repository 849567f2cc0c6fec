// Drawing the artwork: shapes in design coordinates (the 100 % ones), rendered at a scale with
// several samples a pixel, and the colour arithmetic the pictures use. Every step is plain double
// arithmetic in a fixed order, so that a picture comes out the same on every run and machine.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// The double nearest to pi.
constexpr double Pi = 3.141592653589793;

// A colour of three channels, 0 to 255 each, not yet rounded.
struct TRgbF {
    double R = 0, G = 0, B = 0;
};
// 0x00RRGGBB.
using TRgb8 = std::uint32_t;

TRgbF Lerp(const TRgbF& a, const TRgbF& b, double t);
// The colour at t along stops of (position, colour), positions rising, t clamped to them.
struct TColourStop {
    double At;
    TRgbF Colour;
};
TRgbF Gradient(std::initializer_list<TColourStop> stops, double t);
double Luma(const TRgbF& c);
// A channel rounded to the nearest integer, halves to even, and kept within 0..255.
int Clamp8(double v);
TRgb8 Rgb8(const TRgbF& c);
inline TRgbF FromRgb8(TRgb8 c)
{
    return {double(c >> 16 & 0xFF), double(c >> 8 & 0xFF), double(c & 0xFF)};
}
double Radians(double degrees);

// A region of the plane: a point test and a bounding box.
struct TBox {
    double X0, Y0, X1, Y1;
};
class TShape {
public:
    explicit TShape(const TBox& box) : Box(box) {}
    virtual ~TShape() = default;
    virtual bool Inside(double x, double y) const = 0;
    const TBox Box;
};
using TShapePtr = std::shared_ptr<const TShape>;

TShapePtr Disc(double cx, double cy, double r);
TShapePtr Ring(double cx, double cy, double r0, double r1);
TShapePtr Rect(double x0, double y0, double x1, double y1);
TShapePtr RoundRect(double x0, double y0, double x1, double y1, double r);
// A line with round ends, w0 wide at its start tapering to w1.
TShapePtr Stroke(double x0, double y0, double x1, double y1, double w0, double w1);
inline TShapePtr Stroke(double x0, double y0, double x1, double y1, double w)
{
    return Stroke(x0, y0, x1, y1, w, w);
}
TShapePtr Union(std::vector<TShapePtr> shapes);
TShapePtr Polyline(const std::vector<std::pair<double, double>>& points, double width);
// The shape turned clockwise on screen by degrees about (cx, cy).
TShapePtr Rotated(TShapePtr shape, double cx, double cy, double degrees);
TShapePtr Offset(TShapePtr shape, double dx, double dy);

// A colour, or a function of the design point.
class TPaint {
public:
    TPaint(const TRgbF& colour) : FColour(colour) {}
    TPaint(std::function<TRgbF(double, double)> f) : FFunction(std::move(f)) {}
    TRgbF At(double x, double y) const { return FFunction ? FFunction(x, y) : FColour; }

private:
    TRgbF FColour;
    std::function<TRgbF(double, double)> FFunction;
};

// One pixel of a rendered canvas: the mean colour of the samples drawn on and the share of them.
struct TCell {
    TRgbF Colour;
    double Cover = 0;
};

// A picture of width x height pixels, ss x ss samples a pixel. A design point (x, y) lands on
// pixel position (x * scale + ox, y * scale + oy). Drawing records the operations; rendering runs
// them sample by sample, each over the samples of its bounding box, so the memory it takes is a
// pixel's samples, whatever the size.
class TArtCanvas {
public:
    TArtCanvas(int width, int height, int ss, double scale, double ox = 0, double oy = 0);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Sets every sample.
    void Fill(TPaint paint);
    // Paints the shape, blending it over what lies under at alpha below 1.
    void Draw(TShapePtr shape, TPaint paint, double alpha = 1.0);
    // The design box in pixel coordinates.
    TBox ToPixels(const TBox& box) const;

    // Renders every pixel; row by row, top first.
    std::vector<TCell> Resolve() const;
    // One pixel, from operations first..end only.
    TCell ResolvePixel(int x, int y, std::size_t first = 0) const;
    // Whether operation op reaches any sample of pixel (x, y).
    bool Reaches(std::size_t op, int x, int y) const;
    std::size_t Operations() const { return FOps.size(); }
    // Renders the pixels of a fully covered canvas as 0x00RRGGBB.
    std::vector<TRgb8> Image() const;

private:
    struct Op {
        TShapePtr Shape;  // none: a fill
        TPaint Paint;
        double Alpha;
        int I0, I1, J0, J1;  // the samples it may touch, end exclusive
    };
    TCell Render(int x, int y, const std::vector<const Op*>& ops) const;
    int FWidth, FHeight, FSs;
    double FScale, FOx, FOy;
    std::vector<Op> FOps;
};
