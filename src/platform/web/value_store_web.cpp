#include "platform/value_store.h"

#include <emscripten.h>

// Each value is one localStorage item, its bytes as hex under "kelvanto/"
// and the name: localStorage holds strings only.

EM_JS(int, storedValueLength, (const char* name), {
    try {
        const v = localStorage.getItem("kelvanto/" + UTF8ToString(name));
        return v === null || v.length % 2 ? -1 : v.length / 2;
    } catch (e) {
        return -1;
    }
});

EM_JS(void, copyStoredValue, (const char* name, unsigned char* buffer), {
    const v = localStorage.getItem("kelvanto/" + UTF8ToString(name));
    for (let i = 0; i < v.length / 2; ++i) HEAPU8[buffer + i] = parseInt(v.substr(2 * i, 2), 16) | 0;
});

EM_JS(int, storeValue, (const char* name, const unsigned char* bytes, int length), {
    let v = "";
    for (let i = 0; i < length; ++i) v += HEAPU8[bytes + i].toString(16).padStart(2, "0");
    try {
        localStorage.setItem("kelvanto/" + UTF8ToString(name), v);
        return 1;
    } catch (e) {
        return 0;  // storage full or refused (private windows)
    }
});

int readStoredValue(const char* name, void* buffer, int capacity) {
    int length = storedValueLength(name);
    if (length < 0 || length > capacity) return length;
    copyStoredValue(name, static_cast<unsigned char*>(buffer));
    return length;
}

// One setItem replaces the whole value at once.
bool writeStoredValue(const char* name, const void* bytes, int length) {
    return length >= 0 && storeValue(name, static_cast<const unsigned char*>(bytes), length) != 0;
}

std::string storedValuePlace(const char* name) { return std::string("localStorage item kelvanto/") + name; }
