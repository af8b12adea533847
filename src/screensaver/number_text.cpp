/*
 * Turns a double into the text that %g would give, with the decimal digits worked out and rounded
 * here, not by the C library. The value is split into a 53-bit mantissa and a power of two, then
 * expanded by repeated multiplying into its exact decimal digits. Those are rounded once, in the
 * direction the floating-point environment has set, and only then laid out in plain or exponent
 * form.
 */
#include "screensaver/number_text.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A non-negative integer as decimal digits, most significant first.
using Digits = std::vector<unsigned char>;

// Works in place from the last digit up; what is carried past the front becomes new leading
// digits. 75 times 5 gives 5 carry 2, then 7 carry 3, so 375.
void multiplySmall(Digits& n, unsigned factor) {
    unsigned carry = 0;
    for (size_t i = n.size(); i-- > 0;) {
        unsigned v = n[i] * factor + carry;
        n[i] = static_cast<unsigned char>(v % 10);
        carry = v / 10;
    }
    while (carry) {
        n.insert(n.begin(), static_cast<unsigned char>(carry % 10));
        carry /= 10;
    }
}

// Rounds `digits` (most significant first) to `keep` digits; `up` decides
// from the dropped part. Returns true when a carry made it one digit longer.
bool roundDigits(Digits& d, size_t keep, bool negative) {
    // A short number is exact already and needs no rounding; the zeros are there because the
    // caller indexes `keep` digits.
    if (d.size() <= keep) {
        d.resize(keep, 0);
        return false;
    }
    bool tailNonZero = false, aboveHalf = false, exactlyHalf = false;
    unsigned first = d[keep];
    for (size_t i = keep + 1; i < d.size(); ++i) tailNonZero = tailNonZero || d[i] != 0;
    aboveHalf = first > 5 || (first == 5 && tailNonZero);
    exactlyHalf = first == 5 && !tailNonZero;
    bool dropped = first != 0 || tailNonZero;
    d.resize(keep);
    bool up = false;
    // The digits hold the magnitude, so the directed modes need the sign: downward enlarges a
    // negative number. On an exact half, the default goes to the even digit: 0.125 to two digits
    // stays 0.12.
    switch (std::fegetround()) {
    case FE_DOWNWARD: up = negative && dropped; break;
    case FE_UPWARD: up = !negative && dropped; break;
    case FE_TOWARDZERO: up = false; break;
    default: up = aboveHalf || (exactlyHalf && (d.back() & 1)); break;
    }
    if (!up) return false;
    for (size_t i = keep; i-- > 0;) {
        if (d[i] < 9) {
            ++d[i];
            return false;
        }
        d[i] = 0;
    }
    // Only nines were left: 999 has become 000 and now becomes 100. The length stays `keep`, and
    // the caller raises the exponent instead.
    d.insert(d.begin(), 1);
    d.pop_back();
    return true;
}

}  // namespace

std::string significantDigitsText(double value, int digits) {
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    bool negative = std::signbit(value);
    std::string sign = negative ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    // value = mantissa * 2^exponent exactly; as decimal digits N times
    // 10^-shift: N = m 2^e for e >= 0, N = m 5^-e (shift -e) otherwise.
    int exponent;
    double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    Digits n;
    for (char c : std::to_string(mantissa)) n.push_back(static_cast<unsigned char>(c - '0'));
    int shift = 0;
    for (; exponent > 0; --exponent) multiplySmall(n, 2);
    // Halving is multiplying by 5 and moving the point one place: 3 * 2^-2 becomes 75 with shift
    // 2, that is 0.75.
    for (; exponent < 0; ++exponent, ++shift) multiplySmall(n, 5);
    while (n.size() > 1 && n.front() == 0) n.erase(n.begin());
    // The first digit's power of ten.
    int decimalExponent = static_cast<int>(n.size()) - 1 - shift;
    if (roundDigits(n, static_cast<size_t>(digits), negative)) ++decimalExponent;
    std::string text;
    // The exponent after rounding decides: 999.5 to three digits is 1e+03, not 1000.
    if (decimalExponent < -4 || decimalExponent >= digits) {
        text += static_cast<char>('0' + n[0]);
        std::string rest;
        for (size_t i = 1; i < n.size(); ++i) rest += static_cast<char>('0' + n[i]);
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
        if (!rest.empty()) text += "." + rest;
        char power[16];  // any int fits; a double's exponent has at most three digits
        std::snprintf(power, sizeof power, "e%c%02d", decimalExponent < 0 ? '-' : '+', std::abs(decimalExponent));
        text += power;
    } else {
        std::string whole, part;
        for (int i = 0; i < digits; ++i) {
            char c = static_cast<char>('0' + n[static_cast<size_t>(i)]);
            if (i <= decimalExponent) whole += c;
            else part += c;
        }
        // 0.0625 has the digits 625 and exponent -2, so one zero goes in front of them.
        if (decimalExponent < 0) part = std::string(static_cast<size_t>(-decimalExponent - 1), '0') + part;
        if (whole.empty()) whole += '0';
        while (!part.empty() && part.back() == '0') part.pop_back();
        text = part.empty() ? whole : whole + "." + part;
    }
    return sign + text;
}
