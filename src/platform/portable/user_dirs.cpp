/*
 * Looks up one key in a text of KEY="value" lines and returns the directory it names. Each
 * matching line is unquoted and then resolved against the home directory; the last one that yields
 * a directory wins, and a line that cannot be used leaves an earlier result standing.
 */
#include "platform/user_dirs.h"

#include <cstddef>

namespace {

// The quoted value after `at` (the opening quote), with the shell's
// backslash escapes undone; false when the quote is not closed.
bool quotedValue(const std::string& line, std::size_t at, std::string& value) {
    value.clear();
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return true;
        // An escaped quote is taken as text here and so does not end the value.
        if (c == '\\' && i + 1 < line.size()) c = line[++i];
        value += c;
    }
    return false;
}

std::string resolved(const std::string& value, const std::string& home) {
    const std::string homeWord = "$HOME";
    if (value.compare(0, homeWord.size(), homeWord) == 0) {
        std::string rest = value.substr(homeWord.size());
        // The word must end there: $HOME/Pictures is expanded, $HOMEX/Pictures is refused.
        if (home.empty() || (!rest.empty() && rest[0] != '/')) return {};
        return home + rest;
    }
    // A relative path gives an empty result.
    return !value.empty() && value[0] == '/' ? value : std::string();
}

}  // namespace

std::string userDirectoryFromConfig(const std::string& text, const std::string& key, const std::string& home) {
    std::string found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        at += key.size();
        // Also rejects a longer name that merely begins with the key, since no equals sign follows
        // it.
        if (at + 1 >= line.size() || line[at] != '=' || line[at + 1] != '"') continue;
        std::string value;
        if (!quotedValue(line, at + 1, value)) continue;
        std::string directory = resolved(value, home);
        if (!directory.empty()) found = directory;
    }
    return found;
}
