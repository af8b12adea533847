/*
 * Keeps the state behind the arena language's reader: operator and built-in tables, variables,
 * functions, the work budget and the first error. The tables are filled at start-up; compileScript
 * then resets the per-script state and hands the text to parseStatementList, and the reading code
 * comes back here to look up names, charge work and raise errors. An error only sets errorFlag and
 * nothing is thrown, so callers must test the flag. Afterwards scriptErrorPlace turns the recorded
 * offset into a line and column.
 */
#include "arena/script_compiler.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "arena/script_builtins.h"

// Static storage starts zeroed, which gives functionCount its 0. compileScript does not reset that
// count, so functions carry over to later scripts.
ScriptCompiler scriptCompiler;

const char* const tooManyOperandsMessage = "more than 64 operands in one expression";
const char* const tooManyParametersMessage = "more than 16 parameters";
const char* const callsTooDeepMessage = "function calls nested too deeply";
const char* const nestingTooDeepMessage = "brackets or blocks nested too deeply";
const char* const tooMuchWorkMessage = "script runs too long";
const char* const tooManyVariablesMessage = "too many variables";
const char* const tooManyFunctionsMessage = "too many functions";
const char* const runStoppedMessage = "run stopped";

namespace {

void enterStartupTables(ScriptCompiler& sc) {
    sc.zeroValue = Vec3{0, 0, 0};
    sc.lastValue = sc.zeroValue;
    sc.highestPrecedence = 0;
    for (int i = 0; i < scriptOperatorCount; ++i) {
        sc.operators[i] = scriptOperators[i];
        if (sc.operators[i].precedence > sc.highestPrecedence) sc.highestPrecedence = sc.operators[i].precedence;
    }
    for (int i = 0; i < builtinFunctionCount; ++i) sc.builtins[i] = builtinFunctions[i];
    sc.builtinCount = builtinFunctionCount;
}

// Must stay below scriptCompiler: within one file, globals are constructed in order of definition.
struct StartupEntry {
    StartupEntry() { enterStartupTables(scriptCompiler); }
} startupEntry;

bool sameName(const char* a, const char* b) { return std::strncmp(a, b, scriptNameSize) == 0; }

// strncpy adds no terminator when the source fills the room, so the last byte is set by hand. A
// name over 15 characters is stored cut short and no longer matches its full spelling.
void copyName(char* to, const char* from) {
    std::strncpy(to, from, scriptNameSize - 1);
    to[scriptNameSize - 1] = 0;
}

}  // namespace

void appendSceneCommands() {
    ScriptCompiler& sc = scriptCompiler;
    // A second append would write past builtins, which holds just 12 + 6 entries.
    if (sc.builtinCount != builtinFunctionCount) return;
    for (int i = 0; i < sceneCommandCount; ++i) sc.builtins[sc.builtinCount++] = sceneCommands[i];
}

void ScriptCompiler::compileScript(const char* text) {
    // Editors that save UTF-8 may put a byte-order mark first; it is no
    // part of the script, and lines and columns count from after it.
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    errorFlag = 0;
    errorMessage = nullptr;
    // Kept by pointer, not copied: the text must stay alive until scriptErrorPlace has been asked.
    scriptText = text;
    scriptLength = static_cast<long>(std::strlen(text));
    ++generation;
    errorOffset = -1;
    runningBody = nullptr;
    runningBodyLength = 0;
    runningBodyOffset = -1;
    callSiteOffset = -1;
    nameStart = text;
    cursor = text;
    globalCount = 0;
    ans = createGlobal("ans", zeroValue, true);
    createGlobal("pi", Vec3{3.14159274f, 3.14159274f, 3.14159274f}, true);
    float e = static_cast<float>(std::exp(1.0));
    createGlobal("_e", Vec3{e, e, e}, true);
    parameterScope = nullptr;
    parameterScopeCount = 0;
    callDepth = 0;
    nestingDepth = 0;
    work = 0;
    parseStatementList(text);
}

void ScriptCompiler::raise(const char* message) { raiseAt(message, cursor); }

void ScriptCompiler::raiseAt(const char* message, const char* position) {
    if (!errorFlag) {
        errorMessage = message;
        errorOffset = offsetInScript(position);
    }
    errorFlag = 1;
}

// Tries the script text, then the running body's copy, then falls back to the call site. With
// runningBodyOffset 40, a pointer 5 bytes into the body gives 45. Both ranges include their end,
// so an error at the terminator still has a place.
long ScriptCompiler::offsetInScript(const char* p) const {
    if (p && scriptText && p >= scriptText && p <= scriptText + scriptLength) return p - scriptText;
    if (p && runningBody && p >= runningBody && p <= runningBody + runningBodyLength && runningBodyOffset >= 0)
        return runningBodyOffset + (p - runningBody);
    return callSiteOffset;
}

ScriptErrorPlace scriptErrorPlace() {
    const ScriptCompiler& sc = scriptCompiler;
    ScriptErrorPlace place{0, 0, {}};
    if (!sc.errorFlag || sc.errorOffset < 0 || !sc.scriptText) return place;
    long offset = sc.errorOffset < sc.scriptLength ? sc.errorOffset : sc.scriptLength;
    long lineStart = 0;
    place.line = 1;
    for (long i = 0; i < offset; ++i) {
        if (sc.scriptText[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = static_cast<int>(offset - lineStart) + 1;
    long lineEnd = lineStart;
    while (lineEnd < sc.scriptLength && sc.scriptText[lineEnd] != '\n' && sc.scriptText[lineEnd] != '\r') ++lineEnd;
    place.lineText.assign(sc.scriptText + lineStart, static_cast<size_t>(lineEnd - lineStart));
    return place;
}

namespace {

// Lives outside ScriptCompiler and is not cleared by compileScript, so a stop holds until
// stopScriptRuns(false).
std::atomic<bool> stopRequested{false};

}  // namespace

void stopScriptRuns(bool stop) { stopRequested.store(stop, std::memory_order_relaxed); }

bool scriptRunsStopped() { return stopRequested.load(std::memory_order_relaxed); }

bool ScriptCompiler::spend(long long units) {
    work += units;
    // Exactly maxScriptWork units still pass. Work stays counted after a failure, so once over
    // budget each later call in the same script fails too.
    if (work <= maxScriptWork && !stopRequested.load(std::memory_order_relaxed)) return true;
    raise(work > maxScriptWork ? tooMuchWorkMessage : runStoppedMessage);
    return false;
}

ScriptVariable* ScriptCompiler::createGlobal(const char* name, Vec3 value, bool readOnly) {
    if (globalCount == maxScriptGlobals) {
        raise(tooManyVariablesMessage);
        return nullptr;
    }
    ScriptVariable& v = globals[globalCount++];
    copyName(v.name, name);
    v.value = value;
    v.readOnly = readOnly ? 1 : 0;
    return &v;
}

// A parameter hides a global of the same name. Every lookup pays for the
// entries it compares: a thousand globals make a name at the far end cost
// a thousand units, not one.
ScriptVariable* ScriptCompiler::findVariable(const char* name) {
    for (int i = 0; i < parameterScopeCount; ++i) {
        if (sameName(parameterScope[i].name, name)) {
            spend(i + 1);
            return &parameterScope[i];
        }
    }
    for (int i = globalCount - 1; i >= 0; --i) {
        if (sameName(globals[i].name, name)) {
            // With 3 parameters and 10 globals, a hit at index 7 costs 3 + 10 - 7 = 6: the
            // parameters plus globals 9, 8 and 7.
            spend(parameterScopeCount + globalCount - i);
            return &globals[i];
        }
    }
    spend(parameterScopeCount + globalCount);
    return nullptr;
}

void ScriptCompiler::assign(ScriptVariable& variable, Vec3 value) { variable.value = value; }

void ScriptCompiler::setLastValue(Vec3 value) { lastValue = value; }

const BuiltinEntry* ScriptCompiler::findBuiltin(const char* name) {
    for (int i = 0; i < builtinCount; ++i) {
        if (sameName(builtins[i].name, name)) {
            spend(i + 1);
            return &builtins[i];
        }
    }
    spend(builtinCount);
    return nullptr;
}

ScriptFunction* ScriptCompiler::findFunction(const char* name) {
    for (int i = functionCount - 1; i >= 0; --i) {
        if (sameName(functions[i].name, name)) {
            spend(functionCount - i);
            return &functions[i];
        }
    }
    spend(functionCount);
    return nullptr;
}

ScriptFunction* ScriptCompiler::createFunction(const char* name) {
    if (functionCount == maxScriptFunctions) {
        raise(tooManyFunctionsMessage);
        return nullptr;
    }
    ScriptFunction& f = functions[functionCount++];
    copyName(f.name, name);
    f.parameterCount = 0;
    // A fresh string, so a call still holding the slot's earlier body keeps its text.
    f.body = std::make_shared<std::string>();
    f.bodyOffset = -1;
    f.bodyGeneration = 0;
    return &f;
}

const OperatorEntry* ScriptCompiler::findOperator(char c) const {
    for (const OperatorEntry& op : operators)
        if (op.character == c) return &op;
    return nullptr;
}

Vec3 ScriptCompiler::callBuiltin(const BuiltinEntry& entry, Vec3* arguments) {
    // Handlers such as addboxCommand write no result; clearing the slot makes those calls yield
    // zero.
    arguments[0] = zeroValue;
    entry.handler(arguments);
    return arguments[0];
}
