#include <cstring>

#include "arena/script_characters.h"
#include "arena/script_compiler.h"

namespace {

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
        if (q == p) {
            raise("Parameter variables exlected");
            break;
        }
        if (function.parameterCount == maxScriptParameters) {
            raise(tooManyParametersMessage);
            break;
        }
        std::memcpy(function.parameters[function.parameterCount++], name, scriptNameSize);
        p = skipBlanks(q);
        if (*p == ',') {
            ++p;
        } else if (*p != ')') {
            raise("Parameter variables exlected");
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
        raise("Default function cannot be overriden");
        return nullptr;
    }
    ScriptFunction* function = findFunction(name);
    if (!function) function = createFunction(name);
    if (!function) return nullptr;
    function->parameterCount = 0;
    if (!readParameterList(*function, parameterText)) return nullptr;

    const char* p = skipBlanks(bodyText);
    if (*p != '{') {
        raise("{ expected to define function");
        return nullptr;
    }
    p = skipBlanks(p + 1);
    // A fresh buffer: a call of this very function may still be reading
    // the old one.
    auto body = std::make_shared<std::string>();
    function->body = body;
    const char* end = matchingBrace(p);
    body->assign(p, static_cast<size_t>(end - p));
    if (!*end) {
        raise("function definition not closed by }");
        return nullptr;
    }
    return end + 1;
}

// Parameters get a scope of their own; a function without parameters
// keeps its caller's, so it sees the caller's parameters.
Vec3 ScriptCompiler::callFunction(ScriptFunction& function, const Vec3* arguments) {
    if (!spend(1)) return zeroValue;
    if (callDepth == maxCallDepth) {
        raise(callsTooDeepMessage);
        return zeroValue;
    }
    ++callDepth;
    std::shared_ptr<std::string> body = function.body;
    ScriptVariable scope[maxScriptParameters];
    ScriptVariable* callerScope = parameterScope;
    int callerScopeCount = parameterScopeCount;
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
    parseStatementList(body->c_str());
    cursor = callerCursor;
    parameterScope = callerScope;
    parameterScopeCount = callerScopeCount;
    --callDepth;
    return lastValue;
}
