// Arithmetic, comparison, number predicates and plane geometry. Integers are 32-bit and wrap
// on overflow as the host's do; any real among the arguments makes the result real.
#include "cad/lisp/lispinterpreter.h"

#include <cmath>
#include <numbers>
#include <limits>

namespace cad {
namespace {

// Checks that every argument is a number before any arithmetic starts, and reports whether all of
// them are integers; a single real switches the whole operation to doubles, so (+ 1 2.0) gives
// 3.0.
bool allIntegers(LispInterpreter& lisp, const LispArgs& args)
{
    bool ints = true;
    for (const LispValue& a : args) {
        numberArg(lisp, a);
        ints = ints && a.isInteger();
    }
    return ints;
}

// The sum is taken in unsigned 32-bit arithmetic, which wraps modulo 2^32, so 2147483647 + 1 gives
// -2147483648.
int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

[[noreturn]] void divideByZero(LispInterpreter& lisp) { lisp.fail(QStringLiteral("divide by zero")); }

LispValue plus(LispInterpreter& lisp, LispArgs& args)
{
    // With no arguments every argument counts as an integer, so (+) gives the integer 0.
    if (allIntegers(lisp, args)) {
        int32_t sum = 0;
        for (const LispValue& a : args)
            sum = wrapAdd(sum, a.toInt());
        return LispValue::integer(sum);
    }
    double sum = 0;
    for (const LispValue& a : args)
        sum += a.toReal();
    return LispValue::real(sum);
}

LispValue minus(LispInterpreter& lisp, LispArgs& args)
{
    // (-) gives 0, and one argument is negated: (- 5) gives -5, while the smallest integer negates
    // to itself by wrapping.
    if (args.empty())
        return LispValue::integer(0);
    if (allIntegers(lisp, args)) {
        if (args.size() == 1)
            return LispValue::integer(wrapSub(0, args[0].toInt()));
        int32_t r = args[0].toInt();
        for (size_t i = 1; i < args.size(); ++i)
            r = wrapSub(r, args[i].toInt());
        return LispValue::integer(r);
    }
    if (args.size() == 1)
        return LispValue::real(-args[0].toReal());
    double r = args[0].toReal();
    for (size_t i = 1; i < args.size(); ++i)
        r -= args[i].toReal();
    return LispValue::real(r);
}

LispValue times(LispInterpreter& lisp, LispArgs& args)
{
    if (allIntegers(lisp, args)) {
        // (*) with no arguments gives the integer 1.
        int32_t r = 1;
        for (const LispValue& a : args)
            r = wrapMul(r, a.toInt());
        return LispValue::integer(r);
    }
    double r = 1;
    for (const LispValue& a : args)
        r *= a.toReal();
    return LispValue::real(r);
}

LispValue divide(LispInterpreter& lisp, LispArgs& args)
{
    // (/) gives 0; a single argument comes back unchanged because the loop never runs.
    if (args.empty())
        return LispValue::integer(0);
    if (allIntegers(lisp, args)) {
        int32_t r = args[0].toInt();
        for (size_t i = 1; i < args.size(); ++i) {
            const int32_t d = args[i].toInt();
            if (d == 0)
                divideByZero(lisp);
            // Integer division truncates toward zero: (/ 7 2) gives 3 and (/ -7 2) gives -3.
            r = (d == -1) ? wrapSub(0, r) : r / d;  // INT_MIN / -1 wraps instead of trapping
        }
        return LispValue::integer(r);
    }
    double r = args[0].toReal();
    for (size_t i = 1; i < args.size(); ++i) {
        // The zero test compares the value, so 0.0 and 0 both fail with divide by zero.
        if (args[i].toReal() == 0)
            divideByZero(lisp);
        r /= args[i].toReal();
    }
    return LispValue::real(r);
}

LispValue rem(LispInterpreter& lisp, LispArgs& args)
{
    if (allIntegers(lisp, args)) {
        int32_t r = args[0].toInt();
        for (size_t i = 1; i < args.size(); ++i) {
            const int32_t d = args[i].toInt();
            if (d == 0)
                divideByZero(lisp);
            // A divisor of -1 always leaves remainder 0, which is why it is answered directly.
            // Otherwise the sign follows the dividend: (rem -7 2) gives -1.
            r = d == -1 ? 0 : r % d;
        }
        return LispValue::integer(r);
    }
    double r = args[0].toReal();
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].toReal() == 0)
            divideByZero(lisp);
        r = std::fmod(r, args[i].toReal());
    }
    return LispValue::real(r);
}

LispValue onePlus(LispInterpreter& lisp, LispArgs& args)
{
    numberArg(lisp, args[0]);
    return args[0].isInteger() ? LispValue::integer(wrapAdd(args[0].toInt(), 1)) : LispValue::real(args[0].toReal() + 1);
}

LispValue oneMinus(LispInterpreter& lisp, LispArgs& args)
{
    numberArg(lisp, args[0]);
    return args[0].isInteger() ? LispValue::integer(wrapSub(args[0].toInt(), 1)) : LispValue::real(args[0].toReal() - 1);
}

LispValue absFn(LispInterpreter& lisp, LispArgs& args)
{
    numberArg(lisp, args[0]);
    if (args[0].isInteger())
        return LispValue::integer(args[0].toInt() < 0 ? wrapSub(0, args[0].toInt()) : args[0].toInt());
    return LispValue::real(std::fabs(args[0].toReal()));
}

LispValue extreme(LispInterpreter& lisp, LispArgs& args, bool max)
{
    // Values are compared as doubles, and the strict comparison keeps the first of equal values.
    // Integers come back as the argument itself, but any real makes the result real: (max 1 2.0 3)
    // gives 3.0.
    const bool ints = allIntegers(lisp, args);
    size_t best = 0;
    for (size_t i = 1; i < args.size(); ++i)
        if (max ? args[i].toReal() > args[best].toReal() : args[i].toReal() < args[best].toReal())
            best = i;
    return ints ? args[best] : LispValue::real(args[best].toReal());
}
LispValue maxFn(LispInterpreter& lisp, LispArgs& args) { return extreme(lisp, args, true); }
LispValue minFn(LispInterpreter& lisp, LispArgs& args) { return extreme(lisp, args, false); }

// Numbers compare by value, strings by their bytes; the test holds for every neighbouring pair.
template <class Test>
LispValue compare(LispInterpreter& lisp, LispArgs& args, Test test)
{
    // The first argument's type picks the mode: after a string every argument must be a string,
    // and otherwise every one must be a number.
    const bool strings = args[0].isString();
    for (const LispValue& a : args) {
        if (strings && !a.isString())
            lisp.typeError("stringp", a);
        if (!strings)
            numberArg(lisp, a);
    }
    for (size_t i = 1; i < args.size(); ++i) {
        // For numbers c is -1, 0 or 1; for strings it may be any value of that sign, so the tests
        // look only at the sign.
        const int c = strings ? args[i - 1].bytes().compare(args[i].bytes())
                              : (args[i - 1].toReal() < args[i].toReal() ? -1 : args[i - 1].toReal() > args[i].toReal());
        if (!test(c))
            return {};
    }
    return LispValue::t();
}
LispValue eqNum(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c == 0; }); }
LispValue neNum(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c != 0; }); }
// Only neighbouring pairs are compared, so (/= 1 2 1) gives T because the two 1s are never paired.
LispValue lt(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c < 0; }); }
LispValue gt(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c > 0; }); }
LispValue le(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c <= 0; }); }
LispValue ge(LispInterpreter& l, LispArgs& a) { return compare(l, a, [](int c) { return c >= 0; }); }

LispValue minusp(LispInterpreter& lisp, LispArgs& args) { return truth(numberArg(lisp, args[0]) < 0); }
LispValue zerop(LispInterpreter& lisp, LispArgs& args) { return truth(numberArg(lisp, args[0]) == 0); }
LispValue numberp(LispInterpreter&, LispArgs& args) { return truth(args[0].isNumber()); }

// ---- Geometry -----------------------------------------------------------------------------

LispValue realResult(LispInterpreter& lisp, double r, const LispValue& arg)
{
    // Turns a NaN result into an error that names the offending argument as printed, for example
    // the square root of a negative number.
    if (std::isnan(r))
        lisp.fail(QStringLiteral("function undefined for argument: ") + arg.print());
    return LispValue::real(r);
}

LispValue sinFn(LispInterpreter& lisp, LispArgs& args) { return LispValue::real(std::sin(numberArg(lisp, args[0]))); }
LispValue cosFn(LispInterpreter& lisp, LispArgs& args) { return LispValue::real(std::cos(numberArg(lisp, args[0]))); }

LispValue atanFn(LispInterpreter& lisp, LispArgs& args)
{
    const double y = numberArg(lisp, args[0]);
    // One argument gives the arctangent in (-pi/2, pi/2). Two arguments give atan2 of y over x,
    // which keeps the quadrant: (atan 1 -1) gives about 2.356.
    if (args.size() == 1)
        return LispValue::real(std::atan(y));
    return LispValue::real(std::atan2(y, numberArg(lisp, args[1])));
}

LispValue sqrtFn(LispInterpreter& lisp, LispArgs& args)
{
    return realResult(lisp, std::sqrt(numberArg(lisp, args[0])), args[0]);
}

LispValue expt(LispInterpreter& lisp, LispArgs& args)
{
    const double b = numberArg(lisp, args[0]);
    const double e = numberArg(lisp, args[1]);
    // The result is exact only when both arguments are integers and the exponent is not negative.
    // The loop squares the base for each bit of the exponent: for 3^5 (binary 101), r becomes 3,
    // base goes 9 then 81, and r ends at 243. Products wrap like the other integer operations.
    if (args[0].isInteger() && args[1].isInteger() && args[1].toInt() >= 0) {
        int32_t r = 1;
        int32_t base = args[0].toInt();
        for (uint32_t n = uint32_t(args[1].toInt()); n != 0; n >>= 1) {
            if (n & 1)
                r = wrapMul(r, base);
            base = wrapMul(base, base);
        }
        return LispValue::integer(r);
    }
    // Every other case is computed in doubles: (expt 2 -1) gives 0.5, and a NaN such as (expt -8
    // 0.5) becomes an error.
    return realResult(lisp, std::pow(b, e), args[0]);
}

LispValue fix(LispInterpreter& lisp, LispArgs& args)
{
    // Truncates toward zero, so (fix -2.7) gives -2.
    const double v = std::trunc(numberArg(lisp, args[0]));
    if (args[0].isInteger())
        return args[0];
    // Beyond the integers the host gives the truncated real.
    if (v < double(std::numeric_limits<int32_t>::min()) || v > double(std::numeric_limits<int32_t>::max()))
        return LispValue::real(v);
    return LispValue::integer(int32_t(v));
}

LispValue floatFn(LispInterpreter& lisp, LispArgs& args) { return LispValue::real(numberArg(lisp, args[0])); }

LispValue polar(LispInterpreter& lisp, LispArgs& args)
{
    // The base point keeps its z and its 2D or 3D form; the angle is in radians: (polar '(1 1) 0
    // 2) moves x to 3 and leaves y at 1.
    LispPoint p = pointArg(lisp, args[0]);
    const double a = numberArg(lisp, args[1]);
    const double d = numberArg(lisp, args[2]);
    p.x += d * std::cos(a);
    p.y += d * std::sin(a);
    return pointValue(p);
}

LispValue angle(LispInterpreter& lisp, LispArgs& args)
{
    const LispPoint a = pointArg(lisp, args[0]);
    const LispPoint b = pointArg(lisp, args[1]);
    double r = std::atan2(b.y - a.y, b.x - a.x);
    // atan2 gives a value in (-pi, pi], and the shift maps it into [0, 2*pi): from (0 0) to (0 -1)
    // gives 3*pi/2, about 4.712. The z coordinates are ignored.
    if (r < 0)
        r += 2 * std::numbers::pi;
    return LispValue::real(r);
}

LispValue distance(LispInterpreter& lisp, LispArgs& args)
{
    const LispPoint a = pointArg(lisp, args[0]);
    const LispPoint b = pointArg(lisp, args[1]);
    // The z difference counts only when both points are 3D: (distance '(0 0) '(3 4 12)) gives 5.0,
    // not 13.0.
    const double dz = a.is3d && b.is3d ? b.z - a.z : 0.0;
    return LispValue::real(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + dz * dz));
}

// +, -, * and / accept no arguments at all; rem, max, min and the comparisons need at least one.
const LispBuiltin kMathBuiltins[] = {
    {"+", 0, kManyArgs, plus},
    {"-", 0, kManyArgs, minus},
    {"*", 0, kManyArgs, times},
    {"/", 0, kManyArgs, divide},
    {"rem", 1, kManyArgs, rem},
    {"1+", 1, 1, onePlus},
    {"1-", 1, 1, oneMinus},
    {"abs", 1, 1, absFn},
    {"max", 1, kManyArgs, maxFn},
    {"min", 1, kManyArgs, minFn},
    {"=", 1, kManyArgs, eqNum},
    {"/=", 1, kManyArgs, neNum},
    {"<", 1, kManyArgs, lt},
    {">", 1, kManyArgs, gt},
    {"<=", 1, kManyArgs, le},
    {">=", 1, kManyArgs, ge},
    {"minusp", 1, 1, minusp},
    {"zerop", 1, 1, zerop},
    {"numberp", 1, 1, numberp},
    {"sin", 1, 1, sinFn},
    {"cos", 1, 1, cosFn},
    {"atan", 1, 2, atanFn},
    {"sqrt", 1, 1, sqrtFn},
    {"expt", 2, 2, expt},
    {"fix", 1, 1, fix},
    {"float", 1, 1, floatFn},
    {"polar", 3, 3, polar},
    {"angle", 2, 2, angle},
    {"distance", 2, 2, distance},
};

}  // namespace

std::span<const LispBuiltin> lispMathBuiltins() { return kMathBuiltins; }

}  // namespace cad
