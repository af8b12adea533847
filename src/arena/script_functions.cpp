/*
 * Stores user-defined script functions and runs them. defineFunction reads the parameter names and
 * copies the text between the braces; that text is not parsed until callFunction hands it to
 * parseStatementList. A call swaps in its own cursor, running body and, if it has parameters,
 * scope, then puts the caller's back, so nested calls unwind in order. Failures are raised as
 * script errors and show in errorFlag.
 */
#include <cstring>

#include "arena/script_characters.h"
#include "arena/script_compiler.h"

namespace {

// Leaves an empty buffer, not a null pointer, because callFunction dereferences the body without a
// check.
void clearDefinition(ScriptFunction& f) {
    f.parameterCount = 0;
    f.body = std::make_shared<std::string>();
}

}  // namespace

// Names separated by commas, blanks allowed after a name but not after a
// comma; a trailing comma is accepted. Returns the position of the ')'.
const char* ScriptCompiler::readParameterList(ScriptFunction& function, const char* p) {
    p = skipBlanks(p);
    while (!errorFlag && *p != ')') {
        char name[scriptNameSize];
        const char* q = readIdentifier(p, name);
        if (errorFlag) break;
        // The end of the text also lands here, since no identifier starts at the terminator, so an
        // unclosed list cannot run on.
        if (q == p) {
            raiseAt("Parameter variables exlected", p);
            break;
        }
        // Tested before the store: callFunction's scope array has room for exactly this many
        // names.
        if (function.parameterCount == maxScriptParameters) {
            raiseAt(tooManyParametersMessage, p);
            break;
        }
        std::memcpy(function.parameters[function.parameterCount++], name, scriptNameSize);
        p = skipBlanks(q);
        if (*p == ',') {
            ++p;
        } else if (*p != ')') {
            raiseAt("Parameter variables exlected", p);
            break;
        }
    }
    if (errorFlag) {
        clearDefinition(function);
        return nullptr;
    }
    return p;
}

const char* ScriptCompiler::defineFunction(const char* name, const char* parameterText, const char* bodyText) {
    if (findBuiltin(name)) {
        raiseAt("Default function cannot be overriden", nameStart);
        return nullptr;
    }
    ScriptFunction* function = findFunction(name);
    if (!function) function = createFunction(name);
    if (!function) return nullptr;
    // readParameterList appends at parameterCount, so a redefinition has to start again from zero.
    function->parameterCount = 0;
    if (!readParameterList(*function, parameterText)) return nullptr;

    const char* p = skipBlanks(bodyText);
    if (*p != '{') {
        raiseAt("{ expected to define function", p);
        return nullptr;
    }
    const char* open = p;
    p = skipBlanks(p + 1);
    // A fresh buffer: a call of this very function may still be reading
    // the old one.
    auto body = std::make_shared<std::string>();
    function->body = body;
    function->bodyOffset = offsetInScript(p);
    function->bodyGeneration = generation;
    // With "{x=1; repeat(2){y=2}}" the inner pair is counted and the body becomes "x=1;
    // repeat(2){y=2}".
    const char* end = matchingBrace(p);
    body->assign(p, static_cast<size_t>(end - p));
    if (!*end) {
        raiseAt("function definition not closed by }", open);
        return nullptr;
    }
    return end + 1;
}

// Parameters get a scope of their own; a function without parameters
// keeps its caller's, so it sees the caller's parameters.
Vec3 ScriptCompiler::callFunction(ScriptFunction& function, const Vec3* arguments) {
    if (!spend(1)) return zeroValue;
    if (callDepth == maxCallDepth) {
        raiseAt(callsTooDeepMessage, nameStart);
        return zeroValue;
    }
    ++callDepth;
    // This reference keeps the text alive if the body redefines its own function while it runs.
    std::shared_ptr<std::string> body = function.body;
    ScriptVariable scope[maxScriptParameters];
    ScriptVariable* callerScope = parameterScope;
    int callerScopeCount = parameterScopeCount;
    // Read after the arguments were evaluated, so it can exceed the number parsed; parseCall's
    // zeroed array supplies the rest.
    int count = function.parameterCount;
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            std::memcpy(scope[i].name, function.parameters[i], scriptNameSize);
            scope[i].value = arguments[i];
            scope[i].readOnly = 0;
        }
        parameterScope = scope;
        parameterScopeCount = count;
    }
    const char* callerCursor = cursor;
    const char* callerBody = runningBody;
    long callerBodyLength = runningBodyLength, callerBodyOffset = runningBodyOffset, callerSite = callSiteOffset;
    // nameStart points into the caller's text, so this is taken before runningBody changes.
    callSiteOffset = offsetInScript(nameStart);
    runningBody = body->c_str();
    runningBodyLength = static_cast<long>(body->size());
    runningBodyOffset = function.bodyGeneration == generation ? function.bodyOffset : -1;
    // Also returns here after an error, so the restoring below runs either way and callDepth stays
    // balanced.
    parseStatementList(body->c_str());
    runningBody = callerBody;
    runningBodyLength = callerBodyLength;
    runningBodyOffset = callerBodyOffset;
    callSiteOffset = callerSite;
    cursor = callerCursor;
    parameterScope = callerScope;
    parameterScopeCount = callerScopeCount;
    --callDepth;
    // There is no return statement: the result is the last value set, and an empty body leaves the
    // earlier one in place.
    return lastValue;
}
