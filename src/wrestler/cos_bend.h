#pragma once
// Cosine of the bend between two segments of lengths a and b whose far ends
// are c apart: 1 straight, -1 folded. Out-of-reach lengths clamp instead of
// producing a cosine outside -1..1.
float cosBend(float a, float b, float c);
