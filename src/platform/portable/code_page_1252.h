#pragma once
// The text of the overlay and the labels is in the Windows-1252 code page.

// The Unicode code point of a byte.
unsigned windows1252CodePoint(unsigned char c);
