// Wine's math.h with what the Universal CRT's header adds: the long double functions (long double
// is double here), and in C++ the classification functions as functions rather than macros.
#pragma once

#include_next <math.h>

// The types in which float and double expressions are evaluated. Each names its own type, so float
// arithmetic is taken to carry no extra precision.
typedef float float_t;
typedef double double_t;

#ifdef __cplusplus
extern "C" {
#endif
// Computes 1 - erf(x) directly so that tiny results survive: erfc(10) is about 2.1e-45, while 1 -
// erf(10) in double is 0. The erfcl wrapper below calls this, so the declaration has to come
// first.
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP double __cdecl fma(double, double, double);
// Multiplies and adds with a single rounding. With x = 1 + 2^-12, fmaf(x, x, -(1 + 2^-11)) gives
// 2^-24, while rounding x * x to float first would leave 0.
_ACRTIMP float __cdecl fmaf(float, float, float);
_ACRTIMP double __cdecl nan(const char*);
_ACRTIMP float __cdecl nanf(const char*);
// Imported like nan and nanf, so nanl must stay out of the wrapper list below, which would define
// it a second time.
_ACRTIMP long double __cdecl nanl(const char*);
_ACRTIMP double __cdecl nexttoward(double, long double);
// The target stays a long double so that it is not rounded to float before the direction is
// chosen: nexttowardf(1.0f, 1.0L + 1e-12L) steps up, whereas a target rounded to float would equal
// 1.0f and give no step.
_ACRTIMP float __cdecl nexttowardf(float, long double);
_ACRTIMP long double __cdecl nexttowardl(long double, long double);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#  undef fpclassify
#  undef signbit
#  undef isfinite
#  undef isinf
#  undef isnan
#  undef isnormal
#  undef isgreater
#  undef isgreaterequal
#  undef isless
#  undef islessequal
#  undef islessgreater
#  undef isunordered

extern "C++" {

// Defines the long double form of a function by pasting an l onto its name and calling the double
// form. `parameters` and `arguments` are passed with their parentheses, so that their commas do
// not split them into further macro arguments. The casts in `arguments` make the double function
// an exact match; an uncast long double could pick a long double overload of the same name, which
// may call the l form back and recurse without end.
#  define VCRUNTIME_STANDIN_LONG_DOUBLE(result, name, parameters, arguments) \
    inline result name##l parameters noexcept {                              \
      return name arguments;                                                 \
    }
// For example, acos becomes acosl(long double x), which returns acos(static_cast<double>(x)).
#  define VCRUNTIME_STANDIN_LONG_DOUBLE_1(name) \
    VCRUNTIME_STANDIN_LONG_DOUBLE(long double, name, (long double x), (static_cast<double>(x)))
// Both operands are converted, so powl(x, y) returns pow of two doubles; one left uncast could
// make the overload choice ambiguous.
#  define VCRUNTIME_STANDIN_LONG_DOUBLE_2(name)                                      \
    VCRUNTIME_STANDIN_LONG_DOUBLE(long double, name, (long double x, long double y), \
                                  (static_cast<double>(x), static_cast<double>(y)))
// Each line expands to a whole function definition, so it needs no semicolon, and a name may
// appear only once. The double function must already be declared at this point. Functions that
// take an int or a pointer, or do not return long double, use the general macro directly, because
// the two short forms fix those types.
VCRUNTIME_STANDIN_LONG_DOUBLE_1(acos)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(acosh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(asin)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(asinh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(atan)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(atanh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(cbrt)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(ceil)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(cos)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(cosh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(erf)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(erfc)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(exp)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(exp2)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(expm1)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(fabs)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(floor)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(lgamma)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(log)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(log10)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(log1p)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(log2)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(logb)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(nearbyint)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(rint)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(round)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(sin)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(sinh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(sqrt)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(tan)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(tanh)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(tgamma)
VCRUNTIME_STANDIN_LONG_DOUBLE_1(trunc)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(atan2)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(copysign)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(fdim)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(fmax)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(fmin)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(fmod)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(hypot)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(nextafter)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(pow)
VCRUNTIME_STANDIN_LONG_DOUBLE_2(remainder)
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, fma, (long double x, long double y, long double z),
                              (static_cast<double>(x), static_cast<double>(y),
                               static_cast<double>(z)))
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, frexp, (long double x, int* exponent),
                              (static_cast<double>(x), exponent))
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, ldexp, (long double x, int exponent),
                              (static_cast<double>(x), exponent))
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, remquo, (long double x, long double y, int* quotient),
                              (static_cast<double>(x), static_cast<double>(y), quotient))
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, scalbn, (long double x, int exponent),
                              (static_cast<double>(x), exponent))
VCRUNTIME_STANDIN_LONG_DOUBLE(long double, scalbln, (long double x, long exponent),
                              (static_cast<double>(x), exponent))
VCRUNTIME_STANDIN_LONG_DOUBLE(int, ilogb, (long double x), (static_cast<double>(x)))
VCRUNTIME_STANDIN_LONG_DOUBLE(long, lrint, (long double x), (static_cast<double>(x)))
VCRUNTIME_STANDIN_LONG_DOUBLE(long long, llrint, (long double x), (static_cast<double>(x)))
VCRUNTIME_STANDIN_LONG_DOUBLE(long, lround, (long double x), (static_cast<double>(x)))
VCRUNTIME_STANDIN_LONG_DOUBLE(long long, llround, (long double x), (static_cast<double>(x)))
inline long double modfl(long double x, long double* whole) noexcept {
    // modf writes through a double*, and long double is a distinct type even at the same size, so
    // the whole part goes through a local instead of a cast pointer.
    double part = 0.0;
    // Both parts take the sign of x: for -3.75, part becomes -3.0 and fraction -0.75.
    const double fraction = modf(static_cast<double>(x), &part);
    *whole = part;
    return fraction;
}
#  undef VCRUNTIME_STANDIN_LONG_DOUBLE_2
#  undef VCRUNTIME_STANDIN_LONG_DOUBLE_1
#  undef VCRUNTIME_STANDIN_LONG_DOUBLE

// Defines the classification and comparison functions for one type. The macros of these names have
// to be undefined first, or they would expand inside the definitions. The builtin takes its five
// result codes in a fixed order (NaN, infinite, normal, subnormal, zero), so swapping two would
// misreport values. The sign test looks at the sign bit, so -0.0 counts as negative. With a NaN
// operand the ordered comparisons return false without raising the invalid flag that < would, and
// isunordered returns true.
#  define VCRUNTIME_STANDIN_CLASSIFY(type)                                                   \
    inline int fpclassify(type x) noexcept {                                                 \
      return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x); \
    }                                                                                        \
    inline bool signbit(type x) noexcept {                                                   \
      return __builtin_signbit(x) != 0;                                                      \
    }                                                                                        \
    inline bool isfinite(type x) noexcept {                                                  \
      return __builtin_isfinite(x);                                                          \
    }                                                                                        \
    inline bool isinf(type x) noexcept {                                                     \
      return __builtin_isinf(x);                                                             \
    }                                                                                        \
    inline bool isnan(type x) noexcept {                                                     \
      return __builtin_isnan(x);                                                             \
    }                                                                                        \
    inline bool isnormal(type x) noexcept {                                                  \
      return __builtin_isnormal(x);                                                          \
    }                                                                                        \
    inline bool isgreater(type x, type y) noexcept {                                         \
      return __builtin_isgreater(x, y);                                                      \
    }                                                                                        \
    inline bool isgreaterequal(type x, type y) noexcept {                                    \
      return __builtin_isgreaterequal(x, y);                                                 \
    }                                                                                        \
    inline bool isless(type x, type y) noexcept {                                            \
      return __builtin_isless(x, y);                                                         \
    }                                                                                        \
    inline bool islessequal(type x, type y) noexcept {                                       \
      return __builtin_islessequal(x, y);                                                    \
    }                                                                                        \
    inline bool islessgreater(type x, type y) noexcept {                                     \
      return __builtin_islessgreater(x, y);                                                  \
    }                                                                                        \
    inline bool isunordered(type x, type y) noexcept {                                       \
      return __builtin_isunordered(x, y);                                                    \
    }
// Each type needs its own overload because the answer depends on the type's range: 1e-40 is
// subnormal as a float but normal as a double.
VCRUNTIME_STANDIN_CLASSIFY(float)
VCRUNTIME_STANDIN_CLASSIFY(double)
VCRUNTIME_STANDIN_CLASSIFY(long double)
#  undef VCRUNTIME_STANDIN_CLASSIFY
}
#endif
