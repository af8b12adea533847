#include <cmath>
#include <cstring>

#include "arena/script_characters.h"
#include "arena/script_compiler.h"

const char* ScriptCompiler::skipBlanks(const char* p) {
    const char* start = p;
    while (isBlank(*p)) ++p;
    spend(p - start);
    return p;
}

const char* ScriptCompiler::skipSemicolons(const char* p) {
    const char* start = p;
    while (*p == ';') ++p;
    spend(p - start);
    return p;
}

const char* ScriptCompiler::readIdentifier(const char* p, char* buffer) {
    int length = 0;
    if (isIdentifierStart(*p)) {
        while (isIdentifierChar(p[length])) {
            if (length == scriptNameSize - 1) {
                raiseAt("identifier too long", p);
                break;
            }
            if (buffer) buffer[length] = p[length];
            ++length;
        }
    }
    if (buffer) buffer[length] = 0;
    spend(length);
    return p + length;
}

// Only adjacent semicolons form one separator: "a=1; ;b=2" holds an empty
// statement and fails.
void ScriptCompiler::parseStatementList(const char* text) {
    const char* p = skipSemicolons(text);
    while (*p && !errorFlag) {
        p = parseStatement(p);
        if (!p || errorFlag) return;
        p = skipSemicolons(p);
        p = skipBlanks(p);
    }
}

// Stops at a '}' where a statement would begin (blanks before it allowed)
// and returns its position, or the end of the text.
const char* ScriptCompiler::parseBlock(const char* p) {
    if (++nestingDepth > maxNestingDepth) raise(nestingTooDeepMessage);
    p = skipSemicolons(p);
    while (!errorFlag) {
        p = skipBlanks(p);
        if (!*p || *p == '}') break;
        p = parseStatement(p);
        if (!p || errorFlag) break;
        p = skipSemicolons(p);
    }
    --nestingDepth;
    return errorFlag ? nullptr : p;
}

const char* ScriptCompiler::parseStatement(const char* p) {
    if (!*p) return p;
    p = skipBlanks(p);
    // Trailing blanks after the last separator hold no statement.
    if (!*p) return p;
    if (!spend(1)) return nullptr;
    const char* start = p;
    // Errors about the statement as a whole (a constant assigned, a
    // built-in redefined) point at its name.
    nameStart = start;
    cursor = start;
    if (isIdentifierStart(*p)) {
        char name[scriptNameSize];
        const char* q = readIdentifier(p, name);
        if (errorFlag) return nullptr;
        q = skipBlanks(q);
        if (std::strcmp(name, "repeat") == 0) return parseRepeat(q);
        if (*q == '=') return parseAssignment(name, q + 1);
        if (*q == '(') {
            const char* body = findDefinitionBody(q + 1);
            if (errorFlag) return nullptr;
            if (body) return defineFunction(name, q + 1, body);
        }
    }
    cursor = start;
    Vec3 value = parseExpression(false);
    if (errorFlag) return nullptr;
    setLastValue(value);
    return cursor;
}

// "name(...) =" is a definition when the first bracket after the '(' is a
// ')' followed by '='; returns the text after the '=', or none.
const char* ScriptCompiler::findDefinitionBody(const char* afterParenthesis) {
    const char* p = afterParenthesis;
    while (*p && *p != '(' && *p != ')') ++p;
    spend(p - afterParenthesis);
    if (*p != ')') return nullptr;
    p = skipBlanks(p + 1);
    return *p == '=' ? p + 1 : nullptr;
}

const char* ScriptCompiler::parseAssignment(const char* name, const char* valueText) {
    // The variable exists before its value is read: "x = x + 1" starts from zero.
    ScriptVariable* variable = findVariable(name);
    if (!variable) variable = createGlobal(name, zeroValue, false);
    if (!variable) return nullptr;
    if (variable->readOnly) {
        raise("Constant cannot be modified");
        return nullptr;
    }
    cursor = valueText;
    Vec3 value = parseExpression(false);
    if (errorFlag) return nullptr;
    assign(*variable, value);
    return cursor;
}

// The '}' that closes the block starting at p (inner braces counted), or
// the end of the text.
const char* ScriptCompiler::matchingBrace(const char* p) {
    const char* start = p;
    int depth = 0;
    for (; *p; ++p) {
        if (*p == '{') ++depth;
        if (*p == '}' && depth-- == 0) break;
    }
    spend(p - start);
    return p;
}

namespace {

// Counts that do not fit are clamped; the work budget ends them long
// before they could be reached.
long long passCount(double truncated) {
    constexpr double largest = 1e18;
    return truncated > largest ? static_cast<long long>(largest) : static_cast<long long>(truncated);
}

}  // namespace

const char* ScriptCompiler::parseRepeat(const char* p) {
    if (*p != '(') {
        raiseAt("( expected after repeat", p);
        return nullptr;
    }
    cursor = skipBlanks(p + 1);
    const char* countText = cursor;
    Vec3 count;
    parseArguments(1, &count);
    if (errorFlag) return nullptr;
    // Truncation toward zero: -0.5 runs nothing. NaN is no count at all.
    double truncated = std::trunc(static_cast<double>(count.x));
    if (!(truncated >= 0.0)) {
        raiseAt("Parameter of repeat cannot be negative", countText);
        return nullptr;
    }
    p = skipBlanks(cursor);
    if (*p != '{') {
        raiseAt("{ expected for repeat", p);
        return nullptr;
    }
    const char* body = p + 1;
    const char* end = body;
    long long passes = passCount(truncated);
    if (passes == 0) end = matchingBrace(body);
    // Every pass reads the body anew. A body that runs into the end of the
    // text is reported after its first pass instead of being run again.
    for (long long pass = 0; pass < passes; ++pass) {
        if (!spend(1)) return nullptr;
        end = parseBlock(body);
        if (!end) return nullptr;
        if (*end != '}') break;
    }
    if (*end != '}') {
        raiseAt("{ for repeat must be closed by }", body - 1);
        return nullptr;
    }
    return end + 1;
}
