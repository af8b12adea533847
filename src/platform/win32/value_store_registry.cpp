#include "platform/value_store.h"

#include "platform/win32/value_store_registry.h"

#include <windows.h>

#include <cstring>
#include <string>


namespace {

std::wstring& keyPath() {
    static std::wstring path = L"Software\\Drelix\\Kelvanto";
    return path;
}

// The arena mod path is text a user may read in the registry editor; every
// other value is raw bytes.
bool isTextValue(const char* name) { return std::strcmp(name, "modfile") == 0; }

// Text values hold paths, which the program keeps in UTF-8; the registry
// keeps them as UTF-16. Bytes that are no UTF-8 are refused, not guessed.
bool widen(const std::string& text, std::wstring* out) {
    out->clear();
    if (text.empty()) return true;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return false;
    out->resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out->data(),
                               n) == n;
}

bool narrow(const std::wstring& text, std::string* out) {
    out->clear();
    if (text.empty()) return true;
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    out->resize(static_cast<size_t>(n));
    return WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out->data(), n, nullptr,
                               nullptr) == n;
}

struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
};

// A value of the wrong type is damaged: it reads as missing, as a file that
// cannot be read does elsewhere.
int readBinary(HKEY key, const std::wstring& name, void* buffer, int capacity) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return -1;
    if (type != REG_BINARY) return -1;
    if (size > static_cast<DWORD>(capacity)) return static_cast<int>(size);
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer), &size);
    // Grown between the two queries: longer than fits.
    if (status == ERROR_MORE_DATA) return capacity + 1;
    if (status != ERROR_SUCCESS || type != REG_BINARY) return -1;
    return static_cast<int>(size);
}

int readText(HKEY key, const std::wstring& name, void* buffer, int capacity) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return -1;
    if (type != REG_SZ) return -1;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return -1;
    // The stored terminator (or several, or none) is not part of the text.
    text.resize(got / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    std::string narrowed;
    if (!narrow(text, &narrowed)) return -1;
    int length = static_cast<int>(narrowed.size());
    if (length <= capacity) std::memcpy(buffer, narrowed.data(), narrowed.size());
    return length;
}

bool writeText(HKEY key, const std::wstring& name, const void* bytes, int length) {
    std::string line(static_cast<const char*>(bytes), static_cast<size_t>(length));
    // Text values are single lines; the line end belongs to the file form only.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::wstring text;
    if (!widen(line, &text)) return false;
    DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size) ==
           ERROR_SUCCESS;
}

}  // namespace

void setStoredValueKey(const std::wstring& subkey) { keyPath() = subkey; }

const std::wstring& storedValueKey() { return keyPath(); }

std::string storedValuePlace(const char* name) {
    std::string key;
    for (wchar_t c : keyPath()) key += c < 0x80 ? static_cast<char>(c) : '?';
    return "HKEY_CURRENT_USER\\" + key + "\\" + name;
}

int readStoredValue(const char* name, void* buffer, int capacity) {
    OpenKey open;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath().c_str(), 0, KEY_READ, &open.key) != ERROR_SUCCESS) return -1;
    std::wstring wideName;
    if (!widen(name, &wideName)) return -1;
    return isTextValue(name) ? readText(open.key, wideName, buffer, capacity)
                             : readBinary(open.key, wideName, buffer, capacity);
}

// One RegSetValueEx replaces a value whole, so readers see the old or the
// new bytes.
bool writeStoredValue(const char* name, const void* bytes, int length) {
    if (length < 0) return false;
    OpenKey open;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open.key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    std::wstring wideName;
    if (!widen(name, &wideName)) return false;
    if (isTextValue(name)) return writeText(open.key, wideName, bytes, length);
    return RegSetValueExW(open.key, wideName.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(bytes),
                          static_cast<DWORD>(length)) == ERROR_SUCCESS;
}
