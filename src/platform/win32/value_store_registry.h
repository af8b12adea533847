#pragma once
// The registry key under HKEY_CURRENT_USER that holds the stored values
// (value_store.h). Tests move it to a key of their own so that they never
// touch the user's settings, nor race other tests for them.
#include <string>

void setStoredValueKey(const std::wstring& subkey);
const std::wstring& storedValueKey();
