// Scaling pictures by area means, on plain pixel buffers: each pixel of the scaled picture is the
// mean of the source area it covers, weighted by how much of each source pixel lies in it.
#pragma once

#include <cstdint>

// Scales a strip of `frames` equal frames side by side into a strip of as many frames of
// frameWidth x frameHeight pixels, each frame on its own, so that no frame takes colour from its
// neighbour and frame k starts at k * frameWidth. The source is height rows of width pixels
// (0x00RRGGBB, top row first), its frames width / frames pixels wide, any columns beyond them
// unused; the destination has frameHeight rows of frames * frameWidth pixels, whose fourth byte
// is written 0. One frame scales a whole picture.
//
// With a key colour (a picture drawn with a transparent colour) the key's pixels add no colour:
// a pixel of the scaled picture that covers less opaque area than half of it is exactly the key,
// and any other is the mean of the opaque pixels it covers, never the key itself.
constexpr std::uint32_t NoKeyColour = 0xFFFFFFFFu;  // no 0x00RRGGBB pixel has this value
void AreaMeanScale(const std::uint32_t* source, int width, int height, int frames, std::uint32_t* dest, int frameWidth,
                   int frameHeight, std::uint32_t key = NoKeyColour);
