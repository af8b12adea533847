#pragma once
// The user-dirs.dirs file of the XDG user directories: shell-style lines
// such as XDG_PICTURES_DIR="$HOME/Pictures", where a value is either below
// $HOME or an absolute path.
#include <string>

// The directory `key` names in the file's `text`, with $HOME replaced by
// `home`; empty when the key is missing or its value is not one of the two
// allowed forms. A later line wins over an earlier one, as when the shell
// reads the file.
std::string userDirectoryFromConfig(const std::string& text, const std::string& key, const std::string& home);
