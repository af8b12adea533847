#pragma once
// Character classes of the arena language. Bytes of 128 and above belong
// to none of them.

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }
