#pragma once

namespace engine::easing {

// Easing curves: progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.

// t to the power rate: slow start for rate > 1.
float easeIn(float t, float rate);
// t to the power 1 / rate: slow end for rate > 1.
float easeOut(float t, float rate);
// A quarter of a cosine: slow start.
float sineIn(float t);
// A quarter of a sine: slow end.
float sineOut(float t);
// Falls onto 1 and bounces three times, each lower (it touches 1 at 1/2.75, 2/2.75 and 2.5/2.75).
float bounceOut(float t);

} // namespace engine::easing
