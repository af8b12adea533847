/*
 * Checks how the value store maps its values to the Windows registry. The tests go round the store
 * on one side: they write through it and read the raw type and bytes back, or plant raw values and
 * see what it reports. The fixture points the store at a key made for this process and deletes
 * that key afterwards, so stored settings stay out of reach.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/value_store.h"
#include "platform/win32/value_store_registry.h"

namespace {

// Each run keeps its values under a key of its own, beside the real one.
std::wstring testKey;

// A value as the registry holds it, type and bytes unconverted. If the name is missing, exists
// stays false and bytes empty.
struct RawValue {
    bool exists = false;
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

// Creates the key if it is not there yet, so it works before the store's first write. The caller
// closes the handle.
HKEY openKey() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, testKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
}

// The size is in bytes and, for a string, counts the terminator. The function returns void because
// ASSERT_EQ needs that.
void putRaw(const wchar_t* name, DWORD type, const void* bytes, DWORD size) {
    HKEY key = openKey();
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

RawValue getRaw(const wchar_t* name) {
    RawValue v;
    HKEY key = openKey();
    DWORD size = 0;
    // Asks twice: without a buffer for the size, then with one that fits for the bytes.
    if (RegQueryValueExW(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.bytes.resize(size);
        v.exists = RegQueryValueExW(key, name, nullptr, &v.type, v.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return v;
}

class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The real key must be saved before it is replaced, as TearDown restores it from here. For
        // process 1234 the test key is the real one with Test1234 appended, which keeps parallel
        // runs apart.
        realKey = storedValueKey();
        testKey = realKey + L"Test" + std::to_wstring(GetCurrentProcessId());
        setStoredValueKey(testKey);
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, testKey.c_str());
        setStoredValueKey(realKey);
    }
    std::wstring realKey;
};

}  // namespace

TEST_F(RegistryStore, TheRecordIsTwentyFourBytesOfBinary) {
    EXPECT_EQ(realKey, L"Software\\Drelix\\Kelvanto");
    unsigned char record[24];
    // The bytes run from 200 to 223, all above 127, so handling them as signed characters or text
    // would show.
    for (int i = 0; i < 24; ++i) record[i] = static_cast<unsigned char>(200 + i);
    ASSERT_TRUE(writeStoredValue("configf", record, 24));
    RawValue raw = getRaw(L"configf");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(raw.bytes, std::vector<BYTE>(record, record + 24));
    unsigned char back[24] = {};
    ASSERT_EQ(readStoredValue("configf", back, 24), 24);
    EXPECT_EQ(0, std::memcmp(back, record, 24));
}

TEST_F(RegistryStore, DamagedOrMissingValuesReadAsSuch) {
    unsigned char buffer[24];
    // openKey leaves the key in place, so the -1 below stands for a missing value and not a
    // missing key.
    HKEY key = openKey();
    RegDeleteValueW(key, L"configf");
    RegCloseKey(key);
    EXPECT_EQ(readStoredValue("configf", buffer, 24), -1);

    // Of the wrong type: missing. Too long: its length, and nothing copied.
    const wchar_t text[] = L"0 0 0 0 2 1";
    putRaw(L"configf", REG_SZ, text, sizeof text);
    EXPECT_EQ(readStoredValue("configf", buffer, 24), -1);
    DWORD number = 3;
    putRaw(L"configf", REG_DWORD, &number, sizeof number);
    EXPECT_EQ(readStoredValue("configf", buffer, 24), -1);
    std::vector<BYTE> longer(30, 0xAB);
    putRaw(L"configf", REG_BINARY, longer.data(), 30);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(readStoredValue("configf", buffer, 24), 30);
    EXPECT_EQ(buffer[0], 0);
    // A short record is reported with its own length, 5, so the caller has to compare the result
    // with the size it wants.
    putRaw(L"configf", REG_BINARY, longer.data(), 5);
    EXPECT_EQ(readStoredValue("configf", buffer, 24), 5);
}

TEST_F(RegistryStore, TheModPathIsAStringWithoutItsLineEnd) {
    const std::string line = "C:\\Users\\Ann Lee\\mods\\pillars.kvd\n";
    ASSERT_TRUE(writeStoredValue("modfile", line.data(), static_cast<int>(line.size())));
    RawValue raw = getRaw(L"modfile");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    std::wstring stored(reinterpret_cast<const wchar_t*>(raw.bytes.data()), raw.bytes.size() / sizeof(wchar_t));
    // The line end is gone, and the terminating null is part of the stored value.
    EXPECT_EQ(stored, std::wstring(L"C:\\Users\\Ann Lee\\mods\\pillars.kvd") + L'\0');

    char buffer[256];
    int length = readStoredValue("modfile", buffer, sizeof buffer);
    ASSERT_EQ(length, static_cast<int>(line.size()) - 1);
    EXPECT_EQ(std::string(buffer, length), line.substr(0, line.size() - 1));
    // A buffer of 10 is too small for the path, and the result says so by exceeding 10.
    EXPECT_GT(readStoredValue("modfile", buffer, 10), 10);

    // Cleared, it is an empty string; as binary it is damaged.
    ASSERT_TRUE(writeStoredValue("modfile", "", 0));
    EXPECT_EQ(readStoredValue("modfile", buffer, sizeof buffer), 0);
    putRaw(L"modfile", REG_BINARY, "abc", 3);
    EXPECT_EQ(readStoredValue("modfile", buffer, sizeof buffer), -1);
}
