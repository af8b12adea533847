#pragma once
// The arena language: one cursor over the text, every construct evaluated
// the moment it has been read. There is no token list and no syntax tree;
// a user function is run by reading its stored body text again.
#include <cstdint>
#include <memory>
#include <string>

#include "physics/vec3.h"

constexpr int scriptNameSize = 16;  // 15 characters and the terminator
constexpr int maxScriptParameters = 16;
constexpr int maxExpressionOperands = 64;  // per expression level
constexpr int maxBuiltinArguments = 4;
constexpr int scriptOperatorCount = 5;
constexpr int builtinFunctionCount = 12;
constexpr int sceneCommandCount = 6;
constexpr int maxBuiltins = builtinFunctionCount + sceneCommandCount;
constexpr int maxScriptGlobals = 1024;
constexpr int maxScriptFunctions = 256;

// Nothing in the language can end a recursion, and every bracket, argument
// list and repeat block is a level of the reader's own recursion; these
// bounds keep a hostile script from exhausting the stack.
constexpr int maxCallDepth = 64;
constexpr int maxNestingDepth = 256;
// One unit per character passed, per operand, statement, call and repeat
// pass, per name compared in a lookup and per step of the clipper for each
// cut plane; bracket levels, operators and built-in calls cost what they
// take at their slowest (script_builtins.h). No unit takes longer than
// about 3.5 ns, so a script ends within about 0.07 s of work on a desktop
// machine (docs/script-budget.md). Real arenas need a few ten thousand
// units; repeat(1000000000){...} stops here.
constexpr long long maxScriptWork = 20000000;

struct ScriptVariable {
    char name[scriptNameSize];
    Vec3 value;
    int32_t readOnly;
};

struct ScriptFunction {
    char name[scriptNameSize];
    char parameters[maxScriptParameters][scriptNameSize];
    int32_t parameterCount;
    // Shared so that a call keeps reading its own text when the body
    // redefines the function it belongs to.
    std::shared_ptr<std::string> body;
    // Where the body was copied from in the script of compileScript number
    // bodyGeneration (for error positions); -1 when not known.
    long bodyOffset;
    int bodyGeneration;
};

// v[0] receives the result, v[1..n] hold the arguments.
using BuiltinHandler = void (*)(Vec3* v);

struct BuiltinEntry {
    char name[scriptNameSize];
    int32_t argumentCount;
    BuiltinHandler handler;
};

struct OperatorEntry {
    char character;
    uint8_t precedence;
    BuiltinHandler handler;
};

struct ScriptCompiler {
    // Reading state.
    const char* cursor;
    uint8_t errorFlag;
    const char* errorMessage;
    OperatorEntry operators[scriptOperatorCount];
    int highestPrecedence;
    BuiltinEntry builtins[maxBuiltins];
    int builtinCount;

    // Values and names.
    Vec3 zeroValue;
    ScriptVariable globals[maxScriptGlobals];  // the newest is searched first
    int globalCount;
    ScriptVariable* parameterScope;  // the running call's parameters, or none
    int parameterScopeCount;
    ScriptVariable* ans;
    ScriptFunction functions[maxScriptFunctions];  // the newest is searched first
    int functionCount;
    Vec3 lastValue;  // survives from script to script

    // Limits of one compileScript.
    int callDepth;
    int nestingDepth;
    long long work;

    // Error positions. A function body is read from a copy of the text, so
    // positions in it are mapped back through the offset the copy came
    // from; a body from an earlier script is placed at its call.
    const char* scriptText;
    long scriptLength;
    int generation;
    long errorOffset;  // in scriptText, or -1
    const char* runningBody;
    long runningBodyLength;
    long runningBodyOffset;
    long callSiteOffset;
    const char* nameStart;  // of the name being called, for errors about the call

    void compileScript(const char* text);
    void parseStatementList(const char* text);
    const char* parseBlock(const char* p);
    const char* parseStatement(const char* p);
    Vec3 parseExpression(bool closing);
    Vec3 parseOperand();
    void parseArguments(int count, Vec3* out);
    const char* defineFunction(const char* name, const char* parameterText, const char* bodyText);
    const char* readIdentifier(const char* p, char* buffer);
    const char* skipBlanks(const char* p);

    ScriptVariable* findVariable(const char* name);
    void assign(ScriptVariable& variable, Vec3 value);
    Vec3 callBuiltin(const BuiltinEntry& entry, Vec3* arguments);
    Vec3 callFunction(ScriptFunction& function, const Vec3* arguments);
    void setLastValue(Vec3 value);

    // The first error wins; later ones leave the message alone. The error
    // lies at the cursor, or at the given position.
    void raise(const char* message);
    void raiseAt(const char* message, const char* position);
    long offsetInScript(const char* p) const;
    // Counts reading work; false (with the error raised) once over budget.
    bool spend(long long units);

    // Internal steps of the reader.
    const char* skipSemicolons(const char* p);
    const char* parseRepeat(const char* p);
    const char* parseAssignment(const char* name, const char* valueText);
    const char* findDefinitionBody(const char* afterParenthesis);
    const char* matchingBrace(const char* p);
    const char* readParameterList(ScriptFunction& function, const char* p);
    Vec3 parseNamedOperand(bool negated);
    Vec3 parseNumber(bool negated);
    Vec3 parseCall(const char* name);
    ScriptVariable* createGlobal(const char* name, Vec3 value, bool readOnly);
    const BuiltinEntry* findBuiltin(const char* name);
    ScriptFunction* findFunction(const char* name);
    ScriptFunction* createFunction(const char* name);
    const OperatorEntry* findOperator(char c) const;
};

// The one compiler of the process, with the built-in functions and the
// operators entered.
extern ScriptCompiler scriptCompiler;

// Where the first error of the last compileScript lies: 1-based line and
// column (counted in bytes) in its text, and that line without its line end.
// line is 0 when the script ran or the place is not known.
struct ScriptErrorPlace {
    int line;
    int column;
    std::string lineText;
};
ScriptErrorPlace scriptErrorPlace();

// Appends the six scene commands to the built-in table; only the first
// call does anything.
void appendSceneCommands();

// Messages of our own for the limits the language itself does not know.
extern const char* const tooManyOperandsMessage;
extern const char* const tooManyParametersMessage;
extern const char* const callsTooDeepMessage;
extern const char* const nestingTooDeepMessage;
extern const char* const tooMuchWorkMessage;
extern const char* const tooManyVariablesMessage;
extern const char* const tooManyFunctionsMessage;
extern const char* const runStoppedMessage;

// Asked from another thread when the run ends: the script being read (and
// every later one) fails at its next unit of work with runStoppedMessage,
// so a build never holds up the end of a run.
void stopScriptRuns(bool stop);
bool scriptRunsStopped();
