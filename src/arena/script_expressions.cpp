#include "arena/script_builtins.h"
#include "arena/script_characters.h"
#include "arena/script_compiler.h"

namespace {

Vec3 applyOperator(const OperatorEntry& op, Vec3 a, Vec3 b) {
    Vec3 v[3] = {Vec3{0, 0, 0}, a, b};
    op.handler(v);
    return v[0];
}

bool endsExpression(char c) { return c == 0 || c == ';' || c == ')' || c == ','; }

}  // namespace

// Operands and operators are collected first and then reduced from the
// highest precedence down, each level left to right: every operator is
// left-associative, '^' included.
Vec3 ScriptCompiler::parseExpression(bool closing) {
    Vec3 operands[maxExpressionOperands];
    const OperatorEntry* between[maxExpressionOperands];
    int count = 0;
    // A bracket level costs its frame and the reduction below, not only
    // the character that opens it.
    spend(4);
    if (++nestingDepth > maxNestingDepth) raise(nestingTooDeepMessage);
    while (!errorFlag) {
        if (count == maxExpressionOperands) {
            raise(tooManyOperandsMessage);
            break;
        }
        operands[count++] = parseOperand();
        if (errorFlag) break;
        cursor = skipBlanks(cursor);
        if (endsExpression(*cursor)) break;
        const OperatorEntry* op = findOperator(*cursor);
        if (!op) {
            raise("Operator expected");
            break;
        }
        between[count - 1] = op;
        ++cursor;
    }
    --nestingDepth;
    if (errorFlag) return zeroValue;

    if (*cursor == ')') {
        if (!closing) {
            raise("Unexpected )");
            return zeroValue;
        }
        ++cursor;
    } else if (closing) {
        raise("Expected )");
        return zeroValue;
    }

    for (int precedence = highestPrecedence; precedence >= 0; --precedence) {
        int kept = 1;
        for (int i = 1; i < count; ++i) {
            const OperatorEntry* op = between[i - 1];
            if (op->precedence == precedence) {
                spend(operatorWork(op->character));
                operands[kept - 1] = applyOperator(*op, operands[kept - 1], operands[i]);
            } else {
                between[kept - 1] = op;
                operands[kept++] = operands[i];
            }
        }
        count = kept;
    }
    return operands[0];
}

// Only spaces are skipped in front of an operand: a tab or line break
// right after '=', an operator, '(' or ',' is not a value.
Vec3 ScriptCompiler::parseOperand() {
    if (!spend(1)) return zeroValue;
    const char* start = cursor;
    while (*cursor == ' ') ++cursor;
    spend(cursor - start);
    if (*cursor == '(') {
        ++cursor;
        return parseExpression(true);
    }
    bool negated = false;
    while (*cursor == '-') {
        negated = !negated;
        cursor = skipBlanks(cursor + 1);
    }
    if (isIdentifierStart(*cursor)) return parseNamedOperand(negated);
    if (isDigit(*cursor)) return parseNumber(negated);
    raise("Value or ( expected");
    return zeroValue;
}

Vec3 ScriptCompiler::parseNamedOperand(bool negated) {
    char name[scriptNameSize];
    const char* start = cursor;
    const char* p = readIdentifier(cursor, name);
    if (errorFlag) return zeroValue;
    cursor = skipBlanks(p);
    if (*cursor == '(') {
        ++cursor;
        nameStart = start;
        Vec3 value = parseCall(name);
        if (errorFlag) return zeroValue;
        // The call has run (and done whatever it does) before this is found.
        if (negated) {
            raiseAt("minus not supported now", start);
            return zeroValue;
        }
        return value;
    }
    ScriptVariable* variable = findVariable(name);
    if (!variable) {
        raiseAt("No such command or variable", start);
        return zeroValue;
    }
    return negated ? negate(variable->value) : variable->value;
}

// Accumulated in double, then stored once in single precision; the sign
// is applied before that rounding.
Vec3 ScriptCompiler::parseNumber(bool negated) {
    const char* start = cursor;
    double value = 0.0;
    while (isDigit(*cursor)) value = value * 10.0 + (*cursor++ - '0');
    if (*cursor == '.') {
        ++cursor;
        double place = 1.0;
        while (isDigit(*cursor)) {
            place *= 0.1;
            value = value + (*cursor++ - '0') * place;
        }
    }
    spend(cursor - start);
    if (negated) value = -value;
    float f = static_cast<float>(value);
    return Vec3{f, f, f};
}

void ScriptCompiler::parseArguments(int count, Vec3* out) {
    for (int i = 0; i < count - 1; ++i) {
        out[i] = parseExpression(false);
        if (errorFlag) return;
        if (*cursor != ',') {
            raise("More parameters expected");
            return;
        }
        ++cursor;
    }
    out[count - 1] = parseExpression(true);
}

// Built-ins are searched before user functions.
Vec3 ScriptCompiler::parseCall(const char* name) {
    // The arguments may hold calls of their own.
    const char* callStart = nameStart;
    if (const BuiltinEntry* entry = findBuiltin(name)) {
        Vec3 v[1 + maxBuiltinArguments];
        parseArguments(entry->argumentCount, v + 1);
        if (errorFlag) return zeroValue;
        // A scene command that refuses its arguments is placed at its name.
        const char* after = cursor;
        cursor = callStart;
        if (!spend(builtinCallWork)) return zeroValue;
        Vec3 result = callBuiltin(*entry, v);
        cursor = after;
        return result;
    }
    ScriptFunction* function = findFunction(name);
    if (!function) {
        raiseAt("Undefined Function", callStart);
        return zeroValue;
    }
    // Zeroed: an argument may redefine the function with more parameters.
    Vec3 arguments[maxScriptParameters] = {};
    int count = function->parameterCount;
    if (count > 0) {
        parseArguments(count, arguments);
    } else {
        cursor = skipBlanks(cursor);
        if (*cursor != ')') raise("No parameter expected");
        else ++cursor;
    }
    if (errorFlag) return zeroValue;
    nameStart = callStart;
    return callFunction(*function, arguments);
}
