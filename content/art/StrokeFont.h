// A tiny pen font for the few words the art spells ("Snake Belt", "VIP", "ON", "OFF", "?", the sizes on
// the snakes' badges): each letter is a skeleton of lines and curves stroked with a round pen, which
// gives the bold rounded look of a casual game's titles. Cairo's own text goes through fontconfig, which is
// not thread-safe across our drawing jobs, leaks on every face it resolves and depends on the fonts
// installed; this depends on nothing. Internal to content/art.
#pragma once

#include <cairo.h>

namespace content::art {

/// Pen width for letters of cap height `cap`.
double PenWidth(double cap);

/// Width of the inked text (skeleton plus the pen) at cap height `cap`.
double PenTextWidth(const char* text, double cap);

/// Adds the skeleton of `text` to cr's path with its ink box centred on (cx, cy) for capitals: the
/// caller strokes it with PenWidth(cap) or wider, round caps and joins. Letters known: S n a k e B l t
/// V I P O N F ?, the digits 0-9 and the space; anything else advances like a space.
void PenTextPath(cairo_t* cr, const char* text, double cap, double cx, double cy);

}  // namespace content::art
