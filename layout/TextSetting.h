// Setting a line of text evenly, over plain widths: where each glyph's ink lies from the pen, the
// one tracking (pixels spread evenly between the glyphs) that brings the spaces between the glyphs'
// ink closest to the design's scaled, how far it may narrow to fit a width, and where a label that
// reads on from another begins.
#pragma once

#include <cstddef>
#include <vector>

// One glyph as set: A from its pen to its ink, B its ink's columns (0: no ink, A is then its whole
// advance), C from its ink to the next pen.
struct TGlyphSpan {
    int A = 0;
    int B = 0;
    int C = 0;
    int Advance() const { return A + B + C; }
};

// Tracking is the pixels added over a whole text: spread evenly over the steps from one glyph to
// the next, the step before glyph i of count gets what brings the sum to i * tracking / (count - 1)
// rounded down, so texts of one length are tracked alike. What lies before glyph i:
int TrackingBefore(std::size_t i, std::size_t count, int tracking);

// Where the ink of glyphs set from a pen at 0 with tracking lies: its first column and
// the column after its last (both 0 where no glyph has ink).
struct TInkSpan {
    int First = 0;
    int End = 0;
};
TInkSpan InkSpanOf(const std::vector<TGlyphSpan>& glyphs, int tracking);

// The free columns between each inked glyph's ink and the next inked one's, set with tracking.
std::vector<int> InkSpaces(const std::vector<TGlyphSpan>& glyphs, int tracking);

// How a text is set evenly: its tracking, and whether its ink then ends by the
// limit it was given.
struct TEvenSetting {
    int Tracking = 0;
    bool Fits = true;
    bool Narrowed = false;  // the tracking is less than the spaces wanted
};

// Sets glyphs evenly. With wanted (the design's spaces between the glyphs' ink, scaled, one for each
// of seen: the spaces as a reader sees them, which may tell ink apart otherwise than glyphs do),
// the tracking gives each space the mean of what they lack; without, it is 0. Where the ink would end
// past limit the tracking narrows, but no further than leaves every space of glyphs at least least
// (apart) or, otherwise, than the font's own spaces less least, none closed that the font keeps
// open; Fits tells whether that is enough.
TEvenSetting SetEvenly(const std::vector<TGlyphSpan>& glyphs, const std::vector<int>& seen,
                       const std::vector<double>& wanted, int least, int limit, bool apart);

// The advances (pen to next pen) of glyphs set with tracking.
std::vector<int> TrackedAdvances(const std::vector<TGlyphSpan>& glyphs, int tracking);

// Opens each space between the ink of two neighbouring glyphs, set with advances, that is narrower
// than least by what it lacks (a font may join a "1" to the digit after it), each pixel taken back
// from the widest other space of neighbours wider than least (the nearest before it first) where
// there is one; returns the pixels the text grows by.
int OpenJoined(const std::vector<TGlyphSpan>& glyphs, std::vector<int>& advances, int least);

// The pen, in the parent's pixels at dpi, of a text that reads on from another whose ink ends at
// previousEnd there: its first ink stands the design's gap (in 96-dpi pixels) scaled after that
// end; firstInk is where its ink begins from its pen.
int ReadingOnPen(int previousEnd, int designGap, int dpi, int firstInk);
