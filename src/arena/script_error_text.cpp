#include "arena/script_error_text.h"

#include "arena/script_compiler.h"

std::string describeScriptError(const std::string& fileName, const char* message) {
    ScriptErrorPlace place = scriptErrorPlace();
    if (place.line == 0) return fileName + ": " + message;
    std::string text = fileName + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " +
                       message + "\n" + place.lineText + "\n";
    // Tabs are kept so that the caret lines up however wide they are shown.
    for (int i = 0; i + 1 < place.column && i < static_cast<int>(place.lineText.size()); ++i)
        text += place.lineText[static_cast<size_t>(i)] == '\t' ? '\t' : ' ';
    return text + "^";
}
